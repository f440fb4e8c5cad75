/*
 * Builds the plain-text run log and writes it through a temporary file. Small formatters turn
 * times, durations, encodings and counts into Dutch "key: value" lines, and format_run_log
 * assembles them in a fixed order. write_log_atomically then renames the finished TempFile over
 * the target. Paths and error text pass through escape_controls and sanitize_error_message, so
 * each value stays on one line and chosen paths show only as placeholders or as the input's file
 * name.
 */
#include "app/run_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

#include "text/lines.h"
#include "text/regex.h"
#include "text/utf.h"

namespace app {
namespace {

std::string two_digits(int v) {
  std::string s = std::to_string(v);
  // Pads to at least two digits: 7 gives "07", and 12 stays "12".
  return s.size() < 2 ? "0" + s : s;
}

std::string iso_seconds(const LocalDateTime& t) {
  std::string year = std::to_string(t.year);
  while (year.size() < 4) year.insert(0, "0");
  return year + "-" + two_digits(t.month) + "-" + two_digits(t.day) + "T" + two_digits(t.hour) +
         ":" + two_digits(t.minute) + ":" + two_digits(t.second);
}

void add_label_block(std::string& out, std::string_view heading,
                     const std::vector<std::string>& labels) {
  out += heading;
  out += '\n';
  if (labels.empty()) {
    out += "  - Geen\n";
    return;
  }
  for (const auto& label : labels) out += "  - " + label + "\n";
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

bool is_list_tag(std::u32string_view tag) { return tag.starts_with(U"extra "); }

}  // namespace

LocalDateTime to_local(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto since_epoch = duration_cast<microseconds>(t.time_since_epoch());
  // duration_cast truncates toward zero: for 1.5 s before the epoch, secs is -1 and micros
  // -500000, which the step below turns into -2 and +500000.
  auto secs = duration_cast<seconds>(since_epoch);
  auto micros = since_epoch - duration_cast<microseconds>(secs);
  if (micros.count() < 0) {  // times before 1970: keep the fraction positive
    secs -= seconds(1);
    micros += seconds(1);
  }
  const std::time_t tt = static_cast<std::time_t>(secs.count());
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &tt);
#else
  localtime_r(&tt, &tm);
#endif
  return {tm.tm_year + 1900,
          tm.tm_mon + 1,
          tm.tm_mday,
          tm.tm_hour,
          tm.tm_min,
          tm.tm_sec,
          static_cast<int>(micros.count())};
}

// Writes the whole text with one call, so a failure surfaces as the writer's FileSystemError.
void write_all(FileWriter& writer, std::string_view contents) { writer.write(contents); }

std::string input_encoding_text(const InputEncoding& encoding) {
  if (encoding.repaired_bytes == 0) return encoding.label;
  // With the label "UTF-8" and 3 repaired bytes, this gives "UTF-8 (3 ongeldige bytes gelezen als
  // Windows-1252)".
  return encoding.label + " (" + std::to_string(encoding.repaired_bytes) +
         (encoding.repaired_bytes == 1 ? " ongeldige byte" : " ongeldige bytes") +
         " gelezen als Windows-1252)";
}

std::optional<std::string> repair_warning(const InputEncoding& encoding) {
  if (encoding.repaired_bytes == 0) return std::nullopt;
  const bool one = encoding.repaired_bytes == 1;
  return "Let op: " + std::to_string(encoding.repaired_bytes) +
         (one ? " ongeldige byte in het invoerbestand is"
              : " ongeldige bytes in het invoerbestand zijn") +
         " gelezen als Windows-1252 (de rest is " + encoding.label + ").";
}

namespace detail {

std::string format_log_duration(double seconds) {
  // to_chars rounds the exact binary value to nearest, ties to even, and
  // always writes a full stop.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 1);
  // A value whose fixed form would not fit the 64-character buffer yields "0.0"; otherwise 2.25,
  // exact in binary, rounds to even and gives "2.2".
  if (res.ec != std::errc{}) return "0.0";
  return {buf, res.ptr};
}

std::pair<std::size_t, std::size_t> replacement_totals(const engine::RunStats& stats) {
  std::size_t library = 0;
  std::size_t lists = 0;
  // Tags starting with "extra " count as list replacements and all others as library ones: {"extra
  // a": 2, "X": 3} gives (3, 2).
  for (const auto& [tag, count] : stats.by_type()) (is_list_tag(tag) ? lists : library) += count;
  return {library, lists};
}

std::string escape_controls(std::string_view utf8) {
  std::string out;
  for (char32_t c : text::utf8_to_u32(utf8)) {
    // C0 controls, DEL, C1 controls and the Unicode line and paragraph separators could break a
    // log line, so they become escapes.
    const bool control =
        c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029;
    if (!control) {
      text::append_utf8(out, c);
      continue;
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += c < 0x100 ? "\\x" : "\\u";
    for (int shift = c < 0x100 ? 4 : 12; shift >= 0; shift -= 4) out += HEX[(c >> shift) & 0xF];
  }
  return out;
}

std::string sanitize_error_message(const ErrorInfo& error, const Settings& settings) {
  // Only the first line is kept, bounded by ERROR_MESSAGE_LIMIT, before any replacement.
  std::u32string message =
      text::first_line(std::u32string_view(text::utf8_to_u32(error.message)), ERROR_MESSAGE_LIMIT);

  struct Replacement {
    std::u32string path;
    std::u32string text;
  };
  std::vector<Replacement> pairs;
  const auto add = [&](const std::optional<std::filesystem::path>& p, std::u32string replacement) {
    if (p) pairs.push_back({text::utf8_to_u32(path_utf8(*p)), std::move(replacement)});
  };
  add(settings.input_file,
      text::utf8_to_u32(escape_controls(path_utf8(settings.input_file.filename()))));
  add(settings.output_dir, U"[uitvoermap]");
  add(settings.log_dir, U"[logmap]");
  add(settings.whitelist_path, U"[whitelistbestand]");
  for (const auto& entry : settings.extra_names_paths) add(entry.second, U"[extra lijst]");
  add(settings.extra_names_path, U"[extra lijst]");

  // Longest paths go first, so a folder that is a prefix of a file path cannot replace part of it.
  // With output folder /a and whitelist /a/w.txt, the whitelist becomes [whitelistbestand], not
  // [uitvoermap]/w.txt.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Replacement& a, const Replacement& b) {
    return a.path.size() > b.path.size();
  });
  for (const auto& pair : pairs) {
    // An empty path is skipped, since an empty pattern would match at every position; each path is
    // then matched literally and without regard to case.
    if (pair.path.empty() || message.empty()) continue;
    const text::Regex literal(text::regex_escape(pair.path), text::Regex::Case::Insensitive);
    message = literal.replace_all(message, pair.text);
  }
  // A message that ends up empty is replaced by the error kind.
  if (message.empty()) return error.kind;
  return text::u32_to_utf8(message);
}

std::string format_run_log(const RunLogValues& v) {
  const auto [library_total, list_total] = replacement_totals(v.stats);
  std::string out;
  const auto line = [&out](std::string_view a, std::string_view b = {}) {
    out += a;
    out += b;
    out += '\n';
  };
  line("Anonymisatie-run");
  line("Status: ", v.status);
  line("Starttijd: ", iso_seconds(v.started_at));
  line("Duur seconden: ", format_log_duration(v.duration_seconds));
  line("Invoerbestand: ", escape_controls(path_utf8(v.input_file.filename())));
  line("Invoergrootte bytes: ", std::to_string(v.input_bytes));
  line("Verwerkte invoerbytes: ", std::to_string(v.processed_bytes));
  if (v.input_encoding) line("Codering invoer: ", input_encoding_text(*v.input_encoding));
  line("Uitvoerbestand: ", v.output_file && !v.output_file->empty()
                               ? escape_controls(*v.output_file)
                               : "Niet aangemaakt");
  line("Whitelist gebruikt: ", v.whitelist_used ? "Ja" : "Nee");
  line("Extra lijsten gebruikt: ",
       v.extra_lists_used.empty() ? std::string("Nee") : join(v.extra_lists_used, ", "));
  if (v.codes) line("Codes: ", *v.codes);
  add_label_block(out, "Actieve filtergroepen:", v.active_filters);
  add_label_block(out, "Uitgeschakelde filtergroepen:", v.disabled_filters);
  line("Deduce-vervangingen: ", std::to_string(library_total));
  line("Extra-lijstvervangingen: ", std::to_string(list_total));
  line("Totaal vervangingen: ", std::to_string(library_total + list_total));
  line("Vervangingen per type:");
  std::vector<engine::RunStats::Entry> entries = v.stats.by_type();
  // Sorting by tag code points keeps the per-type lines in one order from run to run.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [tag, count] : entries)
    line("  " + text::u32_to_utf8(tag) + ": ", std::to_string(count));
  if (v.error) {
    line("Foutcategorie: ", v.error->kind);
    std::string message;
    if (v.settings) {
      message = sanitize_error_message(*v.error, *v.settings);
    } else {
      const std::u32string full = text::utf8_to_u32(v.error->message);
      // Without settings nothing is replaced; the cut counts code points, so no UTF-8 sequence is
      // split.
      message = text::u32_to_utf8(std::u32string_view(full).substr(0, ERROR_MESSAGE_LIMIT));
    }
    line("Foutmelding: ", message);
  }
  return out;
}

void write_log_atomically(const std::filesystem::path& log_path,
                          const std::filesystem::path& log_dir, std::string_view stem,
                          std::string_view contents, const ContentWriter& write) {
  // The temporary file lies in the log folder itself, so the rename stays within one folder.
  TempFile temp = TempFile::create(log_dir, std::string(stem) + "_log_");
  try {
    write(temp.writer, contents);
    // Closing comes before the checks, so a failing flush stops before the rename; check_in_place
    // then confirms the path still names the file that was written.
    temp.writer.close();
    temp.check_in_place();
    rename_replacing(temp.path, log_path);
  } catch (...) {
    // On any failure the temporary file is removed and the error passed on, so this call never
    // leaves a partly written log at log_path.
    remove_quietly(temp.path);
    throw;
  }
}

}  // namespace detail

std::optional<std::string> codes_description(bool keyed, bool shared) {
  // Both flags pick the combined text; with neither, no codes line is written.
  if (keyed && shared) return std::string(CODES_SHARED_KEYED);
  if (keyed) return std::string(CODES_KEYED);
  if (shared) return std::string(CODES_SHARED);
  return std::nullopt;
}

}  // namespace app

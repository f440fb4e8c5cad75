/*
 * Runs every text and table file of a folder through its own MainController and gathers the
 * outcomes into one BatchResult and one batch log. collect_batch_files picks and sorts the files.
 * run_batch then gives each file its own copy of the settings, records a BatchFileOutcome for it
 * and adds its stats to the running totals. format_batch_log then turns the BatchLog into Dutch
 * text. The BatchLog only points at the settings and the result, so both must outlive the
 * formatting call. The log is written before a cancellation is thrown on to the caller.
 */
#include "app/batch.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "app/table_run.h"
#include "io/errors.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace app {
namespace {

bool is_batch_file(const std::filesystem::path& path) {
  // The extension is casefolded before the compare, so ".TXT" and ".Txt" count as text too; table
  // extensions are left to is_table_file.
  const std::u32string ext = text::casefold(text::utf8_to_u32(path_utf8(path.extension())));
  return ext == U".txt" || is_table_file(path);
}

// Items are separated by ", " with no trailing separator; an empty list gives an empty string.
std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}

void label_block(std::string& out, std::string_view title, const std::vector<std::string>& labels) {
  out += title;
  out += '\n';
  // An empty group still gets one "Geen" line, so a heading is never left without entries.
  if (labels.empty()) out += "  - Geen\n";
  for (const auto& label : labels) out += "  - " + label + "\n";
}

std::string iso_seconds(const LocalDateTime& t) {
  char buffer[32];
  // Every field is zero-padded to its width, so month 3 prints as "03" and the year always takes
  // four digits.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

// The folder's own name ("map" when it has none, as for a root).
std::string stem_of(const std::filesystem::path& folder) {
  // absolute and weakly_canonical resolve "." and "..", so a folder given as "." is named after
  // the real current folder; a root has no filename and falls back to "map".
  std::error_code ec;
  const std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(folder), ec);
  std::string name = path_utf8(full.filename());
  if (ec || name.empty()) name = "map";
  return name;
}

// Holds what format_batch_log needs besides the result; settings and result are non-owning
// pointers that are dereferenced without a check, so both must be set.
struct BatchLog {
  std::string status;
  LocalDateTime started_at;
  double duration_seconds = 0;
  std::filesystem::path folder;
  const Settings* settings = nullptr;
  const BatchResult* result = nullptr;
  std::size_t file_count = 0;
};

std::string format_batch_log(const BatchLog& log) {
  const Settings& s = *log.settings;
  const BatchResult& r = *log.result;
  std::string out = "Anonymisatie-batch\n";
  out += "Status: " + log.status + "\n";
  out += "Starttijd: " + iso_seconds(log.started_at) + "\n";
  out += "Duur seconden: " + detail::format_log_duration(log.duration_seconds) + "\n";
  out += "Invoermap: " + detail::escape_controls(stem_of(log.folder)) + "\n";
  out += "Bestanden: " + std::to_string(log.file_count) + "\n";
  // failed() counts every status other than success, cancelled files included: with 5 outcomes,
  // one failed and one cancelled, this prints Geslaagd 3 and Mislukt 2. Files never reached after
  // a cancellation are in Bestanden but in neither count.
  out += "Geslaagd: " + std::to_string(r.files.size() - r.failed()) + "\n";
  out += "Mislukt: " + std::to_string(r.failed()) + "\n";
  out += std::string("Whitelist gebruikt: ") +
         (s.whitelist_path && !s.whitelist_path->empty() ? "Ja" : "Nee") + "\n";
  const std::vector<std::string> lists = detail::lists_used(detail::derive_list_map(s));
  out += "Extra lijsten gebruikt: " + (lists.empty() ? std::string("Nee") : join(lists)) + "\n";
  if (auto codes = codes_description(s.code_key_file && !s.code_key_file->empty(), s.shared_codes))
    out += "Codes: " + *codes + "\n";
  const auto [active, disabled] = detail::filter_labels(s.disabled_groups);
  label_block(out, "Actieve filtergroepen:", active);
  label_block(out, "Uitgeschakelde filtergroepen:", disabled);
  out += "Per bestand:\n";
  for (const BatchFileOutcome& f : r.files) {
    // Only the relative path is printed, with control characters escaped, so no folder path
    // reaches the log.
    out += "  - " + detail::escape_controls(f.relative.generic_string()) + ": " + f.status;
    if (f.error) {
      // A failed or cancelled file shows its error kind and the sanitized message in place of a
      // replacement count.
      out += " (" + f.error->kind + ": " + detail::sanitize_error_message(*f.error, s) + ")";
    } else {
      out += ", " + std::to_string(f.stats.total()) + " vervangingen";
    }
    out += "\n";
  }
  const auto [library_total, list_total] = detail::replacement_totals(r.totals);
  out += "Deduce-vervangingen: " + std::to_string(library_total) + "\n";
  out += "Extra-lijstvervangingen: " + std::to_string(list_total) + "\n";
  out += "Totaal vervangingen: " + std::to_string(library_total + list_total) + "\n";
  out += "Vervangingen per type:\n";
  // Entries are sorted by type tag so that the per-type block comes out in the same order on every
  // run.
  std::vector<engine::RunStats::Entry> entries = r.totals.by_type();
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [tag, count] : entries)
    out += "  " + text::u32_to_utf8(tag) + ": " + std::to_string(count) + "\n";
  return out;
}

}  // namespace

std::size_t BatchResult::failed() const {
  // Any status other than STATUS_SUCCESS counts, so cancelled outcomes are included.
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(), [](const auto& f) { return f.status != STATUS_SUCCESS; }));
}

std::vector<BatchFile> collect_batch_files(const std::filesystem::path& folder, bool recursive) {
  std::vector<BatchFile> files;
  std::error_code ec;
  // A separate error code per entry means an entry whose type cannot be read is just skipped,
  // while an error of the iteration itself ends the loop and is thrown below.
  const auto take = [&](const std::filesystem::directory_entry& entry) {
    std::error_code type_ec;
    if (entry.is_regular_file(type_ec) && is_batch_file(entry.path()))
      files.push_back({entry.path(), entry.path().lexically_relative(folder)});
  };
  if (recursive) {
    std::filesystem::recursive_directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      take(*it);
  } else {
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) take(*it);
  }
  if (ec) {
    throw io::FileSystemError("Map kan niet worden gelezen: " + path_utf8(folder) + " (" +
                              ec.message() + ")");
  }
  // The paths are compared element by element, which fixes the processing order and the order of
  // the log lines.
  std::sort(files.begin(), files.end(),
            [](const BatchFile& a, const BatchFile& b) { return a.relative < b.relative; });
  return files;
}

std::optional<std::string> batch_output_problem(const std::filesystem::path& folder,
                                                const std::filesystem::path& output_dir,
                                                bool recursive) {
  std::error_code ec;
  // Both paths are made canonical first, so "in/." or a link to the input folder is recognised as
  // the same folder.
  const std::filesystem::path in = std::filesystem::weakly_canonical(folder, ec);
  const std::filesystem::path out = std::filesystem::weakly_canonical(output_dir, ec);
  if (ec) return std::nullopt;  // the preflight reports unusable folders
  // The walk goes by path elements, not characters: "/data/in" against "/data/input" differs at
  // the last element and is not "below", while "/data/in/out" is.
  const auto [in_end, out_it] = std::mismatch(in.begin(), in.end(), out.begin(), out.end());
  const bool same = in == out;
  const bool below = in_end == in.end() && out_it != out.end();
  // Without recursion an output folder inside the input is allowed, because subfolders are not
  // read and so cannot be overwritten.
  if (same || (recursive && below)) {
    return "Uitvoermap: mag niet de invoermap (of een map daarin) zijn; de invoerbestanden "
           "zouden worden overschreven.";
  }
  return std::nullopt;
}

BatchResult run_batch(const Settings& settings, const std::filesystem::path& folder, bool recursive,
                      const deid::Library& deduce, RunHooks hooks, const CancelFlag* cancel,
                      const BatchFileCallback& on_file, const RunProgressCallback& progress) {
  // The steady clock measures the duration, while the wall clock (replaceable through
  // hooks.wall_clock) gives the start time used in the log and the file name.
  const auto monotonic_start = std::chrono::steady_clock::now();
  const auto wall = hooks.wall_clock ? hooks.wall_clock() : std::chrono::system_clock::now();
  const LocalDateTime started_at = to_local(wall);
  const std::vector<BatchFile> files = collect_batch_files(folder, recursive);
  // Each file run is told not to write a log of its own, since the batch writes one log for all
  // files.
  hooks.write_log = false;
  // A shared code table is made once here, unless the caller already passed one, so that every
  // file gets the same code for the same value.
  if (settings.shared_codes && !hooks.shared_codes) hooks.shared_codes = make_code_table(settings);

  BatchResult result;
  BatchLog log;
  log.status = std::string(STATUS_SUCCESS);
  log.started_at = started_at;
  log.folder = folder;
  log.settings = &settings;
  log.result = &result;
  log.file_count = files.size();
  bool cancelled = false;
  for (std::size_t i = 0; i < files.size() && !cancelled; ++i) {
    if (on_file) on_file(i, files.size(), files[i]);
    Settings file_settings = settings;
    file_settings.input_file = files[i].input;
    // The output mirrors the input tree: "sub/a.txt" goes to "<output_dir>/sub" under the name
    // "a.txt".
    file_settings.output_dir = settings.output_dir / files[i].relative.parent_path();
    file_settings.output_name = path_utf8(files[i].relative.filename());
    BatchFileOutcome outcome;
    outcome.relative = files[i].relative;
    try {
      // A flag found set before a file starts gives that file a cancelled outcome without
      // constructing a controller.
      if (cancel && cancel->is_set()) throw ProcessingCancelled();
      MainController controller(file_settings, deduce, hooks);
      RunResult run = controller.run(progress, cancel);
      outcome.status = std::string(STATUS_SUCCESS);
      outcome.output_path = run.output_path;
      outcome.stats = std::move(run.stats);
    } catch (const ProcessingCancelled&) {
      outcome.status = std::string(STATUS_CANCELLED);
      outcome.error = describe_error(std::current_exception());
      // Setting this ends the loop after the current outcome is recorded, so no later file is
      // started.
      cancelled = true;
    } catch (...) {
      outcome.status = std::string(STATUS_FAILED);
      outcome.error = describe_error(std::current_exception());
    }
    // Failed and cancelled outcomes add their stats as well, which keep whatever a default-built
    // BatchFileOutcome holds.
    result.totals.add_all(outcome.stats);
    result.files.push_back(std::move(outcome));
  }
  // A cancellation outranks failures, so a batch with both is logged as cancelled.
  if (cancelled) {
    log.status = std::string(STATUS_CANCELLED);
  } else if (result.failed() > 0) {
    log.status = std::string(STATUS_FAILED);
  }

  const std::string stem = stem_of(folder);
  const std::string stamp =
      settings.timestamp_in_names ? "_" + detail::file_timestamp(started_at) : std::string();
  const std::filesystem::path log_dir =
      settings.log_dir && !settings.log_dir->empty() ? *settings.log_dir : settings.output_dir;
  std::error_code ec;
  std::filesystem::create_directories(log_dir, ec);
  // For a folder "scans" with timestamps on, this gives "scans_log_<stamp>.txt" in the log folder,
  // or in the output folder when no log folder is set.
  result.log_path = log_dir / (stem + "_log" + stamp + ".txt");
  // Measured just before formatting, so the duration covers collecting the files, every file run
  // and creating the log folder.
  log.duration_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - monotonic_start).count();
  detail::write_log_atomically(result.log_path, log_dir, stem, format_batch_log(log));
  // The cancellation is thrown only after the log is on disk, so the caller never gets the result
  // of a cancelled batch.
  if (cancelled) throw ProcessingCancelled();
  return result;
}

}  // namespace app

/*
 * Reads user list files into cleaned lines, reduces terms to a comparison key, and turns keys into
 * unanchored pattern text or a location matcher. read_lines_smart checks each raw line's length
 * before clean_list_line runs. term_key underlies flexible_term_regex, location_keys and
 * is_street_key. For locations, lines become distinct keys, longest first, via location_keys, and
 * each key is paired with its street flag. build_flexible_matcher and flexible_alternation_regex
 * both start from that same list.
 */
#include "engine/list_terms.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/term_trie.h"
#include "io/text_io.h"
#include "text/lines.h"
#include "text/unicode.h"

namespace engine {
namespace {

// The code points a list line loses entirely.
constexpr std::u32string_view INVISIBLE_CHARS =
    U"\u200b\u200c\u200d\u2060\u00ad\ufeff\u200e\u200f\u202a\u202b\u202c\u202d\u202e";

// Always yields at least one part and keeps empty parts, so "a''b" split on "'" gives "a", "",
// "b".
std::vector<std::u32string> split_on(std::u32string_view s, char32_t sep) {
  std::vector<std::u32string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = s.find(sep, from);
    parts.emplace_back(s.substr(from, at == std::u32string_view::npos ? s.npos : at - from));
    if (at == std::u32string_view::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

const text::Regex& house_number_tail() {
  static const text::Regex re(std::u32string_view(U"\\s+\\d[\\w\\s\\-/]*$"),
                              text::Regex::Case::Sensitive);
  return re;
}

std::vector<std::u32string> read_lines_smart(const std::optional<std::filesystem::path>& pad) {
  if (!pad || pad->empty()) return {};
  std::error_code ec;
  const auto status = std::filesystem::status(*pad, ec);
  // The error_code overload keeps this from throwing; only a missing path becomes an empty list.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  // Anything else (a folder, no access) is for the reader to report.
  const std::u32string content = io::read_text_smart(*pad);
  std::vector<std::u32string> lines;
  // Numbers count raw lines from 1, including those that clean to nothing, so a reported number is
  // the line's position in the file.
  std::uint64_t number = 0;
  for (std::u32string_view raw : text::split_lines(content)) {
    // The length check sees the raw line, so invisible characters count toward MAX_LIST_LINE.
    check_list_line(raw, *pad, ++number);
    std::u32string line = clean_list_line(raw);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

void check_list_line(std::u32string_view line, const std::filesystem::path& path,
                     std::uint64_t number) {
  if (line.size() > MAX_LIST_LINE) throw ListLineTooLong(path, number);
}

std::u32string clean_list_line(std::u32string_view line) {
  std::u32string spaced;
  spaced.reserve(line.size());
  for (char32_t c : line) {
    if (INVISIBLE_CHARS.find(c) != std::u32string_view::npos) continue;
    spaced.push_back(text::is_space_or_unprintable(c) ? U' ' : c);
  }
  std::u32string out;
  out.reserve(spaced.size());
  bool pending_space = false;
  for (char32_t c : spaced) {
    if (c == U' ') {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(U' ');
    pending_space = false;
    out.push_back(c);
  }
  return out;
}

std::u32string term_key(std::u32string_view term) {
  std::u32string collapsed;
  collapsed.reserve(term.size());
  bool in_run = false;
  for (char32_t c : term) {
    // The four other apostrophes become "'" first, so the key only ever holds the first entry of
    // APOSTROPHES.
    if (c == 0x2019 || c == 0x2018 || c == 0x60 || c == 0xB4) c = U'\'';
    if (is_separator_char(c)) {
      if (!in_run) collapsed.push_back(U' ');
      in_run = true;
      continue;
    }
    in_run = false;
    collapsed.push_back(c);
  }
  // Every whitespace character was part of a run, so trimming is dropping
  // one space at either end.
  std::u32string_view v = collapsed;
  if (!v.empty() && v.front() == U' ') v.remove_prefix(1);
  if (!v.empty() && v.back() == U' ') v.remove_suffix(1);
  return text::casefold(v);
}

std::u32string flexible_term_regex(std::u32string_view term) {
  std::u32string out;
  bool first_word = true;
  // The pattern comes from the lower-case key, so it matches capitals only when compiled
  // case-insensitively; "Van ’t Hof" becomes "van", SEPARATORS, APOSTROPHE_CLASS, "t", SEPARATORS,
  // "hof", each piece escaped on its own.
  for (const std::u32string& word : split_on(term_key(term), U' ')) {
    if (!first_word) out += SEPARATORS;
    first_word = false;
    bool first_piece = true;
    for (const std::u32string& piece : split_on(word, U'\'')) {
      if (!first_piece) out += APOSTROPHE_CLASS;
      first_piece = false;
      out += text::regex_escape(piece);
    }
  }
  return out;
}

bool is_street(std::u32string_view text) {
  // Only the last word of the key counts. Case folding goes code point by
  // code point, so that word is the folded last word of the text; an ASCII
  // word folds to its lower case without building a key (street spans ask
  // this of every street the library sees in a chunk).
  std::size_t end = text.size();
  while (end > 0 && is_separator_char(text[end - 1])) --end;
  std::size_t begin = end;
  bool ascii = true;
  while (begin > 0 && !is_separator_char(text[begin - 1])) {
    ascii = ascii && text[begin - 1] < 0x80;
    --begin;
  }
  const std::u32string_view word = text.substr(begin, end - begin);
  // Non-ASCII words take the full key route, so folding rules beyond ASCII still apply.
  if (!ascii) return detail::is_street_key(term_key(word));
  return std::any_of(
      STREET_SUFFIXES.begin(), STREET_SUFFIXES.end(), [&](std::u32string_view suffix) {
        if (suffix.size() > word.size()) return false;
        const std::u32string_view tail = word.substr(word.size() - suffix.size());
        // The suffixes are lower case, so lowering only ASCII capitals suffices: "KERKSTRAAT"
        // matches "straat", and "Dorpsstr." matches "str." because "." is not a separator.
        return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char32_t c, char32_t s) {
          return (c >= U'A' && c <= U'Z' ? c + 32 : c) == s;
        });
      });
}

namespace detail {

bool is_street_key(std::u32string_view key) {
  // Keys hold single spaces, so the text after the last space is the last word; the test is a
  // plain ending, so "oosterpark" counts through "park".
  const std::size_t sp = key.rfind(U' ');
  const std::u32string_view last = sp == std::u32string_view::npos ? key : key.substr(sp + 1);
  return std::any_of(STREET_SUFFIXES.begin(), STREET_SUFFIXES.end(),
                     [&](std::u32string_view suffix) { return last.ends_with(suffix); });
}

std::vector<std::u32string> location_keys(const std::vector<std::u32string>& lines) {
  std::vector<std::u32string> keys;
  std::set<std::u32string> seen;
  for (const std::u32string& line : lines) {
    std::u32string key = term_key(line);
    // The first spelling of a key wins; later lines with the same key are dropped.
    if (key.empty() || !seen.insert(key).second) continue;
    keys.push_back(std::move(key));
  }
  // Longest first lets "van hof" be tried before "hof"; the stable sort keeps file order among
  // keys of equal length.
  std::stable_sort(keys.begin(), keys.end(), [](const std::u32string& a, const std::u32string& b) {
    return a.size() > b.size();
  });
  return keys;
}

}  // namespace detail

namespace {

std::vector<FlexibleTerm> location_terms(const std::vector<std::u32string>& lines) {
  std::vector<FlexibleTerm> terms;
  for (std::u32string& key : detail::location_keys(lines)) {
    // The street flag is what lets this term take a house number along.
    const bool street = detail::is_street_key(key);
    terms.push_back({std::move(key), street});
  }
  return terms;
}

}  // namespace

std::shared_ptr<const TermMatcher> build_namen_pattern_from_lines(
    const std::vector<std::u32string>& lines, const StopCheck& stop) {
  // Checked once before any work, so a stop requested beforehand throws ListBuildCancelled even
  // for an empty list.
  StopPoll(stop).check();
  const std::vector<FlexibleTerm> terms = location_terms(lines);
  // No terms gives nullptr rather than a matcher that never matches.
  if (terms.empty()) return nullptr;
  return build_flexible_matcher(terms, stop);
}

std::shared_ptr<const TermMatcher> build_namen_pattern(
    const std::optional<std::filesystem::path>& pad) {
  return build_namen_pattern_from_lines(read_lines_smart(pad));
}

std::u32string location_pattern_regex(const std::vector<std::u32string>& lines) {
  const std::vector<FlexibleTerm> terms = location_terms(lines);
  if (terms.empty()) return {};
  // With no terms the result is empty text, not a pattern.
  return flexible_alternation_regex(terms, true);
}

}  // namespace engine

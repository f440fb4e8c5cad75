// The one regular-expression dialect of the program, on PCRE2 (UTF-32 code
// units, UTF and UCP, JIT-compiled).
//
// Dialect: \w is a Unicode letter, digit or "_", \d a Unicode decimal digit,
// \s Unicode whitespace, \b a Unicode word boundary; case-insensitive
// matching compares single characters (no "ß" = "ss"); "(?-i:...)" switches
// case-insensitivity off inside a group; alternation is ordered; look-behind
// and look-ahead work; "$" matches at the end of the searched range.
//
// A `Regex` is immutable after construction; copies share the compiled code
// and any thread may match with it at the same time. Match data is per
// thread and per call. Offsets are code-point indices into the searched text.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

// One match: the whole match and every capture group (group 0 is the whole
// match). An unset group has start == end == Match::npos.
struct Match {
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t start = 0;
  std::size_t end = 0;
  std::vector<std::pair<std::size_t, std::size_t>> groups;

  [[nodiscard]] bool has_group(std::size_t i) const {
    return i < groups.size() && groups[i].first != npos;
  }
  // The text of group i (empty when unset).
  [[nodiscard]] std::u32string_view group(std::u32string_view text, std::size_t i = 0) const {
    if (!has_group(i)) return {};
    return text.substr(groups[i].first, groups[i].second - groups[i].first);
  }
};

class Regex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  enum class Case { Sensitive, Insensitive };

  // Compiles `pattern`; throws RegexError whose message gives the error and
  // its code-point offset in the pattern.
  explicit Regex(std::u32string_view pattern, Case c = Case::Sensitive);
  explicit Regex(std::string_view utf8_pattern, Case c = Case::Sensitive);

  // The leftmost match that starts at or after `pos` within text[0, endpos).
  // Look-behind may look before `pos`; nothing at or after `endpos` is seen,
  // and "$" matches at `endpos`.
  [[nodiscard]] std::optional<Match> search(std::u32string_view text, std::size_t pos = 0,
                                            std::size_t endpos = npos) const;
  // A match that starts exactly at `pos` (within text[0, endpos)).
  [[nodiscard]] std::optional<Match> match_at(std::u32string_view text, std::size_t pos,
                                              std::size_t endpos = npos) const;
  // A match that starts at `pos` and ends exactly at `endpos`.
  [[nodiscard]] std::optional<Match> full_match(std::u32string_view text, std::size_t pos = 0,
                                                std::size_t endpos = npos) const;

  // Calls `fn` for every non-overlapping match from left to right, as
  // Python's finditer does (an empty match right after a match is allowed);
  // stops early when `fn` returns false.
  void for_each_match(std::u32string_view text, const std::function<bool(const Match&)>& fn,
                      std::size_t pos = 0, std::size_t endpos = npos) const;
  [[nodiscard]] std::vector<Match> find_all(std::u32string_view text, std::size_t pos = 0,
                                            std::size_t endpos = npos) const;

  // Replaces every non-overlapping match by what `fn` returns for it.
  [[nodiscard]] std::u32string replace(
      std::u32string_view text, const std::function<std::u32string(const Match&)>& fn) const;
  // Replaces every match by a fixed text (no group references).
  [[nodiscard]] std::u32string replace_all(std::u32string_view text,
                                           std::u32string_view replacement) const;

  [[nodiscard]] const std::u32string& pattern() const;
  [[nodiscard]] bool case_insensitive() const;
  [[nodiscard]] std::size_t group_count() const;  // capture groups, without group 0

 private:
  struct Impl;
  std::shared_ptr<const Impl> impl_;
};

// Escapes every character that has a meaning in patterns (everything except
// letters, digits, "_" and characters above U+007F), like Python's re.escape.
std::u32string regex_escape(std::u32string_view s);

}  // namespace text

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

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

// The (start, end) pairs of a match's groups: the first few are stored
// inline, so a search for a pattern with few groups allocates nothing.
// Offers the parts of std::vector that matches need.
class MatchGroups {
 public:
  using value_type = std::pair<std::size_t, std::size_t>;

  MatchGroups() = default;

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] value_type& operator[](std::size_t i) { return data()[i]; }
  [[nodiscard]] const value_type& operator[](std::size_t i) const { return data()[i]; }
  [[nodiscard]] value_type* begin() { return data(); }
  [[nodiscard]] value_type* end() { return data() + size_; }
  [[nodiscard]] const value_type* begin() const { return data(); }
  [[nodiscard]] const value_type* end() const { return data() + size_; }

  template <class... Args>
  value_type& emplace_back(Args&&... args) {
    resize(size_ + 1);
    return data()[size_ - 1] = value_type(std::forward<Args>(args)...);
  }
  void push_back(const value_type& v) { emplace_back(v); }
  // New elements are (0, 0).
  void resize(std::size_t n) {
    if (n > INLINE) {
      if (size_ <= INLINE)
        heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
      heap_.resize(n);
    } else if (size_ > INLINE) {
      std::copy(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(n), inline_.begin());
      heap_.clear();
    } else {
      for (std::size_t i = size_; i < n; ++i) inline_[i] = {};
    }
    size_ = n;
  }
  void clear() { resize(0); }

  friend bool operator==(const MatchGroups& a, const MatchGroups& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static constexpr std::size_t INLINE = 6;
  // More than INLINE groups live on the heap, the others inline.
  [[nodiscard]] value_type* data() { return size_ > INLINE ? heap_.data() : inline_.data(); }
  [[nodiscard]] const value_type* data() const {
    return size_ > INLINE ? heap_.data() : inline_.data();
  }

  std::array<value_type, INLINE> inline_{};
  std::vector<value_type> heap_;  // in use while there are more than INLINE groups
  std::size_t size_ = 0;
};

// One match: the whole match and every capture group (group 0 is the whole
// match). An unset group has start == end == Match::npos.
struct Match {
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t start = 0;
  std::size_t end = 0;
  MatchGroups groups;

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
  [[nodiscard]] std::u32string replace(std::u32string_view text,
                                       const std::function<std::u32string(const Match&)>& fn) const;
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

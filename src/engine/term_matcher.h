// A matcher that finds list terms in a text the way a compiled pattern does:
// the leftmost match at or after a position, within a range whose end counts
// as the end of the text. The lists' own matchers implement it for speed; a
// plain regex implements it for everything else.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "text/regex.h"

namespace engine {

class TermMatcher {
 public:
  static constexpr std::size_t npos = text::Regex::npos;
  virtual ~TermMatcher() = default;
  // The leftmost match that starts at or after `pos` within text[0, endpos).
  [[nodiscard]] virtual std::optional<text::Match> search(std::u32string_view text,
                                                          std::size_t pos = 0,
                                                          std::size_t endpos = npos) const = 0;
  // The match that starts exactly at `pos`, if any.
  [[nodiscard]] virtual std::optional<text::Match> match_at(std::u32string_view text,
                                                            std::size_t pos,
                                                            std::size_t endpos = npos) const = 0;
};

// A TermMatcher over one compiled regex.
class RegexMatcher final : public TermMatcher {
 public:
  explicit RegexMatcher(text::Regex re) : re_(std::move(re)) {}
  [[nodiscard]] std::optional<text::Match> search(std::u32string_view text, std::size_t pos = 0,
                                                  std::size_t endpos = npos) const override {
    return re_.search(text, pos, endpos);
  }
  [[nodiscard]] std::optional<text::Match> match_at(std::u32string_view text, std::size_t pos,
                                                    std::size_t endpos = npos) const override {
    return re_.match_at(text, pos, endpos);
  }
  [[nodiscard]] const text::Regex& regex() const { return re_; }

 private:
  text::Regex re_;
};

// Calls `fn` for every non-empty, non-overlapping match from left to right;
// stops when `fn` returns false.
inline void for_each_match(const TermMatcher& m, std::u32string_view text,
                           const std::function<bool(const text::Match&)>& fn) {
  std::size_t pos = 0;
  while (pos <= text.size()) {
    auto hit = m.search(text, pos);
    if (!hit) return;
    if (hit->end == hit->start) {
      pos = hit->start + 1;
      continue;
    }
    if (!fn(*hit)) return;
    pos = hit->end;
  }
}

}  // namespace engine

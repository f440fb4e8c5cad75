// Fast list matchers: a trie over the case-folded characters of a list's
// terms that gives exactly the matches of the list's one-big-alternation
// pattern, in time that does not grow with the list.
//
// Two forms, each with its reference pattern text:
// - flexible terms (location and alias lists): each term is a term key; its
//   alternative is flexible_term_regex(key), optionally followed by
//   HOUSE_NUMBER; the pattern is "(?<!\w)(" + alternatives + ")(?!\w)";
// - whitelist terms: each term is split at whitespace runs, the pieces are
//   escaped and joined by "\s+"; the pattern is "(?<!\w)(?:" + ... + ")(?!\w)".
// Both compiled case-insensitively. Alternatives keep the given order: at a
// position the first alternative that leads to a whole match wins, and the
// leftmost position wins. Characters compare by Unicode simple case folding,
// as the regex engine's caseless matching does.
//
// Matches carry group 0 only. A built matcher is immutable; any thread may
// use it. Building never throws for valid terms (empty terms are dropped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/list_terms.h"
#include "engine/term_matcher.h"

namespace engine {

// One alternative of a flexible list, in priority order.
struct FlexibleTerm {
  std::u32string key;         // a term key
  bool house_number = false;  // followed by HOUSE_NUMBER
};

class TermTrie final : public TermMatcher {
 public:
  enum class Style { Flexible, Whitespace };
  struct Term {
    std::u32string text;  // key (Flexible) or written term (Whitespace)
    bool house_number = false;
  };
  // A term whose text lives elsewhere, at least until the constructor returns.
  struct TermView {
    std::u32string_view text;
    bool house_number = false;
  };

  // `stop` is asked every few thousand terms (ListBuildCancelled).
  TermTrie(Style style, const std::vector<Term>& terms, const StopCheck& stop = {});
  // The same from views, so that a caller whose terms already live in one
  // text need not make a string of each.
  TermTrie(Style style, std::span<const TermView> terms, const StopCheck& stop = {});
  ~TermTrie() override;

  [[nodiscard]] std::optional<text::Match> search(std::u32string_view text, std::size_t pos = 0,
                                                  std::size_t endpos = npos) const override;
  [[nodiscard]] std::optional<text::Match> match_at(std::u32string_view text, std::size_t pos,
                                                    std::size_t endpos = npos) const override;

  // The alternatives in priority order, as given (empty ones dropped); the
  // whole list is a copy.
  [[nodiscard]] std::vector<Term> terms() const;
  [[nodiscard]] std::size_t term_count() const { return refs_.size(); }
  [[nodiscard]] Term term(std::size_t i) const;
  [[nodiscard]] Style style() const { return style_; }
  // The reference pattern text of the same alternatives.
  [[nodiscard]] std::u32string reference_regex() const;
  [[nodiscard]] std::size_t node_count() const;

 private:
  struct Impl;
  // One alternative: its text in text_, and whether a house number follows.
  struct TermRef {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
    bool house_number = false;
  };
  Style style_;
  std::u32string text_;
  std::vector<TermRef> refs_;
  std::unique_ptr<const Impl> impl_;
};

// The flexible matcher of `terms` in priority order.
std::shared_ptr<const TermTrie> build_flexible_matcher(const std::vector<FlexibleTerm>& terms,
                                                       const StopCheck& stop = {});
// The same (the trie keeps the keys in one text of its own either way).
std::shared_ptr<const TermTrie> build_flexible_matcher(std::vector<FlexibleTerm>&& terms,
                                                       const StopCheck& stop = {});
// Its reference pattern text; `capture` wraps the alternatives in "(...)",
// otherwise in "(?:...)".
std::u32string flexible_alternation_regex(const std::vector<FlexibleTerm>& terms, bool capture);

// The whitelist matcher of written terms in priority order (longest first is
// the caller's business).
std::shared_ptr<const TermTrie> build_whitelist_matcher(const std::vector<std::u32string>& terms,
                                                        const StopCheck& stop = {});
// Its reference pattern text.
std::u32string whitelist_regex(const std::vector<std::u32string>& terms);

// Character classes of the regex dialect, exactly as the regex engine
// applies them (\s is \p{Z}, \h or \v; \w letters, numbers and "_").
bool is_regex_space(char32_t c);
bool is_regex_word(char32_t c);
bool is_regex_digit(char32_t c);
// A SEPARATORS character: \s, "-", U+2010, U+2011 or U+2013.
bool is_separator_char(char32_t c);
// One of the five APOSTROPHES.
bool is_apostrophe(char32_t c);
// Unicode simple case folding of one code point (equal folds = caseless equal).
char32_t simple_fold(char32_t c);

}  // namespace engine

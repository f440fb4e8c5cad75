// The contract between the anonymisation pipeline and a de-identification
// library: de-identify one text, plus named lookup structures and tokenizers
// that the pipeline may use when they are present.
//
// Offsets are code points of the given text; end offsets are exclusive.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deid/filter_group.h"
#include "text/errors.h"

namespace deid {

struct Annotation {
  std::u32string tag;   // never empty, e.g. U"persoon"
  std::u32string text;  // equals the slice [start_char, end_char) of the text
  std::size_t start_char = 0;
  std::size_t end_char = 0;
  friend bool operator==(const Annotation&, const Annotation&) = default;
};

struct Document {
  std::vector<Annotation> annotations;  // never overlapping, in text order
  std::u32string deidentified_text;     // each annotation replaced by "[TAG-n]"
};

struct Token {
  std::u32string text;
  std::size_t start_char = 0;
  std::size_t end_char = 0;
};

// Base of every named lookup structure; callers downcast with dynamic_cast
// and treat a failed cast as "absent".
class LookupStruct {
 public:
  virtual ~LookupStruct() = default;
};

// The name of the common-word lookup. It is called "whitelist" for its
// callers; it has nothing to do with the user's whitelist file.
inline constexpr std::string_view COMMON_WORDS_LOOKUP = "whitelist";

// Entry COMMON_WORDS_LOOKUP: is one word a common word, stop word or medical
// term?
class WordLookup : public LookupStruct {
 public:
  [[nodiscard]] virtual bool contains(std::u32string_view word) const = 0;
};

class Tokenizer;

// Entry "street": the street list.
class StreetLookup : public LookupStruct {
 public:
  // The number of words of the longest listed street that `words` begins
  // with; 0 when none does.
  [[nodiscard]] virtual std::size_t longest_matching_prefix(
      std::span<const std::u32string_view> words) const = 0;

  // At each token of `text` (as `tokenizer` cuts it) where a listed street
  // begins, the span [start, end) of the longest one, in text order. This
  // form asks longest_matching_prefix at every token; a lookup that can
  // read the library's own token records answers without the token texts.
  [[nodiscard]] virtual std::vector<std::pair<std::size_t, std::size_t>> street_spans(
      std::u32string_view text, const Tokenizer& tokenizer) const;
};

class Tokenizer {
 public:
  virtual ~Tokenizer() = default;
  [[nodiscard]] virtual std::vector<Token> tokenize(std::u32string_view text) const = 0;
};

// A de-identification library instance. Immutable after construction.
//
// Threads: one instance serves any number of threads at once; `annotate`,
// `deidentify` and the lookups keep every piece of working state in the call.
class Library {
 public:
  virtual ~Library() = default;

  // The personal data in `text` found by the groups in `active`, never
  // overlapping, in text order. Runs of U+E000..U+E0FF are never annotated.
  [[nodiscard]] virtual std::vector<Annotation> annotate(std::u32string_view text,
                                                         FilterGroupSet active) const = 0;

  // annotate(), asking `stop` now and then (between detector passes and
  // every few thousand tokens) whether to give up: once it answers true the
  // call returns early with an incomplete result, which the caller must
  // throw away. An empty `stop` never stops. This base form asks only once,
  // before the work.
  [[nodiscard]] virtual std::vector<Annotation> annotate_until(
      std::u32string_view text, FilterGroupSet active, const std::function<bool()>& stop) const {
    if (stop && stop()) return {};
    return annotate(text, active);
  }

  // The annotations with every group on, or only those in `enabled` (when
  // given), minus those in `disabled` (when given), and the text with each
  // annotation replaced by "[TAG-n]" (n counts per tag the distinct texts in order of
  // first appearance).
  [[nodiscard]] Document deidentify(
      std::u32string_view text, const std::optional<FilterGroupSet>& enabled = std::nullopt,
      const std::optional<FilterGroupSet>& disabled = std::nullopt) const;

  // The active groups for deidentify's `enabled` and `disabled`.
  [[nodiscard]] static FilterGroupSet active_groups(const std::optional<FilterGroupSet>& enabled,
                                                    const std::optional<FilterGroupSet>& disabled);

  // Named lookup structures (COMMON_WORDS_LOOKUP, "street"); nullptr when absent.
  [[nodiscard]] virtual const LookupStruct* lookup_struct(std::string_view name) const = 0;
  // Named tokenizers ("default"); nullptr when absent.
  [[nodiscard]] virtual const Tokenizer* tokenizer(std::string_view name) const = 0;
};

// The lookup cache is missing, unreadable or corrupt. The first line of the
// message says what is wrong and where.
class CacheError : public text::Error {
 public:
  using text::Error::Error;
  [[nodiscard]] const char* kind() const noexcept override { return "CacheError"; }
};

}  // namespace deid

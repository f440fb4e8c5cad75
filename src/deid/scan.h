// The working state of one deidentify call, shared by the detectors.
//
// A `Scan` holds the text, its tokens with their lookup flags and features
// (features.h), and the candidate findings that the detectors add. Detectors only add candidates;
// resolve.h turns them into non-overlapping annotations. A Scan lives on the
// stack of one call; nothing in it is shared between calls. Its large
// buffers (tokens, features, folded forms, class bits) are lent by the
// thread and handed back, emptied, when the scan ends: the next call on the
// thread writes into memory that is already mapped and warm instead of
// asking the allocator (and the kernel) for a few hundred kilobytes anew.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "deid/features.h"
#include "deid/fold.h"
#include "deid/lookup_table.h"
#include "deid/tokenizer.h"

namespace deid {

enum class Tag : std::uint8_t {
  Persoon,
  Locatie,
  Ziekenhuis,
  Zorginstelling,
  Datum,
  Leeftijd,
  Bsn,
  Id,
  Telefoonnummer,
  Emailadres,
  Url,
};
std::u32string_view tag_name(Tag tag);

// A finding before overlap resolution. Higher `priority` wins ties of length.
struct Candidate {
  std::size_t start = 0;
  std::size_t end = 0;
  Tag tag = Tag::Persoon;
  int priority = 0;
};

// Token classes: one bitmask per token, so that a detector can jump to the
// next token that may concern it without reading every token record.
namespace cls {
inline constexpr std::uint16_t WORD = 1U << 0;
inline constexpr std::uint16_t NUMBER = 1U << 1;
inline constexpr std::uint16_t PUNCT = 1U << 2;
inline constexpr std::uint16_t DIGIT_FIRST = 1U
                                             << 3;  // a word or number whose first character is 0-9
inline constexpr std::uint16_t CAPITAL = 1U << 4;   // a word written Capitalized or in capitals
inline constexpr std::uint16_t MONTH = 1U << 5;     // a word with flag::MONTH
inline constexpr std::uint16_t MARK = 1U << 6;      // one of the punctuation marks @ + ( ' ’
inline constexpr std::uint16_t STREETISH =
    1U << 7;  // a token with flag::STREET or flag::PREFIX_STREET
// A word or number that may open a web address: http, https, www or ftp,
// or one with a full stop and another token glued after it, perhaps past
// hyphenated parts ("zorg.nl", "zorg-groep.nl").
inline constexpr std::uint16_t URL_START = 1U << 8;
inline constexpr std::uint16_t ID_NEAR =
    1U << 9;  // one of the four tokens after a flag::ID_KEYWORD word
inline constexpr std::size_t COUNT = 10;
}  // namespace cls

// Compile-time hash of a folded (lower-case) word, for comparisons with
// Tok::hash.
consteval std::uint64_t W(std::u32string_view folded) { return hash_word(folded); }

// Token t is http, https, www or ftp (any case): the start of a web address.
inline bool url_scheme(const Tok& t) {
  return t.hash == W(U"http") || t.hash == W(U"https") || t.hash == W(U"www") ||
         t.hash == W(U"ftp");
}

struct Scan {
  // Takes the thread's spare buffers (a scan made while another one of the
  // same thread is alive starts with empty ones of its own).
  Scan();
  // Hands the buffers back to the thread, unless they grew very large.
  ~Scan();
  // prepare() points into the scan's own vectors: a scan is not copied.
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  std::u32string_view text;
  std::vector<Tok> toks;
  // Per token, index for index with toks (plus one end record): its folded
  // form, word-list bits and traits. Filled by prepare(); see features.h.
  std::vector<TokFeat> feats;
  std::u32string folds;  // the folded forms of the tokens that do not fold to themselves
  std::u32string scratch_fold;
  // One bit set per token class (cls::), 64 tokens a word: class c of
  // token i is bit i % 64 of class_bits[c * class_words + i / 64].
  std::vector<std::uint64_t> class_bits;
  std::size_t class_words = 0;
  const LookupTable* table = nullptr;
  std::vector<Candidate> found;
  // Asked whether to give up the call (see Library::annotate_until); none
  // when null.
  const std::function<bool()>* stop = nullptr;

  // True once `stop` answered true. Long loops call this at every step: it
  // asks `stop` only every STOP_INTERVAL calls.
  [[nodiscard]] bool stop_requested() const {
    if (stop == nullptr || --stop_countdown_ != 0) return stopped_;
    stop_countdown_ = STOP_INTERVAL;
    return stop_now();
  }
  // Asks `stop` at once.
  [[nodiscard]] bool stop_now() const {
    if (!stopped_ && stop != nullptr) stopped_ = (*stop)();
    return stopped_;
  }
  [[nodiscard]] bool stopped() const { return stopped_; }

  // A protected run is among the tokens (known once prepare() ran).
  [[nodiscard]] bool has_protected() const { return has_protected_; }
  // The number of tokens, taken by prepare(): the accessors below test
  // their index against it on every call.
  [[nodiscard]] std::size_t size() const { return n_; }
  // table->find(h) through a direct-mapped memo: texts repeat their words,
  // and the table is far larger than the processor caches. The memo belongs
  // to the thread and outlives the call (see MemoSlot).
  [[nodiscard]] Flags find(std::uint64_t h) const { return memo_word(h).flags; }
  // find() for the key of a word sequence (see LookupTable::find_sequence).
  [[nodiscard]] Flags find_sequence(std::uint64_t h) const {
    const std::uint64_t key = h ^ table->identity();
    MemoSlot& m = memo_[key & (MEMO_SIZE - 1)];
    if (m.key != key || h == 0) m = MemoSlot{key, table->find_sequence(h), 0};
    return m.flags;
  }
  // Looks up the flags of every token (but protected runs), sets the class
  // bits from the tokens and their flags, and computes the token features.
  void prepare();
  // The folded text of token i (fold.h), computed once by prepare().
  [[nodiscard]] std::u32string_view folded(std::size_t i) const {
    const TokFeat& f = feats[i];
    return f.own_fold ? std::u32string_view(folds).substr(f.fold_at, f.fold_len)
                      : text.substr(f.fold_at, f.fold_len);
  }
  // Token i is in the library's word list `bits` (word::, features.h).
  [[nodiscard]] bool word(std::size_t i, std::uint32_t bits) const {
    return i < n_ && (feats[i].words & bits) != 0;
  }
  // Token i has one of the traits `bits` (trait::, features.h).
  [[nodiscard]] bool trait(std::size_t i, std::uint16_t bits) const {
    return i < n_ && (feats[i].traits & bits) != 0;
  }
  // The first token at or after i in one of the classes of `mask`, or size().
  [[nodiscard]] std::size_t next(std::size_t i, std::uint16_t mask) const {
    const std::size_t n = n_;
    if (i >= n) return n;
    std::size_t w = i / 64;
    // Most calls find the token in the same word of 64.
    if (const std::uint64_t ahead = class_word(w, mask) >> (i % 64); ahead != 0)
      return i + static_cast<std::size_t>(std::countr_zero(ahead));
    std::uint64_t bits = 0;
    while (bits == 0) {
      if (++w >= class_words) return n;
      bits = class_word(w, mask);
    }
    return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }
  [[nodiscard]] std::u32string_view tok_text(std::size_t i) const {
    return text.substr(toks[i].start, toks[i].end - toks[i].start);
  }
  [[nodiscard]] bool has(std::size_t i, Flags f) const {
    return i < n_ && (toks[i].flags & f) != 0;
  }
  [[nodiscard]] bool is(std::size_t i, std::uint64_t word_hash) const {
    return i < n_ && toks[i].hash == word_hash;
  }
  // Token i is the punctuation character c written right after token i-1.
  [[nodiscard]] bool punct(std::size_t i, char32_t c) const {
    if (i >= n_) return false;
    // An ASCII mark but the apostrophe is told by the token's hash, without
    // reading the text: no other character folds to it.
    if (c < 0x80 && c != U'\'' && !(c >= U'0' && c <= U'9') &&
        !((c | 0x20) >= U'a' && (c | 0x20) <= U'z'))
      return toks[i].hash == finish_hash(hash_char(HASH_SEED, c));
    return toks[i].kind == TokenKind::Punct && text[toks[i].start] == c;
  }
  // Token i follows token i-1 without whitespace.
  [[nodiscard]] bool glued(std::size_t i) const { return i < n_ && i > 0 && !toks[i].space_before; }
  // Number of tokens of the longest sequence from i with flag `whole`, whose
  // proper prefixes carry `prefix`; 0 when none. Stops at line breaks.
  [[nodiscard]] std::size_t longest(std::size_t i, Flags whole, Flags prefix,
                                    std::size_t max_tokens = 12) const {
    // Most tokens start no entry at all: answer those from their own flags.
    if (i >= n_ || max_tokens == 0 || toks[i].kind == TokenKind::Protected) return 0;
    const Flags f = toks[i].flags;
    if (!(f & prefix)) return (f & whole) ? 1 : 0;
    return longest_sequence(i, whole, prefix, max_tokens);
  }
  void add(std::size_t start, std::size_t end, Tag tag, int priority = 0) {
    if (end > start) found.push_back(Candidate{start, end, tag, priority});
  }
  void add_tokens(std::size_t first, std::size_t last, Tag tag, int priority = 0) {
    add(toks[first].start, toks[last].end, tag, priority);
  }
  // Index of the first token starting at or after code point `pos`.
  [[nodiscard]] std::size_t token_at(std::size_t pos) const;
  // A blank line stands between token i and the one before it.
  [[nodiscard]] bool blank_line_before(std::size_t i) const;

 private:
  // One entry of the lookup memo: the table's flags and the library's word
  // bits (word_bits) of a word hash, or the flags of a sequence key. The key
  // is the hash mixed with the table's identity, so one thread's memo serves
  // every table it is used with.
  struct MemoSlot {
    std::uint64_t key = 0;
    Flags flags = 0;
    std::uint32_t words = 0;
  };
  std::size_t n_ = 0;  // toks.size() once prepare() ran
  bool lent_ = false;  // the buffers are the thread's spare ones
  bool has_protected_ = false;
  // Where the words of each class start in class_bits.
  std::array<const std::uint64_t*, cls::COUNT> class_rows_{};
  static constexpr std::size_t MEMO_SIZE = 16384;
  static constexpr std::size_t STOP_INTERVAL = 4096;
  mutable std::size_t stop_countdown_ = STOP_INTERVAL;
  mutable bool stopped_ = false;
  MemoSlot* memo_ = thread_memo();
  static MemoSlot* thread_memo();
  // Asks the processor to fetch the memo entry of word hash h and the table
  // slots behind it: a text's words are spread over both, far beyond the
  // first-level cache.
  void prefetch_word(std::uint64_t h) const {
    __builtin_prefetch(&memo_[(h ^ table->identity()) & (MEMO_SIZE - 1)]);
    table->prefetch(h);
  }
  // The memo's entry for the word hash h, looked up when it holds another key.
  [[nodiscard]] const MemoSlot& memo_word(std::uint64_t h) const {
    const std::uint64_t key = h ^ table->identity();
    MemoSlot& m = memo_[key & (MEMO_SIZE - 1)];
    if (m.key != key || h == 0) m = MemoSlot{key, table->find(h), word_bits(h)};
    return m;
  }
  // Word w of the union of the classes in `mask`.
  [[nodiscard]] std::uint64_t class_word(std::size_t w, std::uint16_t mask) const {
    std::uint64_t bits = 0;
    for (unsigned m = mask; m != 0; m &= m - 1)
      bits |= class_rows_[static_cast<std::size_t>(std::countr_zero(m))][w];
    return bits;
  }
  [[nodiscard]] std::size_t longest_sequence(std::size_t i, Flags whole, Flags prefix,
                                             std::size_t max_tokens) const;
};

}  // namespace deid

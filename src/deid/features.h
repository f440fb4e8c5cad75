// What the detectors know about each token before they run.
//
// Scan::prepare computes one `TokFeat` per token in a single pass after the
// tokenizer (Scan::feats, index for index beside Scan::toks):
//   - the folded form (Scan::folded(i) reads it; it is never folded again),
//   - `words`: the token's membership of the library's own short word lists
//     (roles, verb forms, particles, function words ...), one bit per list,
//     found with a single hash probe,
//   - `traits`: shape and position classes (a capital, the start of a line,
//     a word of English text ...).
// The lookup flags of the cache lists stay in Tok::flags.
//
// A detector reads these instead of re-deriving them: `s.word(i, word::ROLE)`
// and `s.trait(i, trait::CAP)` in place of comparing the token's hash with a
// list, folding it again or testing its shape. Both answer false past the
// end of the text.
//
// To add a word list: add a bit below and the list's words to
// word_lists.cpp (folded, i.e. lower case). To add a trait: add a bit below
// and set it in Scan::prepare (scan.cpp) from the token, its neighbours and
// its flags. Keep a trait cheap: it is computed for every token of every
// text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace deid {

struct Scan;

// Word lists of the library itself, a bit each (TokFeat::words).
namespace word {
inline constexpr std::uint32_t ROLE = 1U << 0;            // role, relation or label before a name
inline constexpr std::uint32_t IRREGULAR_VERB = 1U << 1;  // "is", "sliep", "kwam" ...
inline constexpr std::uint32_t PERSON_PREP = 1U << 2;  // "met", "naar", "aan" ... before a person
inline constexpr std::uint32_t DETERMINER = 1U << 3;   // "de", "het", "haar", "the" ...
inline constexpr std::uint32_t CORE_PARTICLE =
    1U << 4;  // "van", "de", "ter" ... alone before a surname
inline constexpr std::uint32_t EPONYM_HEAD = 1U << 5;  // "ziekte", "syndroom" ... before "van"
inline constexpr std::uint32_t EN_FUNCTION = 1U << 6;  // English function word ("the", "with")
inline constexpr std::uint32_t NL_FUNCTION = 1U << 7;  // Dutch function word ("de", "met")
// After a name word: a sign, test or scale named after a person
// ("Murphy positief", "Tanner stadium 3", "Beck Depression Inventory").
inline constexpr std::uint32_t EPONYM_TAIL = 1U << 8;
// A first name in common use that is also an ordinary word ("roos", "bas",
// "storm"): only these, of the first names that are words, are a subject
// without other context ("Roos is jarig"; not "Post lag op de mat").
inline constexpr std::uint32_t NAME_WORD = 1U << 9;
// A word after which staff initials are the writer or the one who acted:
// closing greetings ("gr.", "groet") and labels of authorship
// ("Gevalideerd:", "Akkoord:", "Verslag:", "Uitgevoerd door:").
inline constexpr std::uint32_t SIGN_LABEL = 1U << 10;
}  // namespace word

// Shape and position classes (TokFeat::traits).
namespace trait {
// A word with a capital: capitalised, in capitals (two letters or more) or
// mixed, not starting with a digit.
inline constexpr std::uint16_t CAP = 1U << 0;
// The first token of the text or of a line.
inline constexpr std::uint16_t LINE_START = 1U << 1;
// A word or number whose first character is 0-9.
inline constexpr std::uint16_t DIGIT_FIRST = 1U << 2;
// In a block of English text (see name_words.h, english_tokens).
inline constexpr std::uint16_t ENGLISH = 1U << 3;
}  // namespace trait

struct TokFeat {
  // The folded form: Scan::folds[fold_at, +fold_len) (ASCII tokens, at
  // their offset in the text) or, with own_fold, Scan::wide_folds[...].
  std::size_t fold_at = 0;
  std::uint32_t fold_len = 0;
  std::uint32_t words = 0;   // word:: bits
  std::uint16_t traits = 0;  // trait:: bits
  bool own_fold = false;
};

// The word:: bits of a folded word's hash (hash_word), 0 for most words.
std::uint32_t word_bits(std::uint64_t hash);

// Sets trait::ENGLISH over s.feats (word bits and the WORD class set).
void mark_english(Scan& s);

}  // namespace deid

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
#include <utility>
#include <vector>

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
// A greeting that closes a message ("groeten", "mvg", "regards").
inline constexpr std::uint32_t GREETING_CLOSE = 1U << 10;
// A greeting that opens a message ("hoi", "beste", "dear", "goedemorgen").
inline constexpr std::uint32_t GREETING_OPEN = 1U << 11;
// The start of a web address: "http", "https", "www", "ftp".
inline constexpr std::uint32_t URL_SCHEME = 1U << 12;
// A word after which staff initials are the writer or the one who acted:
// closing greetings ("gr.", "groet") and labels of authorship
// ("Gevalideerd:", "Akkoord:", "Verslag:", "Uitgevoerd door:").
inline constexpr std::uint32_t SIGN_LABEL = 1U << 13;
// A compass point or part of a town that names a site or district after a
// name ("OLVG-West", "Buurtzorg Gorinchem-West", "GGZ-team Oost").
inline constexpr std::uint32_t COMPASS = 1U << 14;
// A role written as its abbreviation in capitals before a name in lists of
// participants and handovers ("HA Dekker", "SO Molenaar", "VS de Bruin");
// only in capitals, as "ha", "so" and "vs" are ordinary words.
inline constexpr std::uint32_t ROLE_ABBREV = 1U << 15;
// A word of estimate before an age: "ca", "ruim", "bijna", "ongeveer".
inline constexpr std::uint32_t AGE_ESTIMATE = 1U << 24;
// A conjunction that opens a clause with its verb last, where a number
// before "is" or "werd" is the subject's age: "toen", "als", "zodra", "dat".
inline constexpr std::uint32_t CLAUSE_OPENER = 1U << 25;
// The numbers one to nineteen in words.
inline constexpr std::uint32_t SMALL_NUMBER = 1U << 26;
// The ordinals second to nineteenth in words ("twaalfde"), as ages are
// written after a possessive ("sinds zijn twaalfde").
inline constexpr std::uint32_t SMALL_ORDINAL = 1U << 27;
// A noun that owns the number after it: a room, bed, group, week or page
// ("kamer 5", "groep 7"), so that the number is no age.
inline constexpr std::uint32_t NUMBER_OWNER = 1U << 28;
// A label that numbers a batch, kit, article, version or device, not a
// person's record: "lot", "charge", "serienr", "ZI".
inline constexpr std::uint32_t BATCH_LABEL = 1U << 29;
// A title or rank that opens the name of a street after a person
// ("Burgemeester Jansenlaan", "Dr. Schaepmanstraat", "Prins Bernhardweg").
inline constexpr std::uint32_t STREET_PREFIX = 1U << 30;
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
  // The folded form: Scan::text[fold_at, +fold_len) for a token that folds
  // to itself (ASCII without capitals, protected runs) or, with own_fold,
  // Scan::folds[fold_at, +fold_len).
  std::size_t fold_at = 0;
  std::uint32_t fold_len = 0;
  std::uint32_t words = 0;   // word:: bits
  std::uint16_t traits = 0;  // trait:: bits
  bool own_fold = false;
};

// The word:: bits of a folded word's hash (hash_word), 0 for most words.
std::uint32_t word_bits(std::uint64_t hash);

// trait::ENGLISH: a block between blank lines with at least three English
// function words and more of them than Dutch ones is English; so is every
// block of a text that is English as a whole. Scan::prepare hands over each
// word token in its pass and calls finish() at the end.
class EnglishBlocks {
 public:
  // Word token i, in text order: `blank_before` when a blank line stands
  // before it; `counted` when it is short and not in capitals.
  void add_word(std::size_t i, bool blank_before, bool counted, std::uint32_t words) {
    if (blank_before) close(i);
    if (!counted || !(words & (word::EN_FUNCTION | word::NL_FUNCTION))) return;
    if (words & word::NL_FUNCTION) {
      ++dutch_;
    } else {
      ++english_;
    }
  }
  // Sets trait::ENGLISH over s.feats.
  void finish(Scan& s);

 private:
  void close(std::size_t end);
  std::size_t english_ = 0, dutch_ = 0, all_english_ = 0, all_dutch_ = 0, block_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> blocks_;  // [start, end) of English blocks
};

}  // namespace deid

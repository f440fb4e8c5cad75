/*
 * Splits UTF-32 text into token records in one left-to-right pass, carrying the whitespace,
 * line-break and sentence state of the gap before each token onto that token. Runs of ASCII
 * letters and digits go through ascii_word, which counts case and hashes the lower-cased form in
 * the same loop. A word that meets a letter or digit above U+007F is rescanned by the general
 * path, which classifies it with classify_word and hashes its folded form. DefaultTokenizer then
 * copies each record's text into the library's Token.
 */
#include "deid/tokenizer.h"

#include <string>

#include "deid/fold.h"
#include "text/unicode.h"

namespace deid {

namespace {

bool is_alnum_fast(char32_t c) {
  if (c < 0x80) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  }
  return text::is_alnum(c);
}
// NUL separates words like a space: some exports put it between the parts
// of a name ("Jan\0de\0Vries").
bool is_space_fast(char32_t c) {
  // Tab through carriage return, NUL and the separators 0x1C-0x1F all count as space.
  if (c < 0x80) return c == U' ' || c == 0 || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  return text::is_whitespace(c);
}
bool is_newline(char32_t c) {
  // Of the separators, 0x1C-0x1E also break a line, while 0x1F only separates words.
  return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
         c == 0x2029 || (c >= 0x1C && c <= 0x1E);
}
bool is_upper_fast(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z';
  return text::is_upper(c);
}
bool is_lower_fast(char32_t c) {
  if (c < 0x80) return c >= U'a' && c <= U'z';
  return text::is_lower(c);
}
bool is_digit_fast(char32_t c) {
  if (c < 0x80) return c >= U'0' && c <= U'9';
  return text::is_decimal_digit(c);
}

void classify_word(std::u32string_view w, Tok& t) {
  std::size_t upper = 0;
  std::size_t lower = 0;
  std::size_t digits = 0;
  for (char32_t c : w) {
    if (is_digit_fast(c)) {
      ++digits;
    } else if (is_upper_fast(c)) {
      ++upper;
    } else if (is_lower_fast(c)) {
      ++lower;
    }
  }
  if (digits == w.size()) {
    t.kind = TokenKind::Number;
    t.shape = Shape::None;
    return;
  }
  t.kind = TokenKind::Word;
  if (upper == 0) {
    t.shape = Shape::Lower;
  } else if (lower == 0) {
    // A lone capital ("J") counts as Capitalized; two or more capitals and no lower letters ("AB")
    // count as Upper.
    t.shape = (upper == 1 && w.size() == 1) ? Shape::Capitalized : Shape::Upper;
  } else if (is_upper_fast(w.front()) && upper == 1) {
    t.shape = Shape::Capitalized;
  } else {
    t.shape = is_upper_fast(w.front()) ? Shape::Capitalized : Shape::Mixed;
  }
}

}  // namespace

namespace {

constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

// Reads the ASCII word that starts at `i`: its end, shape and the hash of
// its folded (lower-case) form, in one pass. False when the word contains a
// character above U+007F, which the general path handles.
bool ascii_word(std::u32string_view text, std::size_t i, Tok& t) {
  const std::size_t n = text.size();
  std::uint64_t h = HASH_SEED;
  std::size_t upper = 0;
  std::size_t lower = 0;
  std::size_t digits = 0;
  std::size_t k = i;
  for (; k < n; ++k) {
    char32_t c = text[k];
    if (c >= 0x80) {
      // A non-ASCII letter or digit belongs to this word, so the fast result would cut it short:
      // the caller rescans it from the same start. Any other non-ASCII character ends the word.
      if (is_alnum_fast(c)) return false;
      break;
    }
    if (c >= U'a' && c <= U'z') {
      ++lower;
    } else if (c >= U'A' && c <= U'Z') {
      ++upper;
      // Lower-cases the capital before hashing, so "Jan" and "jan" get the same hash.
      c += 32;
    } else if (c >= U'0' && c <= U'9') {
      ++digits;
    } else {
      break;
    }
    h = (h ^ static_cast<std::uint64_t>(c)) * FNV_PRIME;
  }
  const std::size_t size = k - i;
  t.end = k;
  // The punctuation branch of scan_tokens_into closes its hash with the same step.
  t.hash = (h ^ 0x1FULL) * FNV_PRIME;
  if (digits == size) {
    t.kind = TokenKind::Number;
    t.shape = Shape::None;
    return true;
  }
  t.kind = TokenKind::Word;
  const bool first_upper = text[i] >= U'A' && text[i] <= U'Z';
  if (upper == 0) {
    t.shape = Shape::Lower;
  } else if (lower == 0) {
    t.shape = (upper == 1 && size == 1) ? Shape::Capitalized : Shape::Upper;
  } else {
    t.shape = first_upper ? Shape::Capitalized : Shape::Mixed;
  }
  return true;
}

}  // namespace

std::vector<Tok> scan_tokens(std::u32string_view text) {
  std::vector<Tok> out;
  scan_tokens_into(text, out);
  return out;
}

void scan_tokens_into(std::u32string_view text, std::vector<Tok>& out) {
  out.clear();
  // Guesses about one token per four code points: 100 code points reserve 29 records.
  out.reserve(text.size() / 4 + 4);
  std::u32string folded;  // scratch for words outside ASCII
  bool space = false;
  bool newline = false;
  // Starts true so that the first token of the text is a sentence start.
  bool sentence = true;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    char32_t c = text[i];
    if (c == U' ') {  // the common case first
      space = true;
      ++i;
      continue;
    }
    if (is_space_fast(c)) {
      space = true;
      if (is_newline(c)) {
        newline = true;
        sentence = true;
      }
      ++i;
      continue;
    }
    Tok t;
    t.start = i;
    // On false, ascii_word has left t.end, kind and hash unset, and the general branch below fills
    // them.
    if (c < 0x80 && is_alnum_fast(c) && ascii_word(text, i, t)) {
      i = t.end;
      t.ascii = true;
    } else if (is_alnum_fast(c)) {
      while (i < n && is_alnum_fast(text[i])) ++i;
      t.end = i;
      std::u32string_view w = text.substr(t.start, t.end - t.start);
      classify_word(w, t);
      fold_word_into(w, folded);
      t.hash = hash_word(folded);
    } else if (is_protected_char(c)) {
      while (i < n && is_protected_char(text[i])) ++i;
      t.end = i;
      t.kind = TokenKind::Protected;
    } else {
      ++i;
      t.end = i;
      t.kind = TokenKind::Punct;
      if (c < 0x80) {
        t.ascii = true;
        // ASCII punctuation folds to itself.
        t.hash = ((HASH_SEED ^ static_cast<std::uint64_t>(c)) * FNV_PRIME ^ 0x1FULL) * FNV_PRIME;
      } else {
        fold_word_into(text.substr(t.start, 1), folded);
        t.hash = hash_word(folded);
      }
    }
    t.space_before = space;
    t.newline_before = newline;
    t.sentence_start = sentence;
    // The gap state belongs only to the token right after the gap.
    space = newline = false;
    sentence = t.kind == TokenKind::Punct &&
               (c == U'.' || c == U'!' || c == U'?' || c == U':' || c == U'\u2022' || c == U'*');
    // A period after a word of one or two characters that is not lower case ("J.", "Dr.") keeps
    // the next token from starting a sentence; "is." still ends one.
    if (sentence && c == U'.' && !out.empty() && out.back().kind == TokenKind::Word &&
        out.back().size() <= 2 && out.back().shape != Shape::Lower) {
      sentence = false;  // an initial ("J.") does not end a sentence
    }
    out.push_back(t);
  }
}

std::vector<Token> DefaultTokenizer::tokenize(std::u32string_view text) const {
  std::vector<Tok> toks = scan_tokens(text);
  std::vector<Token> out;
  out.reserve(toks.size());
  for (const Tok& t : toks) {
    // Each Token owns a copy of its text, so it outlives the input view.
    out.push_back(Token{std::u32string(text.substr(t.start, t.end - t.start)), t.start, t.end});
  }
  return out;
}

}  // namespace deid

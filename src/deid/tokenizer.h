// Splitting text into tokens: the "default" tokenizer and the richer token
// records the detectors work on.
//
// A token is a maximal run of letters and digits (a word or number), a
// maximal run of private-use characters U+E000..U+E0FF (a protected run), or
// any other single non-whitespace character (punctuation). Whitespace, and
// NUL (which some exports put between words), separates tokens and is never
// part of one. Offsets are code points; end is exclusive. Pure functions;
// any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "deid/flags.h"
#include "deid/library.h"

namespace deid {

enum class TokenKind : std::uint8_t { Word, Number, Punct, Protected };
enum class Shape : std::uint8_t { Lower, Capitalized, Upper, Mixed, None };

// A token with what the detectors need to know about it.
struct Tok {
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint64_t hash = 0;  // hash_word of the folded text (words and numbers)
  Flags flags = 0;         // lookup flags of the single word (filled by the caller)
  TokenKind kind = TokenKind::Punct;
  Shape shape = Shape::None;
  bool space_before : 1 = false;    // whitespace between this token and the previous one
  bool newline_before : 1 = false;  // a line break in that whitespace
  bool sentence_start : 1 = false;  // first token of the text, a line, or after . ! ? :
  bool ascii : 1 = false;           // every character below U+0080
  [[nodiscard]] std::size_t size() const { return end - start; }
  [[nodiscard]] bool is_word() const { return kind == TokenKind::Word; }
  [[nodiscard]] bool is_alnum() const {
    return kind == TokenKind::Word || kind == TokenKind::Number;
  }
};

// The detectors stream through the token records many times: keep them
// to half a cache line.
static_assert(sizeof(Tok) == 32);

inline bool is_protected_char(char32_t c) { return c >= 0xE000 && c <= 0xE0FF; }

// Splits `text` into tokens with kind, shape, spacing and hash (flags 0).
std::vector<Tok> scan_tokens(std::u32string_view text);
// scan_tokens into `out` (cleared first), reusing its memory.
void scan_tokens_into(std::u32string_view text, std::vector<Tok>& out);

// The "default" tokenizer of the library contract.
class DefaultTokenizer final : public Tokenizer {
 public:
  [[nodiscard]] std::vector<Token> tokenize(std::u32string_view text) const override;
};

}  // namespace deid

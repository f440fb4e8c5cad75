#include "deid/fold.h"

#include "text/unicode.h"

namespace deid {

namespace {
char32_t map_apostrophe(char32_t c) {
  return (c == U'\u2019' || c == U'\u2018' || c == U'`' || c == U'\u00B4') ? U'\'' : c;
}
}  // namespace

void fold_word_into(std::u32string_view word, std::u32string& out) {
  out.clear();
  bool ascii = true;
  for (char32_t c : word) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    out.reserve(word.size());
    for (char32_t c : word) out.push_back((c >= U'A' && c <= U'Z') ? c + 32 : c);
    return;
  }
  // Latin-1 letters (é, Ë, ï ...) fold by themselves: capitals U+00C0..U+00DE
  // (not ×) to the small letter 0x20 above. ß and µ fold to other
  // characters, so they and everything above U+00FF take the full path.
  bool latin1 = true;
  for (char32_t c : word) {
    if (c > 0xFF || c == 0xDF || c == 0xB5) {
      latin1 = false;
      break;
    }
  }
  if (latin1) {
    out.reserve(word.size());
    for (char32_t c : word) {
      if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 32;
      out.push_back(map_apostrophe(c));
    }
    return;
  }
  out = text::casefold(word);
  for (char32_t& c : out) c = map_apostrophe(c);
}

std::u32string fold_word(std::u32string_view word) {
  std::u32string out;
  fold_word_into(word, out);
  return out;
}

std::uint64_t checksum_words(std::span<const std::uint64_t> words) {
  std::uint64_t h = HASH_SEED;
  for (std::uint64_t w : words) h = (h ^ w) * 0x100000001b3ULL;
  return h;
}

}  // namespace deid

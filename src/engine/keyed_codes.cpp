/*
 * Builds bracketed codes from a tag in upper case and either a number ("[TAG-12]") or six hex
 * digits. KeyedCodeNaming takes the digits from an HMAC-SHA-256 over the tag and the normalised
 * text under its key. It remembers which normalised text owns each code, so a repeated text gets
 * its code again, and a colliding text is salted until it gets a free code.
 */
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/code_naming.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace engine {
namespace {

constexpr std::size_t CODE_HEX_DIGITS = 6;

// Only the first three digest bytes are used, written high nibble first in lower case. For
// example, the bytes 0x0a 0xb3 0x4f give "0ab34f".
std::u32string hex_code(std::u32string_view tag, std::string_view message, std::string_view key) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(),
           &length) == nullptr) {
    throw std::runtime_error("HMAC-SHA-256 is niet beschikbaar.");
  }
  static constexpr char32_t HEX[] = U"0123456789abcdef";
  std::u32string code = U"[" + text::to_upper(tag) + U"-";
  for (std::size_t i = 0; i < CODE_HEX_DIGITS; ++i) {
    const unsigned byte = digest[i / 2];
    code += HEX[(i % 2 == 0 ? byte >> 4U : byte) & 0xFU];
  }
  code += U']';
  return code;
}

}  // namespace

std::u32string numbered_code(std::u32string_view tag, std::size_t number) {
  return U"[" + text::to_upper(tag) + U"-" + text::utf8_to_u32(std::to_string(number)) + U"]";
}

KeyedCodeNaming::KeyedCodeNaming(std::string key) : key_(std::move(key)) {
  if (key_.size() < 16) throw std::invalid_argument("code key shorter than 16 bytes");
}

// Case-folds the text, drops leading and trailing whitespace, and turns each inner run of
// whitespace into one space. For example, "  Jan\t DE  Vries " becomes "jan de vries".
std::u32string KeyedCodeNaming::normalise(std::u32string_view text) {
  std::u32string out;
  bool space = false;
  for (char32_t c : text::casefold(text)) {
    if (text::is_whitespace(c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += U' ';
    space = false;
    out += c;
  }
  return out;
}

std::u32string KeyedCodeNaming::name(std::u32string_view tag, std::u32string_view text,
                                     std::size_t /*number*/) {
  const std::u32string normal = normalise(text);
  std::string message = text::u32_to_utf8(tag);
  message += '\0';
  message += text::u32_to_utf8(normal);
  // Attempt 0 hashes the plain message. Attempt n appends a NUL and n. The loop ends at the first
  // code that is unowned or already owned by this same normalised text.
  for (std::size_t attempt = 0;; ++attempt) {
    std::string salted = message;
    if (attempt > 0) {
      salted += '\0';
      salted += std::to_string(attempt);
    }
    std::u32string code = hex_code(tag, salted, key_);
    const auto [it, fresh] = owners_.try_emplace(code, normal);
    if (fresh || it->second == normal) return code;
  }
}

}  // namespace engine

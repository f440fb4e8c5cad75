// Protection tokens: whitelisted text and list pseudonyms hidden behind
// private-use characters while the detectors run, then put back.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/extra_lists.h"

namespace engine {
namespace {

constexpr char32_t TOKEN_BASE = 0xE000;
constexpr char32_t TOKEN_LAST = 0xE0FF;
constexpr std::size_t TOKEN_LENGTH = 16;

bool is_token_char(char32_t c) { return c >= TOKEN_BASE && c <= TOKEN_LAST; }

// The 16 bytes of a random version-4 UUID (RFC 4122), one character each.
std::u32string draw_token(std::random_device& random) {
  std::array<std::uint8_t, TOKEN_LENGTH> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const std::uint32_t word = random();
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::u32string token(TOKEN_LENGTH, U'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) token[i] = TOKEN_BASE + bytes[i];
  return token;
}

}  // namespace

std::pair<std::u32string, ProtectionMap> protect_whitelist_terms(std::u32string_view text,
                                                                 const TermMatcher* pattern) {
  std::pair<std::u32string, ProtectionMap> result;
  protect_whitelist_terms_into(text, pattern, result.first, result.second);
  return result;
}

void protect_whitelist_terms_into(std::u32string_view text, const TermMatcher* pattern,
                                  std::u32string& out, ProtectionMap& map) {
  out.clear();
  map.clear();
  if (pattern == nullptr) {
    out.append(text);
    return;
  }
  // A token can only occur in a text that holds characters of its range.
  bool text_has_token_chars = false;
  for (const char32_t c : text) {
    if (is_token_char(c)) {
      text_has_token_chars = true;
      break;
    }
  }
  std::random_device random;
  std::unordered_set<std::u32string> made;
  out.reserve(text.size());
  std::size_t copied = 0;
  for_each_match(*pattern, text, [&](const text::Match& m) {
    std::u32string token = draw_token(random);
    while (made.count(token) != 0 ||
           (text_has_token_chars && text.find(token) != std::u32string_view::npos)) {
      token = draw_token(random);
    }
    out.append(text.substr(copied, m.start - copied));
    out.append(token);
    copied = m.end;
    made.insert(token);
    map.emplace_back(std::move(token), std::u32string(text.substr(m.start, m.end - m.start)));
    return true;
  });
  out.append(text.substr(copied));
}

// One pass from left to right. Tokens never occur in the text they were made
// for, nor in each other, so this equals replacing the tokens one by one in
// the order they were made.
std::u32string restore_whitelist_terms(std::u32string_view text, const ProtectionMap& map) {
  if (map.empty()) return std::u32string(text);
  std::u32string out;
  out.reserve(text.size());
  TokenRestorer(map).append(out, text);
  return out;
}

TokenRestorer::TokenRestorer(const ProtectionMap& map) {
  hidden_.reserve(map.size());
  for (const auto& [token, original] : map) hidden_.emplace(token, original);
}

void TokenRestorer::append(std::u32string& out, std::u32string_view piece) const {
  if (hidden_.empty()) {
    out.append(piece);
    return;
  }
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i + TOKEN_LENGTH <= piece.size()) {
    if (!is_token_char(piece[i])) {
      ++i;
      continue;
    }
    const auto found = hidden_.find(piece.substr(i, TOKEN_LENGTH));
    if (found == hidden_.end()) {
      ++i;
      continue;
    }
    out.append(piece.substr(copied, i - copied));
    out.append(found->second);
    i += TOKEN_LENGTH;
    copied = i;
  }
  out.append(piece.substr(copied));
}

}  // namespace engine

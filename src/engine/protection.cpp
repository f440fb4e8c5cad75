// Protection tokens: whitelisted text and list pseudonyms hidden behind
// private-use characters while the detectors run, then put back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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

namespace detail {

// Searching the whole text for every new token instead cost time in
// proportion to the number of hidden terms times the length of the chunk.
TokenStretches::TokenStretches(std::u32string_view text) {
  std::size_t run = 0;  // token characters up to and including i
  for (std::size_t i = 0; i < text.size(); ++i) {
    run = is_token_char(text[i]) ? run + 1 : 0;
    if (run >= TOKEN_LENGTH) stretches_.push_back(pack(text.substr(i + 1 - TOKEN_LENGTH)));
  }
  std::sort(stretches_.begin(), stretches_.end());
}

bool TokenStretches::contains(std::u32string_view token) const {
  if (stretches_.empty() || token.size() != TOKEN_LENGTH ||
      !std::all_of(token.begin(), token.end(), is_token_char))
    return false;
  return std::binary_search(stretches_.begin(), stretches_.end(), pack(token));
}

TokenStretches::Packed TokenStretches::pack(std::u32string_view s) {
  Packed p{0, 0};
  for (std::size_t k = 0; k < 8; ++k) {
    p.first = (p.first << 8) | (s[k] - TOKEN_BASE);
    p.second = (p.second << 8) | (s[k + 8] - TOKEN_BASE);
  }
  return p;
}

}  // namespace detail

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
  const detail::TokenStretches in_text(text);
  std::random_device random;
  std::unordered_set<std::u32string> made;
  out.reserve(text.size());
  std::size_t copied = 0;
  for_each_match(*pattern, text, [&](const text::Match& m) {
    std::u32string token = draw_token(random);
    while (made.count(token) != 0 || in_text.contains(token)) {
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

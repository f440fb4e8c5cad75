// Protection tokens: whitelisted text and list pseudonyms hidden behind
// private-use characters while the detectors run, then put back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/extra_lists.h"

namespace engine {
namespace {

constexpr char32_t TOKEN_BASE = 0xE000;
constexpr char32_t TOKEN_LAST = 0xE0FF;
constexpr std::size_t TOKEN_LENGTH = 16;

bool is_token_char(char32_t c) { return c >= TOKEN_BASE && c <= TOKEN_LAST; }

// The source of fresh tokens for one call: a splitmix64 sequence seeded
// from std::random_device when the first token is needed. Asking the
// device for every token cost more than hiding the term itself.
class TokenSource {
 public:
  // The 16 bytes of a random version-4 UUID (RFC 4122), packed as a token.
  detail::PackedToken draw() {
    if (!seeded_) {
      std::random_device random;
      state_ = (std::uint64_t{random()} << 32) ^ random();
      seeded_ = true;
    }
    std::uint64_t high = next();
    std::uint64_t low = next();
    // Byte 6 (the version) and byte 8 (the variant), counted from the front.
    high = (high & ~(std::uint64_t{0xF0} << 8)) | (std::uint64_t{0x40} << 8);
    low = (low & ~(std::uint64_t{0xC0} << 56)) | (std::uint64_t{0x80} << 56);
    return {high, low};
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::uint64_t state_ = 0;
  bool seeded_ = false;
};

void append_token(std::u32string& out, detail::PackedToken token) {
  for (int k = 7; k >= 0; --k) out.push_back(TOKEN_BASE + ((token.first >> (8 * k)) & 0xFF));
  for (int k = 7; k >= 0; --k) out.push_back(TOKEN_BASE + ((token.second >> (8 * k)) & 0xFF));
}

// The tokens made in one call, in an open-addressing table ({0, 0} marks a
// free slot; no token packs to it, its version byte is never 0).
class MadeTokens {
 public:
  // Adds `token`; false when it was there already.
  bool insert(detail::PackedToken token) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(token) & mask;; i = (i + 1) & mask) {
      if (slots_[i] == token) return false;
      if (slots_[i] == detail::PackedToken{0, 0}) {
        slots_[i] = token;
        ++used_;
        return true;
      }
    }
  }

 private:
  static std::size_t home(detail::PackedToken token) {
    return static_cast<std::size_t>((token.first ^ (token.second * 0x9E3779B97F4A7C15ULL)) >> 7);
  }
  void grow() {
    std::vector<detail::PackedToken> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    used_ = 0;
    for (const auto& token : old) {
      if (token != detail::PackedToken{0, 0}) insert(token);
    }
  }
  std::vector<detail::PackedToken> slots_;
  std::size_t used_ = 0;
};

// Whether any character of `text` lies in the token range. Branch-free in
// blocks, since most texts hold none and the whole chunk is read.
bool any_token_char(std::u32string_view text) {
  constexpr std::size_t BLOCK = 64;
  std::size_t i = 0;
  for (; i + BLOCK <= text.size(); i += BLOCK) {
    unsigned found = 0;
    for (std::size_t k = 0; k < BLOCK; ++k) found |= is_token_char(text[i + k]) ? 1U : 0U;
    if (found != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (is_token_char(text[i])) return true;
  }
  return false;
}

}  // namespace

void ProtectionMap::add(std::u32string_view token, std::u32string_view hidden) {
  entries_.push_back({text_.size(), token.size(), hidden.size()});
  text_.append(token);
  text_.append(hidden);
}

namespace detail {

bool is_token_form(std::u32string_view s) {
  return s.size() == TOKEN_LENGTH && std::all_of(s.begin(), s.end(), is_token_char);
}

PackedToken pack_token(std::u32string_view s) {
  PackedToken p{0, 0};
  for (std::size_t k = 0; k < 8; ++k) {
    p.first = (p.first << 8) | (s[k] - TOKEN_BASE);
    p.second = (p.second << 8) | (s[k + 8] - TOKEN_BASE);
  }
  return p;
}

// Searching the whole text for every new token instead cost time in
// proportion to the number of hidden terms times the length of the chunk.
TokenStretches::TokenStretches(std::u32string_view text) {
  if (!any_token_char(text)) return;
  std::size_t run = 0;  // token characters up to and including i
  for (std::size_t i = 0; i < text.size(); ++i) {
    run = is_token_char(text[i]) ? run + 1 : 0;
    if (run >= TOKEN_LENGTH) stretches_.push_back(pack_token(text.substr(i + 1 - TOKEN_LENGTH)));
  }
  std::sort(stretches_.begin(), stretches_.end());
}

bool TokenStretches::contains(std::u32string_view token) const {
  if (stretches_.empty() || !is_token_form(token)) return false;
  return std::binary_search(stretches_.begin(), stretches_.end(), pack_token(token));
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
  TokenSource source;
  MadeTokens made;
  out.reserve(text.size());
  std::size_t copied = 0;
  for_each_match(*pattern, text, [&](const text::Match& m) {
    out.append(text.substr(copied, m.start - copied));
    const std::size_t at = out.size();
    while (true) {
      const detail::PackedToken token = source.draw();
      append_token(out, token);
      if (!in_text.contains(std::u32string_view(out).substr(at)) && made.insert(token)) break;
      out.resize(at);
    }
    copied = m.end;
    map.add(std::u32string_view(out).substr(at), text.substr(m.start, m.end - m.start));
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

TokenRestorer::TokenRestorer(const ProtectionMap& map) : map_(&map) {
  tokens_.reserve(map.size());
  for (std::size_t i = 0; i < map.size(); ++i) {
    // Only a token of the right form can stand in a text; any other entry
    // is never found there.
    const std::u32string_view token = map[i].first;
    if (detail::is_token_form(token)) tokens_.emplace_back(detail::pack_token(token), i);
  }
  std::sort(tokens_.begin(), tokens_.end());
}

void TokenRestorer::append(std::u32string& out, std::u32string_view piece) const {
  if (tokens_.empty()) {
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
    const std::u32string_view candidate = piece.substr(i, TOKEN_LENGTH);
    if (!detail::is_token_form(candidate)) {
      ++i;
      continue;
    }
    const detail::PackedToken packed = detail::pack_token(candidate);
    const auto found = std::lower_bound(
        tokens_.begin(), tokens_.end(), packed,
        [](const auto& entry, const detail::PackedToken& key) { return entry.first < key; });
    if (found == tokens_.end() || found->first != packed) {
      ++i;
      continue;
    }
    out.append(piece.substr(copied, i - copied));
    out.append((*map_)[found->second].second);
    i += TOKEN_LENGTH;
    copied = i;
  }
  out.append(piece.substr(copied));
}

}  // namespace engine

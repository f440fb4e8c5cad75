#include "engine/list_windows.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/list_terms.h"
#include "engine/term_trie.h"

namespace engine {
namespace {

// Particles followed by whitespace, any number of them.
#define CL_TUSSEN U"(?:(?:van|de|der|den|ter|ten|het|te|op|in|'t|\u2019t)\\s+)*"
#define CL_HYPHEN_CLASS U"[\\-\u2010\u2011\u2013]"

constexpr std::u32string_view CODE_PATTERN = U"\\[[A-Z_]+-\\d+\\]|<[A-Z_]+_\\d{3,}>";
constexpr std::u32string_view NAME_AFTER = U"\\s+" CL_TUSSEN U"(?-i:[A-Z])[\\w'\u2019]+";
constexpr std::u32string_view NAME_BEFORE = U"(?-i:[A-Z])[\\w'\u2019]*\\s+" CL_TUSSEN U"$";
constexpr std::u32string_view HYPHEN_AFTER =
    U"(?:" CL_HYPHEN_CLASS U"(?:(?:de|van|der|den|ter)\\s+)*[A-Z][\\w'\u2019]+)+";
constexpr std::u32string_view HYPHEN_BEFORE = U"(?:[A-Z][\\w'\u2019]+" CL_HYPHEN_CLASS U")+$";

#undef CL_TUSSEN
#undef CL_HYPHEN_CLASS

// A character of "[\w'’]".
bool is_name_char(char32_t c) {
  if (c < 0x80) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           c == U'_' || c == U'\'';
  }
  return c == U'\u2019' || is_regex_word(c);
}

// Whether a whitespace-free token could be one of the particles of the
// pattern. Generous on purpose: a token that is not ASCII and short enough
// counts, so the window can only start too early, never too late.
bool maybe_particle(std::u32string_view token) {
  static constexpr std::array<std::u32string_view, 11> PARTICLES = {
      U"van", U"de", U"der", U"den", U"ter", U"ten", U"het", U"te", U"op", U"in", U"'t"};
  if (token.empty() || token.size() > 3) return false;
  std::array<char32_t, 3> lower{};
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char32_t c = token[i];
    if (c >= 0x80) return true;
    lower[i] = (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
  }
  const std::u32string_view folded(lower.data(), token.size());
  for (const auto p : PARTICLES) {
    if (folded == p) return true;
  }
  return false;
}

// Where an occurrence of the name-before pattern that ends at `start` can
// begin at the earliest: the tokens in front of `start` are walked back over
// particles to the one word that is not a particle; a character outside
// "[\w'’]" and whitespace stops the walk.
std::size_t name_before_window(std::u32string_view text, std::size_t start) {
  std::size_t i = start;
  for (;;) {
    while (i > 0 && is_regex_space(text[i - 1])) --i;
    if (i == 0) return 0;
    const std::size_t token_end = i;
    while (i > 0 && !is_regex_space(text[i - 1])) {
      if (!is_name_char(text[i - 1])) return i;
      --i;
    }
    if (!maybe_particle(text.substr(i, token_end - i))) return i;
  }
}

}  // namespace

bool is_name_hyphen(char32_t c) {
  return c == U'-' || c == U'\u2010' || c == U'\u2011' || c == U'\u2013';
}

void term_key_into(std::u32string_view hit, std::u32string& key) {
  key.clear();
  bool pending_space = false;
  for (const char32_t c : hit) {
    if (c >= 0x80 || (c < 0x20 && (c < 0x09 || c > 0x0D))) {
      key = term_key(hit);
      return;
    }
    if (c == U' ' || c == U'-' || (c >= 0x09 && c <= 0x0D)) {
      pending_space = !key.empty();
      continue;
    }
    if (pending_space) key.push_back(U' ');
    pending_space = false;
    key.push_back(c == U'`' ? U'\'' : (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c);
  }
}

const text::Regex& code_regex() {
  static const text::Regex re(CODE_PATTERN);
  return re;
}
const text::Regex& name_after_regex() {
  static const text::Regex re(NAME_AFTER, text::Regex::Case::Insensitive);
  return re;
}
const text::Regex& name_before_regex() {
  static const text::Regex re(NAME_BEFORE, text::Regex::Case::Insensitive);
  return re;
}
const text::Regex& hyphen_after_regex() {
  static const text::Regex re(HYPHEN_AFTER);
  return re;
}
const text::Regex& hyphen_before_regex() {
  static const text::Regex re(HYPHEN_BEFORE);
  return re;
}

std::optional<text::Match> match_name_after(std::u32string_view text, std::size_t end) {
  // Whitespace, whole particle tokens each followed by whitespace, then a
  // word that begins with an ASCII capital.
  std::size_t i = end;
  if (i >= text.size() || !is_regex_space(text[i])) return std::nullopt;
  for (;;) {
    while (i < text.size() && is_regex_space(text[i])) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] >= U'A' && text[i] <= U'Z') break;
    const std::size_t token_start = i;
    while (i < text.size() && !is_regex_space(text[i])) ++i;
    if (i >= text.size() || !maybe_particle(text.substr(token_start, i - token_start))) {
      return std::nullopt;
    }
  }
  return name_after_regex().match_at(text, end);
}

std::optional<text::Match> match_hyphen_after(std::u32string_view text, std::size_t end) {
  if (end >= text.size() || !is_name_hyphen(text[end])) return std::nullopt;
  return hyphen_after_regex().match_at(text, end);
}

std::optional<text::Match> search_name_before(std::u32string_view text, std::size_t start) {
  start = std::min(start, text.size());
  // Every occurrence ends in whitespace right before `start` and holds an
  // ASCII capital.
  if (start == 0 || !is_regex_space(text[start - 1])) return std::nullopt;
  const std::size_t window = name_before_window(text, start);
  bool capital = false;
  for (std::size_t i = window; i < start && !capital; ++i)
    capital = text[i] >= U'A' && text[i] <= U'Z';
  if (!capital) return std::nullopt;
  return name_before_regex().search(text, window, start);
}

std::optional<text::Match> search_hyphen_before(std::u32string_view text, std::size_t start) {
  start = std::min(start, text.size());
  // An occurrence ends in a hyphen, at `start` or before a final line feed.
  std::size_t end = start;
  if (end > 0 && text[end - 1] == U'\n') --end;
  if (end == 0 || !is_name_hyphen(text[end - 1])) return std::nullopt;
  std::size_t window = end;
  while (window > 0 && (is_name_char(text[window - 1]) || is_name_hyphen(text[window - 1]))) {
    --window;
  }
  return hyphen_before_regex().search(text, window, start);
}

}  // namespace engine

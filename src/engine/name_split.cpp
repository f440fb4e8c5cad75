/*
 * Turns raw person-list lines into canonical Dutch names and merges lists. split_dutch_full_name
 * normalises spacing and hyphens, swaps a «surname, given names» form around its comma, drops
 * leading title words, then walks leftwards from the last token over particles to find where the
 * surname begins. canonical_names applies it line by line, and merge_name_line_lists keeps the
 * first form of each term_key across all lists.
 */
#include "engine/name_split.h"

#include "engine/list_terms.h"
#include "engine/term_trie.h"
#include "text/unicode.h"

namespace engine {
namespace {

template <std::size_t N>
std::set<std::u32string> folded(const std::array<std::u32string_view, N>& words) {
  std::set<std::u32string> out;
  for (std::u32string_view w : words) out.insert(text::casefold(w));
  return out;
}

bool is_hyphen(char32_t c) { return c == U'-' || c == 0x2010 || c == 0x2011 || c == 0x2013; }

// Splits on single U' ' only, so each extra space would give an empty token; the text passed in
// has been through normalize_spaces, which leaves no doubled or edge spaces.
std::vector<std::u32string> split_spaces(std::u32string_view s) {
  std::vector<std::u32string> tokens;
  std::u32string cur;
  for (char32_t c : s) {
    if (c == U' ') {
      tokens.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  tokens.push_back(std::move(cur));
  return tokens;
}

// Tokens [from, to) joined by single spaces; empty when from == to.
std::u32string join_tokens(const std::vector<std::u32string>& tokens, std::size_t from,
                           std::size_t to) {
  std::u32string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out.push_back(U' ');
    out += tokens[i];
  }
  return out;
}

// Looks `words` up by case fold, so «Van» and «VAN» both count as the particle «van».
bool is_tussenvoegsel(std::u32string_view words) {
  return tussenvoegsels_cf().contains(text::casefold(words));
}

}  // namespace

const std::set<std::u32string>& title_words_cf() {
  // Built on first use; a function-local static is initialised once even when several threads call
  // this.
  static const std::set<std::u32string> words = folded(TITLE_WORDS);
  return words;
}

const std::set<std::u32string>& tussenvoegsels_cf() {
  static const std::set<std::u32string> words = folded(TUSSENVOEGSELS);
  return words;
}

namespace detail {

std::u32string normalize_spaces(std::u32string_view s) {
  // Whitespace runs to one space, trimmed; "’" to "'".
  std::u32string spaced;
  bool pending = false;
  // A space is written only before the next non-space character and only after earlier text, which
  // trims both ends.
  for (char32_t c : s) {
    if (is_regex_space(c)) {
      pending = !spaced.empty();
      continue;
    }
    if (pending) spaced.push_back(U' ');
    pending = false;
    spaced.push_back(c == 0x2019 ? U'\'' : c);
  }
  // A hyphen or dash with the spaces around it becomes one "-".
  std::u32string out;
  out.reserve(spaced.size());
  for (std::size_t i = 0; i < spaced.size(); ++i) {
    const char32_t c = spaced[i];
    // Spaces already written before the hyphen are dropped and the spaces after it skipped:
    // «Dalsem – Jansen» becomes «Dalsem-Jansen».
    if (is_hyphen(c)) {
      while (!out.empty() && out.back() == U' ') out.pop_back();
      out.push_back(U'-');
      while (i + 1 < spaced.size() && spaced[i + 1] == U' ') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::u32string maybe_swap_comma_name(std::u32string_view s) {
  // Only the first comma splits; a later comma stays in the right part.
  const std::size_t comma = s.find(U',');
  if (comma == std::u32string_view::npos) return std::u32string(s);
  const std::u32string_view left = text::trim(s.substr(0, comma));
  const std::u32string_view right = text::trim(s.substr(comma + 1));
  if (left.empty() || right.empty()) return std::u32string(s);
  std::u32string out(right);
  out.push_back(U' ');
  out += left;
  return out;
}

std::vector<std::u32string> canonical_names(const std::vector<std::u32string>& lines) {
  std::vector<std::u32string> names;
  for (const std::u32string& line : lines) {
    NameParts parts = split_dutch_full_name(line);
    // Lines that split to nothing, such as blank lines or titles alone, are left out.
    if (!parts.full.empty()) names.push_back(std::move(parts.full));
  }
  return names;
}

std::vector<std::u32string> read_names_file_canonical(
    const std::optional<std::filesystem::path>& path) {
  return canonical_names(read_lines_smart(path));
}

}  // namespace detail

NameParts split_dutch_full_name(std::u32string_view raw) {
  const std::u32string s =
      detail::normalize_spaces(detail::maybe_swap_comma_name(detail::normalize_spaces(raw)));
  if (s.empty()) return {};
  std::vector<std::u32string> tokens = split_spaces(s);
  std::size_t begin = 0;
  while (begin < tokens.size() && title_words_cf().contains(text::casefold(tokens[begin]))) ++begin;
  if (begin == tokens.size()) return {};
  // A single remaining token is both the full name and the first part, with the last part empty.
  if (tokens.size() - begin == 1) return {tokens[begin], tokens[begin], U""};

  // The surname is tokens[surname, end); walk leftwards over tussenvoegsels.
  std::size_t surname = tokens.size() - 1;
  // For «Noor in 't Veld» the walk starts at «Veld». «'t» is a particle alone, so surname moves to
  // it. «in» is not, but «in 't» is, so surname moves to «in». «Noor» stops the walk, giving first
  // «Noor» and last «in 't Veld».
  while (surname > begin) {
    const std::size_t i = surname - 1;
    if (is_tussenvoegsel(tokens[i]) || is_tussenvoegsel(tokens[i] + U" " + tokens[surname])) {
      surname = i;
    } else if (i > begin && is_tussenvoegsel(tokens[i - 1] + U" " + tokens[i])) {
      surname = i - 1;
    } else {
      break;
    }
  }
  NameParts parts;
  // When the walk reaches `begin`, first is empty and normalize_spaces trims the full name's
  // leading space: «van Dalsem» gives full «van Dalsem» and an empty first part.
  parts.first = join_tokens(tokens, begin, surname);
  parts.last = join_tokens(tokens, surname, tokens.size());
  parts.full = detail::normalize_spaces(parts.first + U" " + parts.last);
  return parts;
}

std::vector<std::u32string> merge_name_lists(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::vector<std::u32string>> lists;
  for (const std::filesystem::path& p : paths)
    if (!p.empty()) lists.push_back(read_lines_smart(p));
  return merge_name_line_lists(lists);
}

std::vector<std::u32string> merge_name_line_lists(
    const std::vector<std::vector<std::u32string>>& lists, const StopCheck& stop) {
  std::vector<std::u32string> merged;
  // Term keys seen so far. A name whose key is already here is dropped, so the first written form
  // across all lists, in list order, is kept.
  std::set<std::u32string> seen;
  StopPoll poll(stop);
  for (const auto& lines : lists) {
    for (std::u32string& name : detail::canonical_names(lines)) {
      poll.tick();
      if (seen.insert(term_key(name)).second) merged.push_back(std::move(name));
    }
  }
  return merged;
}

}  // namespace engine

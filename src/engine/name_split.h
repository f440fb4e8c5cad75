// Dutch full names: splitting one list line («Dalsem, Noor van»,
// «mevr. Noor van Dalsem») into canonical name, given names and surname with
// its tussenvoegsels, and merging person lists without duplicates.
//
// Pure functions over constant word sets; any thread may call them. Only the
// file readers throw, and only what read_lines_smart throws.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/list_terms.h"

namespace engine {

// Title words, each one token («de heer» in two words is no title).
inline constexpr std::array<std::u32string_view, 17> TITLE_WORDS = {
    U"dr.", U"ir.", U"mr.", U"mw.", U"dhr.", U"ing.", U"mevr.", U"prof.", U"dr",
    U"ir",  U"mr",  U"mw",  U"dhr", U"ing",  U"mevr", U"prof",  U"deheer"};
// Dutch name particles; five of them have two words.
inline constexpr std::array<std::u32string_view, 20> TUSSENVOEGSELS = {
    U"\u2019t", U"'t",  U"in 't", U"van de", U"van den", U"van der", U"van het",
    U"de",      U"op",  U"aan",   U"bij",    U"den",     U"der",     U"ten",
    U"ter",     U"uit", U"van",   U"over",   U"voor",    U"onder"};

// The same sets after full case folding; compare case folds against them.
const std::set<std::u32string>& title_words_cf();
const std::set<std::u32string>& tussenvoegsels_cf();

// The result of splitting: canonical full name, first part, last part. The
// canonical name is empty only when all three are.
struct NameParts {
  std::u32string full;
  std::u32string first;
  std::u32string last;
  friend bool operator==(const NameParts&, const NameParts&) = default;
};

// Splits one raw full name (see the file comment); letters keep their case.
NameParts split_dutch_full_name(std::u32string_view raw);

// The canonical names of all person lists in order, the first written form
// of each term key winning. Empty paths are skipped; missing files are empty.
std::vector<std::u32string> merge_name_lists(const std::vector<std::filesystem::path>& paths);
// The same over lists already read (one vector of cleaned lines per file).
// `stop` is asked every few thousand names (ListBuildCancelled).
std::vector<std::u32string> merge_name_line_lists(
    const std::vector<std::vector<std::u32string>>& lists, const StopCheck& stop = {});

namespace detail {
// "’" -> "'", whitespace runs -> one space, trimmed, hyphens and dashes with
// the whitespace around them -> "-".
std::u32string normalize_spaces(std::u32string_view s);
// «Brakel, Lotte» -> «Lotte Brakel»; unchanged when a side is empty.
std::u32string maybe_swap_comma_name(std::u32string_view s);
// The non-empty canonical names of one list file, in file order.
// The full-name form of each line that has one (split_dutch_full_name).
std::vector<std::u32string> canonical_names(const std::vector<std::u32string>& lines);
std::vector<std::u32string> read_names_file_canonical(
    const std::optional<std::filesystem::path>& path);
}  // namespace detail

}  // namespace engine

// The user's extra lists (patients, employees, locations) and the whitelist:
// the normalised list configuration, the list patterns, the listed terms the
// whitelist must not shield, and protection tokens that hide whitelisted text
// and list pseudonyms from the detectors.
//
// A missing list file counts as an empty list; a list or whitelist file that
// exists but cannot be read or decoded throws what io::read_text_smart
// throws (io::FileSystemError, text::DecodeError), and so does a whitelist
// path where nothing exists. Built patterns are immutable and may be shared.
// A protection map lives for one chunk and one kind of protection; tokens
// are drawn from std::random_device and never occur in the text they hide
// things in. Everything here is pure apart from that random source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/list_terms.h"
#include "engine/term_matcher.h"

namespace engine {

class NameAliasPattern;  // alias_pattern.h

// List key (e.g. U"patient", U"locatie") and path, in the caller's order.
using ListPaths = std::vector<std::pair<std::u32string, std::filesystem::path>>;

struct ExtraListsConfig {
  std::vector<std::filesystem::path> person_paths;
  std::optional<std::filesystem::path> location_path;
};

// A list pattern: alias-aware for persons, plain for locations.
using ExtraPattern =
    std::variant<std::shared_ptr<NameAliasPattern>, std::shared_ptr<const TermMatcher>>;
// List type (U"persoon", U"locatie") to pattern, in insertion order.
using ExtraPatterns = std::vector<std::pair<std::u32string, ExtraPattern>>;

// Token to the exact text it hides, in the order the tokens were made. The
// tokens and the texts live one after the other in one buffer, so a chunk
// with many hidden terms costs no allocation per term, and `clear` keeps
// the room for the next chunk. Entries read as (token, hidden text) views
// that stay valid until the map is next changed.
class ProtectionMap {
 public:
  using value_type = std::pair<std::u32string_view, std::u32string_view>;
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ProtectionMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;
    const_iterator() = default;
    const_iterator(const ProtectionMap* map, std::size_t i) : map_(map), i_(i) {}
    value_type operator*() const { return (*map_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const const_iterator& other) const { return i_ == other.i_; }

   private:
    const ProtectionMap* map_ = nullptr;
    std::size_t i_ = 0;
  };

  ProtectionMap() = default;
  ProtectionMap(std::initializer_list<std::pair<std::u32string_view, std::u32string_view>> pairs) {
    for (const auto& [token, hidden] : pairs) add(token, hidden);
  }

  void add(std::u32string_view token, std::u32string_view hidden);
  void clear() {
    text_.clear();
    entries_.clear();
  }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  [[nodiscard]] value_type operator[](std::size_t i) const {
    const Entry& e = entries_[i];
    const std::u32string_view all(text_);
    return {all.substr(e.at, e.token_size), all.substr(e.at + e.token_size, e.hidden_size)};
  }
  [[nodiscard]] const_iterator begin() const { return {this, 0}; }
  [[nodiscard]] const_iterator end() const { return {this, entries_.size()}; }

 private:
  struct Entry {
    std::size_t at = 0;  // the token, then the hidden text, in text_
    std::size_t token_size = 0;
    std::size_t hidden_size = 0;
  };
  std::u32string text_;
  std::vector<Entry> entries_;
};

ExtraListsConfig normalize_extra_lists(const std::optional<std::filesystem::path>& extra_names_path,
                                       const ListPaths& extra_names_paths);
// The cleaned lines of every list of a configuration; each file is read
// once, and both the patterns and the term keys are built from these.
struct ExtraListLines {
  std::vector<std::vector<std::u32string>> persons;  // one per person path
  std::optional<std::vector<std::u32string>> locations;
};
ExtraListLines read_extra_lists(const ExtraListsConfig& config);

ExtraPatterns build_extra_name_patterns(const ExtraListsConfig& config);
// `stop` is asked every few thousand entries (ListBuildCancelled).
ExtraPatterns build_extra_name_patterns(const ExtraListLines& lists, const StopCheck& stop = {});
ExtraPatterns build_extra_patterns(const std::optional<std::filesystem::path>& extra_names_path,
                                   const ListPaths& extra_names_paths);
// Term keys of every entry of every list of the configuration.
std::set<std::u32string> extra_list_terms(const ExtraListsConfig& config);
std::set<std::u32string> extra_list_terms(const ExtraListLines& lists, const StopCheck& stop = {});

// The whitelist pattern, or nullptr when there is no usable term. Terms whose
// key is in `exclude` are left out.
std::shared_ptr<const TermMatcher> build_whitelist_pattern(
    const std::optional<std::filesystem::path>& path, const std::set<std::u32string>* exclude,
    const StopCheck& stop = {});

// Hides every match of `pattern` behind a fresh protection token (16
// characters from U+E000..U+E0FF). A null pattern leaves the text unchanged.
std::pair<std::u32string, ProtectionMap> protect_whitelist_terms(std::u32string_view text,
                                                                 const TermMatcher* pattern);
// The same into `out` and `map` (both cleared first, their capacity kept),
// for a caller that reuses its buffers from chunk to chunk. `text` must not
// lie in `out`.
void protect_whitelist_terms_into(std::u32string_view text, const TermMatcher* pattern,
                                  std::u32string& out, ProtectionMap& map);
namespace detail {

// 16 characters of the token range, one byte each.
using PackedToken = std::pair<std::uint64_t, std::uint64_t>;
// Whether `s` has the form of a token: 16 characters of the token range.
bool is_token_form(std::u32string_view s);
// The packed form of the first 16 characters of `s`, which must have the
// form of a token.
PackedToken pack_token(std::u32string_view s);

// Where a protection token could already stand in a text: every stretch of
// 16 characters of the token range, collected once. A text with hidden
// terms holds one such stretch per term.
class TokenStretches {
 public:
  explicit TokenStretches(std::u32string_view text);
  // Whether `token` occurs in the text.
  [[nodiscard]] bool contains(std::u32string_view token) const;

 private:
  std::vector<PackedToken> stretches_;  // sorted
};

}  // namespace detail

// Puts back the text each token of `map` hides.
std::u32string restore_whitelist_terms(std::u32string_view text, const ProtectionMap& map);

// The same for a text given in pieces, one piece at a time: the pieces put
// back and joined equal the joined text put back when no token crosses from
// one piece into the next (as when the pieces are cut at characters that
// are not token characters). Keeps references into `map`.
class TokenRestorer {
 public:
  explicit TokenRestorer(const ProtectionMap& map);
  // Appends `piece` to `out` with every token of the map put back.
  void append(std::u32string& out, std::u32string_view piece) const;
  [[nodiscard]] bool empty() const { return tokens_.empty(); }

 private:
  // The packed tokens of the map, sorted, each with its entry (the first
  // entry of a token wins).
  std::vector<std::pair<detail::PackedToken, std::size_t>> tokens_;
  const ProtectionMap* map_;
};

}  // namespace engine

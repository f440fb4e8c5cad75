// List files and term keys: reading a user's list file into clean terms, the
// term key that the whole list code compares terms by, the pattern text of
// one term that accepts every separator and apostrophe variant, the location
// matcher (street-like terms take a house number along) and the street test.
//
// Everything here is a pure function over constants; any thread may call it.
// Reading a file that exists but cannot be read or decoded throws what
// io::read_text_smart throws (io::FileSystemError, text::DecodeError);
// nothing else throws.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/term_matcher.h"
#include "text/regex.h"

namespace engine {

// Asked now and then while lists are built; answering true gives up the
// build. An empty check never stops.
using StopCheck = std::function<bool()>;

// A list build given up because its StopCheck answered true.
class ListBuildCancelled : public std::runtime_error {
 public:
  ListBuildCancelled() : std::runtime_error("list building cancelled") {}
};

// Counts entries and asks `stop` once every STOP_EVERY of them; throws
// ListBuildCancelled when it answers true.
class StopPoll {
 public:
  static constexpr std::size_t STOP_EVERY = 4096;
  explicit StopPoll(const StopCheck& stop) : stop_(stop) {}
  void tick() {
    if (++count_ % STOP_EVERY == 0) check();
  }
  void check() const {
    if (stop_ && stop_()) throw ListBuildCancelled();
  }

 private:
  const StopCheck& stop_;
  std::size_t count_ = 0;
};

// Pattern pieces of the one regex dialect, shared with the list matching.
// A run of separators: whitespace, "-", U+2010, U+2011, U+2013.
inline constexpr std::u32string_view SEPARATORS = U"[\\s\\-\u2010\u2011\u2013]+";
// The five apostrophe variants; the first is the one term keys keep.
inline constexpr std::u32string_view APOSTROPHES = U"'\u2019\u2018`\u00b4";
// The class of the five apostrophes as pattern text.
inline constexpr std::u32string_view APOSTROPHE_CLASS = U"['\u2019\u2018`\u00b4]";
inline constexpr std::u32string_view TERM_START = U"(?<!\\w)";
inline constexpr std::u32string_view TERM_END = U"(?!\\w)";
// The optional house number behind a street-like term (see build_namen_pattern).
inline constexpr std::u32string_view HOUSE_NUMBER =
    U"(?:\\s+\\d{1,5}(?:(?-i:[a-zA-Z]{1,2})\\b|\\s(?-i:[A-Z])\\b|\\s?[-/]\\s?[A-Za-z0-9]{1,4})?)?";
// Endings that make a term street-like, in the order they are tested.
inline constexpr std::array<std::u32string_view, 22> STREET_SUFFIXES = {
    U"straat", U"str",  U"str.",      U"weg",   U"laan",      U"singel",   U"plein", U"kade",
    U"gracht", U"dijk", U"pad",       U"hof",   U"dreef",     U"steeg",    U"park",  U"wal",
    U"markt",  U"baan", U"plantsoen", U"allee", U"boulevard", U"promenade"};

// "\s+\d[\w\s\-/]*$", case-sensitive: the house-number tail of a location
// hit (compiled once; shared, read-only).
const text::Regex& house_number_tail();

// The cleaned, non-empty lines of the list file at `pad`, in file order with
// duplicates. Absent or empty path, or nothing at the path: empty list.
std::vector<std::u32string> read_lines_smart(const std::optional<std::filesystem::path>& pad);

// Drops invisible characters, turns whitespace and unprintable characters
// into spaces, collapses space runs to one space and trims.
std::u32string clean_list_line(std::u32string_view line);

// The comparison form of a term: apostrophe variants become "'", separator
// runs one space, trimmed, then full case folding. «Van ’t  Hof-Zuid» gives
// «van 't hof zuid».
std::u32string term_key(std::u32string_view term);

// Pattern text (not compiled) of one term, built from its key: words joined
// by SEPARATORS, apostrophes as APOSTROPHE_CLASS, everything else escaped.
std::u32string flexible_term_regex(std::u32string_view term);

// Whether any text is street-like: term_key of it, then is_street_key.
bool is_street(std::u32string_view text);

// The location matcher of the list file at `pad`, or nullptr when the file
// gives no term. Matches exactly as location_pattern_regex of the same lines
// compiled case-insensitively, in time that does not grow with the list.
std::shared_ptr<const TermMatcher> build_namen_pattern(
    const std::optional<std::filesystem::path>& pad);
// The same from lines already read (cleaned or not; each is keyed).
std::shared_ptr<const TermMatcher> build_namen_pattern_from_lines(
    const std::vector<std::u32string>& lines);
// The reference form: "(?<!\w)(" + alternatives + ")(?!\w)" for the same
// lines, or the empty text when they give no term.
std::u32string location_pattern_regex(const std::vector<std::u32string>& lines);

namespace detail {
// Whether a term key is street-like: its last word ends in a street suffix.
bool is_street_key(std::u32string_view key);
// The distinct non-empty keys of `lines`, longest first (stable).
std::vector<std::u32string> location_keys(const std::vector<std::u32string>& lines);
}  // namespace detail

}  // namespace engine

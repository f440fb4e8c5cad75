// The anonymisation pipeline: cuts a stream of lines into chunks of whole
// lines, runs each chunk through whitelist protection, list matching, the
// de-identification library, bracket codes and the two own detectors, and
// hands out the anonymised chunks one at a time.
//
// `DeduceRedactor` gives every (tag, text) pair a bracket code such as
// "[PERSOON-3]" that stays the same for a whole stream; numbers count from 1
// per tag. It only grows, with the number of distinct findings.
//
// `Anonymizer` is one configured pipeline; its configuration never changes
// after construction, so one pipeline may serve several streams, each with
// its own numbering. A pipeline and its streams belong to one thread. The
// library instance it uses must outlive it (the process-wide one does).
// Nothing here catches a failure: errors of the library, of reading a list
// or the whitelist, or of any step end the constructor or the stream and go
// to the caller unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "deid/library.h"
#include "engine/alias_pattern.h"
#include "engine/code_naming.h"
#include "engine/extra_lists.h"
#include "engine/list_matching.h"
#include "engine/stats.h"

namespace engine {

// A lazy sequence of lines, each with its line ending; nothing once exhausted.
using LineSource = std::function<std::optional<std::u32string>()>;

// Chunk size of the stream, in code points.
inline constexpr std::size_t CHUNK_CHARS = 50'000;

class DeduceRedactor {
 public:
  DeduceRedactor() = default;
  // Codes made by `naming` instead of numbered ones.
  explicit DeduceRedactor(std::shared_ptr<CodeNaming> naming) : naming_(std::move(naming)) {}

  // The bracket code of (tag, text): "[" + upper-case tag + "-" + n + "]".
  // A new pair takes the tag's next number. The pair is compared exactly.
  std::u32string code_for(std::u32string_view tag, std::u32string_view text);
  // The same code as a view into the redactor, valid as long as it lives.
  std::u32string_view code_view(std::u32string_view tag, std::u32string_view text);

  // `text` with every annotation's span replaced by its code. Codes are
  // handed out in order of start offset (ties keep the given order).
  // Annotations must not overlap and must lie within `text`.
  std::u32string redact(std::u32string_view text, const std::vector<deid::Annotation>& annotations);
  // The same, written to `out` (cleared first; its capacity is reused).
  void redact_into(std::u32string_view text, const std::vector<deid::Annotation>& annotations,
                   std::u32string& out);

  // The last number handed out for `tag`; 0 for a tag not yet seen.
  [[nodiscard]] std::size_t counter(std::u32string_view tag) const;
  // Number of distinct (tag, text) pairs seen so far.
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  // Characters that never move once written: blocks of at least 16,384
  // code points, handed out front to back. Keeps each stored pair in one
  // place without an allocation per pair.
  class CharArena {
   public:
    char32_t* take(std::size_t n);

   private:
    std::vector<std::unique_ptr<char32_t[]>> blocks_;
    char32_t* next_ = nullptr;
    std::size_t left_ = 0;
  };
  // One tag's codes in an open-addressing table. Each pair's text and code
  // are kept together in the tag's arena; a slot holds the text's hash and
  // where those characters are, so a lookup touches one slot and, only when
  // the hashes agree, the text, with the code right behind it.
  struct Slot {
    // The code's length, then the text, then the code; nullptr: an empty slot.
    const char32_t* chars = nullptr;
    std::uint32_t hash = 0;  // the text's hash
    std::uint32_t text_size = 0;
  };
  struct TagCodes {
    std::u32string tag;
    std::u32string prefix;  // "[" + upper-case tag + "-"
    std::size_t counter = 0;
    std::vector<Slot> table;  // a power of two long, at most half full
    std::size_t pairs = 0;    // used slots
    CharArena chars;
  };
  static void grow(TagCodes& codes);
  // A hint to the cache: the home slot of `a`, or (`text_too`) the stored
  // pair that slot points to. Changes nothing.
  void prefetch(const deid::Annotation& a, bool text_too) const;
  TagCodes& codes_of(std::u32string_view tag);
  [[nodiscard]] TagCodes* find_tag(std::u32string_view tag) const;

  // Few tags (one per kind of finding): a linear search beats a map. The
  // pointers keep each tag's table in place.
  std::vector<std::unique_ptr<TagCodes>> by_tag_;
  TagCodes* last_tag_ = nullptr;
  std::size_t size_ = 0;
  std::shared_ptr<CodeNaming> naming_;
};

class Anonymizer {
 public:
  // A running stream: a pull object over the anonymised chunks of `lines`.
  // Reads lines only when next() is asked for a chunk; the consumer may stop
  // at any point. After the last chunk one more next() adds the list counts
  // ("extra " + type) to the stats and gives nothing. A next() that throws
  // ends the stream: later calls give nothing and add no list counts.
  // Keeps references to its Anonymizer and to `stats`; both must outlive it.
  class Stream {
   public:
    std::optional<std::u32string> next();
    // Lets the library give up inside a chunk once `stop` answers true (it
    // must stay true from then on): next() then gives nothing, adds no list
    // counts and ends the stream; the consumer tells this from the normal
    // end by its own flag. Nothing of the unfinished chunk comes out.
    void stop_when(std::function<bool()> stop);

    Stream(Stream&&) noexcept;
    Stream& operator=(Stream&&) noexcept;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream();

   private:
    friend class Anonymizer;
    Stream(const Anonymizer& owner, LineSource lines, RunStats& stats, std::size_t max_chars,
           DeduceRedactor* codes);
    struct State;
    std::unique_ptr<State> state_;
  };

  // Builds the pipeline on `deduce`, which must outlive it; reads the lists
  // and the whitelist. The library runs the groups of `enabled` (all when
  // absent) minus `disabled`; the own detectors are switched off by
  // `disabled` alone. Throws what reading the lists throws.
  Anonymizer(const deid::Library& deduce, std::optional<deid::FilterGroupSet> enabled,
             std::optional<deid::FilterGroupSet> disabled,
             const std::optional<std::filesystem::path>& extra_names_path = std::nullopt,
             const ListPaths& extra_names_paths = {},
             const std::optional<std::filesystem::path>& whitelist_path = std::nullopt);

  // The anonymised chunks of `lines`; their concatenation is the output.
  // `max_chars` is the chunk size (tests use smaller ones).
  // With `codes`, the stream takes its codes from that table (which must
  // outlive it) instead of a table of its own, so several streams can share
  // one numbering or naming.
  [[nodiscard]] Stream anonymize_stream(LineSource lines, RunStats& stats,
                                        std::size_t max_chars = CHUNK_CHARS,
                                        DeduceRedactor* codes = nullptr) const;
  // A whole text through one complete stream: (anonymised text, counts).
  [[nodiscard]] std::pair<std::u32string, RunStats> anonymize(std::u32string_view text) const;

  [[nodiscard]] const std::optional<deid::FilterGroupSet>& enabled() const { return enabled_; }
  [[nodiscard]] const std::optional<deid::FilterGroupSet>& disabled() const { return disabled_; }
  [[nodiscard]] const ExtraPatterns& extra_names_patterns() const { return extra_names_patterns_; }
  [[nodiscard]] const TermMatcher* whitelist_pattern() const { return whitelist_pattern_.get(); }

 private:
  // Working buffers of one stream, reused for every chunk.
  struct ChunkBuffers {
    std::u32string out;
    std::u32string scratch;
  };
  // Gives "" when `stop` answered true (the chunk is unfinished).
  std::u32string process_chunk(std::u32string_view chunk_text, ChunkBuffers& buffers,
                               DeduceRedactor& redactor, ExtraNamesContext& extra_ctx,
                               RunStats& stats, const std::function<bool()>& stop = {}) const;

  std::optional<deid::FilterGroupSet> enabled_;
  std::optional<deid::FilterGroupSet> disabled_;
  deid::FilterGroupSet disabled_groups_;  // `disabled_`, absent as empty
  deid::FilterGroupSet library_groups_;   // what the library runs
  const deid::Library* deduce_;
  ExtraPatterns extra_names_patterns_;
  std::shared_ptr<const TermMatcher> whitelist_pattern_;
};

// Internals, exposed for tests.
namespace detail {

// A test of one word against the library's common-word lookup; a test that
// answers no for every word when the library has no such lookup.
CommonWordTest deduce_common_word_check(const deid::Library& deduce);

// Chunks of whole lines: each chunk but the last ends with the first line
// that brings it to at least `max_chars` code points. Pulls lines only while
// building the chunk asked for.
class ChunkSource {
 public:
  ChunkSource(LineSource lines, std::size_t max_chars);
  std::optional<std::u32string> next();
  // The same into `buffer` (cleared first, its capacity reused); false, with
  // `buffer` empty, when there is no further chunk.
  bool next_into(std::u32string& buffer);

 private:
  LineSource lines_;
  std::size_t max_chars_;
  bool exhausted_ = false;
};

// `text` split after every line boundary, the endings kept.
std::vector<std::u32string_view> split_lines_keepends(std::u32string_view text);
// The chunks of a whole text, split into lines as above.
std::vector<std::u32string> iter_chunks(std::u32string_view text, std::size_t max_chars);

// The shape of a list pseudonym, "<[A-Z_]+_\d{3,}>".
const TermMatcher& pseudonym_pattern();

}  // namespace detail

}  // namespace engine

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
// its own numbering, from any threads. A stream belongs to the thread that
// pulls from it; with more than one worker it runs whitelist protection,
// street spans and the library on helper threads, while everything that
// numbers or counts (list pseudonyms, bracket codes, the own detectors, the
// counts) runs one chunk at a time in input order, so that the output, the
// codes and the counts are the same for every number of workers. The
// library instance it uses must outlive it (the process-wide one does).
// Nothing here catches a failure: errors of the library, of reading a list
// or the whitelist, or of any step end the constructor or the stream and go
// to the caller unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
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
#include "engine/list_terms.h"
#include "engine/stats.h"

namespace engine {

// A lazy sequence of lines, each with its line ending; nothing once exhausted.
using LineSource = std::function<std::optional<std::u32string>()>;

// Chunk size of the stream, in code points.
inline constexpr std::size_t CHUNK_CHARS = 50'000;

class DeduceRedactor;

// Where the threads of a stream spent their time, for the benchmarks:
// processor seconds of each kind of work (CLOCK_THREAD_CPUTIME_ID) and wall
// seconds of each kind of wait, added over all threads. Without workers the
// pulling thread does every step and never waits.
struct StreamTimes {
  double cut = 0;     // cutting chunks from the lines (the reader)
  double steps = 0;   // the steps that need no order: hiding, lists, library, layout
  double finish = 0;  // the in-order step: numbering and joining
  // Workers waiting for a job of their own to come back from the consumer
  // (the in-order side is behind), for the reader (another worker is
  // cutting) and for the list turn; the consumer waiting for the next chunk
  // in order (the workers are behind).
  double wait_job = 0;
  double wait_read = 0;
  double wait_turn = 0;
  double wait_ready = 0;
  std::size_t chunks = 0;  // handed out
};

// How a stream runs.
struct StreamOptions {
  // Chunk size in code points (tests use smaller ones).
  std::size_t max_chars = CHUNK_CHARS;
  // Threads that run the steps, the pulling thread among them: 1 runs every
  // step on the pulling thread, N starts N - 1 worker threads beside it, 0
  // means one per hardware thread.
  unsigned threads = 1;
  // Read right after each chunk is cut from the lines, on the thread that
  // reads them; `Stream::mark` gives the value of the chunk last handed out.
  // A caller's read position goes here, so that it counts what was handed
  // out rather than what was read ahead. Must not throw.
  std::function<std::uint64_t()> mark;
  // The code table to take codes from (it must outlive the stream and be
  // used by one stream at a time), so that several streams share one
  // numbering or naming; nullptr: a table of the stream's own.
  DeduceRedactor* codes = nullptr;
  // The stream adds its times here (it must outlive the stream; the
  // workers' times are in once the stream has ended or been dropped);
  // nullptr: nothing is timed.
  StreamTimes* times = nullptr;
};

// The worker count for `requested` threads: `requested`, or the number of
// hardware threads (at least 1) for 0.
unsigned worker_count(unsigned requested);

// The code table of a stream. A pair is stored once, as its number and its
// text in UTF-8 in one arena; the code itself is written out when it is
// needed, so a stored pair costs its text plus about 20 bytes. The
// numbering (what the table holds) and the spelling of a code
// (`append_code`) are separate, so another code format needs no other table.
class DeduceRedactor {
 public:
  DeduceRedactor() = default;
  // Codes made by `naming` instead of numbered ones.
  explicit DeduceRedactor(std::shared_ptr<CodeNaming> naming) : naming_(std::move(naming)) {}

  // The bracket code of (tag, text): "[" + upper-case tag + "-" + n + "]".
  // A new pair takes the tag's next number. The pair is compared exactly.
  std::u32string code_for(std::u32string_view tag, std::u32string_view text);
  // The same code, appended to `out`.
  void append_code(std::u32string& out, std::u32string_view tag, std::u32string_view text);
  // The pair's number within its tag, from 1; a new pair takes the next one.
  std::uint32_t number(std::u32string_view tag, std::u32string_view text);
  // Appends the code of the pair that `number` numbered `n` under `tag`.
  void append_numbered(std::u32string& out, std::u32string_view tag, std::uint32_t n);
  // A hint to the cache that (tag, text) is looked up soon. Changes nothing.
  void prefetch(std::u32string_view tag, std::u32string_view text) const;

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
  // Bytes held for the pairs: texts, their lengths and numbers, the tables.
  [[nodiscard]] std::size_t bytes_held() const;

 private:
  // Where an entry starts in the arena: block number (high 16 bits) and
  // offset in the block (low 16 bits); 0 is never an entry.
  using Ref = std::uint32_t;
  // Bytes that never move once written: blocks of 64 KiB (a longer entry
  // gets a block of its own), handed out front to back, so a stored text
  // costs no allocation of its own and is found by a 4-byte reference.
  class ByteArena {
   public:
    // Room for `n` bytes; throws std::length_error past 65,535 blocks.
    std::pair<Ref, unsigned char*> take(std::size_t n);
    [[nodiscard]] const unsigned char* at(Ref ref) const {
      return blocks_[ref >> 16].get() + (ref & 0xFFFFU);
    }
    [[nodiscard]] std::size_t bytes_held() const { return held_; }

   private:
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t used_ = 0;  // bytes taken from the last block
    std::size_t size_ = 0;  // size of the last block
    std::size_t held_ = 0;
  };
  // A table slot: 16 bits of the text's hash (which also give its home) and
  // where its entry (a varint number, a varint length, then UTF-8) is; ref 0
  // marks an empty slot. Kept in 16-bit halves, so a slot takes 6 bytes.
  struct Slot {
    std::uint16_t check = 0;
    std::uint16_t ref_low = 0;
    std::uint16_t ref_high = 0;
    [[nodiscard]] Ref ref() const { return (Ref{ref_high} << 16) | ref_low; }
  };
  // One of the open-addressing tables a tag's pairs are spread over by the
  // top bits of their hash. Each grows on its own by a quarter once it is
  // 3/4 full, so the slots cost 8 to 10 bytes a pair and a growing tag never
  // holds an old and a new copy of all its slots at once.
  struct Part {
    std::vector<Slot> cells;  // not "slots": Qt defines that word
    std::uint32_t used = 0;
  };
  static constexpr std::size_t PARTS = 256;
  struct TagCodes {
    std::u32string tag;
    std::u32string prefix;  // "[" + upper-case tag + "-"
    std::array<Part, PARTS> parts;
    std::uint32_t count = 0;            // numbers handed out
    std::vector<std::u32string> named;  // by number - 1, with a naming only
  };
  static void grow(Part& part);
  TagCodes& codes_of(std::u32string_view tag);
  [[nodiscard]] TagCodes* find_tag(std::u32string_view tag) const;
  void append_number(std::u32string& out, const TagCodes& codes, std::uint32_t n) const;

  // Few tags (one per kind of finding): a linear search beats a map. The
  // pointers keep each tag's table in place.
  std::vector<std::unique_ptr<TagCodes>> by_tag_;
  TagCodes* last_tag_ = nullptr;
  ByteArena arena_;
  std::string utf8_;  // the text looked up, in UTF-8
  std::size_t size_ = 0;
  std::shared_ptr<CodeNaming> naming_;
};

class Anonymizer {
 public:
  // A running stream: a pull object over the anonymised chunks of `lines`.
  // With one worker it reads lines only when next() is asked for a chunk;
  // with more, the workers read ahead a few chunks each (never more), and
  // dropping the stream stops them after the chunk each has in hand. The
  // consumer may stop at any point. After the last chunk one more next()
  // adds the list counts ("extra " + type) to the stats and gives nothing. A
  // next() that throws ends the stream: later calls give nothing and add no
  // list counts; a failure while reading or processing a chunk is thrown by
  // the next() that would have handed that chunk out.
  // Keeps references to its Anonymizer and to `stats`; both must outlive it.
  class Stream {
   public:
    std::optional<std::u32string> next();
    // `StreamOptions::mark` as read after the chunk last handed out, after
    // the chunk whose failure next() threw, or at the end of the input once
    // next() gave nothing; 0 before the first chunk or without a mark.
    [[nodiscard]] std::uint64_t mark() const;
    // Lets the library give up inside a chunk once `stop` answers true (it
    // must stay true from then on): next() then gives nothing, adds no list
    // counts and ends the stream; the consumer tells this from the normal
    // end by its own flag. Nothing of the unfinished chunk comes out. Call
    // it before the first next(); with workers, `stop` is also called on
    // their threads.
    void stop_when(std::function<bool()> stop);

    Stream(Stream&&) noexcept;
    Stream& operator=(Stream&&) noexcept;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream();

   private:
    friend class Anonymizer;
    Stream(const Anonymizer& owner, LineSource lines, RunStats& stats, StreamOptions options);
    struct State;
    struct Workers;
    std::unique_ptr<State> state_;
  };

  // Builds the pipeline on `deduce`, which must outlive it; reads the lists
  // and the whitelist. The library runs the groups of `enabled` (all when
  // absent) minus `disabled`; the own detectors are switched off by
  // `disabled` alone. Throws what reading the lists throws, and
  // ListBuildCancelled when `stop` (asked every few thousand list entries)
  // answers true.
  Anonymizer(const deid::Library& deduce, std::optional<deid::FilterGroupSet> enabled,
             std::optional<deid::FilterGroupSet> disabled,
             const std::optional<std::filesystem::path>& extra_names_path = std::nullopt,
             const ListPaths& extra_names_paths = {},
             const std::optional<std::filesystem::path>& whitelist_path = std::nullopt,
             const StopCheck& stop = {});

  // The anonymised chunks of `lines`; their concatenation is the output.
  // `max_chars` is the chunk size (tests use smaller ones).
  // With `codes`, the stream takes its codes from that table (which must
  // outlive it) instead of a table of its own, so several streams can share
  // one numbering or naming.
  [[nodiscard]] Stream anonymize_stream(LineSource lines, RunStats& stats,
                                        std::size_t max_chars = CHUNK_CHARS,
                                        DeduceRedactor* codes = nullptr) const;
  [[nodiscard]] Stream anonymize_stream(LineSource lines, RunStats& stats,
                                        StreamOptions options) const;
  // A whole text through one complete stream: (anonymised text, counts).
  [[nodiscard]] std::pair<std::u32string, RunStats> anonymize(std::u32string_view text,
                                                              unsigned threads = 1) const;

  [[nodiscard]] const std::optional<deid::FilterGroupSet>& enabled() const { return enabled_; }
  [[nodiscard]] const std::optional<deid::FilterGroupSet>& disabled() const { return disabled_; }
  [[nodiscard]] const ExtraPatterns& extra_names_patterns() const { return extra_names_patterns_; }
  [[nodiscard]] const TermMatcher* whitelist_pattern() const { return whitelist_pattern_.get(); }

 private:
  // Working buffers of the in-order steps of one stream, reused for every
  // chunk.
  struct ChunkBuffers {
    std::vector<std::uint32_t> numbers;  // by finding
  };
  // A finding to be replaced by its code: the pair it is numbered by.
  struct Finding {
    std::u32string_view tag;
    std::u32string_view text;
  };
  // A piece of the output: the literal text up to `literal_end`, then the
  // code of finding `finding` (none after the last piece).
  struct Piece {
    static constexpr std::size_t NONE = SIZE_MAX;
    std::size_t literal_end = 0;
    std::size_t finding = NONE;
  };
  // A span of the library's input that a code replaces.
  struct Region {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t finding = 0;
  };
  // One chunk on its way through the steps; its buffers are reused for
  // later chunks.
  struct ChunkJob {
    std::u32string chunk;    // as cut from the lines
    std::uint64_t mark = 0;  // StreamOptions::mark after cutting it
    std::u32string hidden;   // whitelisted terms hidden
    ProtectionMap whitelist_map;
    std::vector<Span> street_spans;
    std::u32string listed;  // list hits replaced by their pseudonyms
    std::u32string shown;   // the text the library sees: pseudonyms hidden
    ProtectionMap pseudonym_map;
    std::vector<deid::Annotation> annotations;
    // The output laid out: the findings in the order their codes are
    // numbered (the library's by start, then "MG" postcodes, then dates
    // without a year), and the text between the codes with everything hidden
    // put back. Only numbering and joining are left for the in-order step.
    std::vector<Finding> findings;
    std::vector<Piece> pieces;
    std::u32string literals;
    RunStats counts;  // this chunk's, in the order the run adds them
    // Working space of the layout.
    std::vector<Region> regions;
    std::vector<Region> merged;
    std::vector<std::size_t> order;
    std::u32string marked;
    std::u32string restored;
    std::exception_ptr error;  // the first failure of any step
    // The text the next step works on.
    [[nodiscard]] std::u32string_view text() const;
    enum class At { Chunk, Hidden, Listed, Shown } at = At::Chunk;
  };
  [[nodiscard]] bool uses_lists() const { return !extra_names_patterns_.empty(); }
  // The steps of one chunk. `protect` and `detect` keep no state between
  // chunks and may run on any thread; `apply_lists` and `finish` number and
  // count, so they run in input order.
  void protect(ChunkJob& job) const;
  void apply_lists(ChunkJob& job, ExtraNamesContext& extra_ctx) const;
  // `detect` gives up inside the library once `stop` answers true; then
  // it lays out the output (`lay_out`), which keeps no state either.
  void detect(ChunkJob& job, const std::function<bool()>& stop) const;
  void lay_out(ChunkJob& job) const;
  std::u32string finish(ChunkJob& job, ChunkBuffers& buffers, DeduceRedactor& redactor,
                        RunStats& stats) const;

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

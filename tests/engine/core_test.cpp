// The pipeline: bracket codes, counts, chunking and the lazy stream, on a
// fake library with fixed annotations.
#include "engine/core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fake_deid.h"
#include "text/utf.h"

namespace engine {
namespace {

using testing::CountingLines;
using testing::FakeLibrary;
using text::u32;

// Converts to UTF-8 so that failures print readable strings.
std::string utf8(std::u32string_view s) { return text::u32_to_utf8(s); }

// ---- DeduceRedactor ------------------------------------------------------------

TEST(DeduceRedactor, NumbersPairsPerTagInOrderOfFirstUse) {
  DeduceRedactor r;
  struct Row {
    const char* name;
    std::u32string tag, text, code;
  };
  // The text is compared exactly, so a change of case or a trailing space counts as a new pair;
  // "Datum" and "datum" keep separate counters but both upper-case to DATUM.
  const std::vector<Row> rows = {
      {"first of a tag", U"persoon", U"Jan", U"[PERSOON-1]"},
      {"second of the tag", U"persoon", U"Piet", U"[PERSOON-2]"},
      {"same pair again", U"persoon", U"Jan", U"[PERSOON-1]"},
      {"other case is new", U"persoon", U"jan", U"[PERSOON-3]"},
      {"other spacing is new", U"persoon", U"Jan ", U"[PERSOON-4]"},
      {"same text, other tag", U"locatie", U"Jan", U"[LOCATIE-1]"},
      {"tag upper-cased in the code only", U"Datum", U"9 mei", U"[DATUM-1]"},
      {"tag kept exactly for counting", U"datum", U"9 mei", U"[DATUM-1]"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(utf8(r.code_for(row.tag, row.text)), utf8(row.code)) << row.name;
  // The persoon counter is 4 (Jan, Piet, jan, "Jan "), and the size 7 counts those 4, the locatie
  // pair and one pair each for "Datum" and "datum".
  EXPECT_EQ(r.counter(U"persoon"), 4u);
  EXPECT_EQ(r.counter(U"Datum"), 1u);
  EXPECT_EQ(r.counter(U"datum"), 1u);
  EXPECT_EQ(r.counter(U"ziekenhuis"), 0u);
  EXPECT_EQ(r.size(), 7u);
}

TEST(DeduceRedactor, TextsPreparedAheadFindTheSamePairs) {
  // The workers hash a finding's text and write it in UTF-8; the in-order
  // step then numbers by those. Both ways must meet the same entries,
  // whichever stored a pair first, for ASCII and other texts.
  DeduceRedactor r;
  const std::vector<std::u32string> texts = {U"Jan", U"Zoë de Wit",      U"Ærø",
                                             U"",    U"\U0001F600 Kees", U"Jan"};
  // Passes the hash and the UTF-8 form computed beforehand, as the workers would.
  const auto prepared = [&r](std::u32string_view tag, std::u32string_view t) {
    return r.number(tag, t, DeduceRedactor::hash(t), text::u32_to_utf8(t));
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(utf8(texts[i]));
    // Even indexes store the pair the prepared way first and odd ones the plain way, so both
    // first-writer orders get tested, on the empty text and the emoji text among them.
    const std::uint32_t first =
        i % 2 == 0 ? prepared(U"persoon", texts[i]) : r.number(U"persoon", texts[i]);
    EXPECT_EQ(r.number(U"persoon", texts[i]), first);
    EXPECT_EQ(prepared(U"persoon", texts[i]), first);
  }
  // Six texts with "Jan" twice make 5 pairs.
  EXPECT_EQ(r.size(), 5u);
  EXPECT_EQ(r.counter(U"persoon"), 5u);
}

TEST(DeduceRedactor, RedactSortsByStartAndKeepsTiesInGivenOrder) {
  DeduceRedactor r;
  const std::u32string text = U"Piet zag Jan in Zwolle.";
  // Given back to front: numbers must follow the text order.
  const std::vector<deid::Annotation> anns = {
      {U"locatie", U"Zwolle", 16, 22},
      {U"persoon", U"Jan", 9, 12},
      {U"persoon", U"Piet", 0, 4},
  };
  // Piet (start 0) gets 1, Jan (9) gets 2 and Zwolle (16) gets LOCATIE-1.
  EXPECT_EQ(utf8(r.redact(text, anns)), "[PERSOON-1] zag [PERSOON-2] in [LOCATIE-1].");
  // Codes continue in the next chunk; the code pair comes from the
  // annotation's text.
  EXPECT_EQ(
      utf8(r.redact(U"Jan en Kees", {{U"persoon", U"Kees", 7, 11}, {U"persoon", U"Jan", 0, 3}})),
      "[PERSOON-2] en [PERSOON-3]");
  // With no annotations the text comes back unchanged, the empty text included.
  EXPECT_EQ(utf8(r.redact(U"niets", {})), "niets");
  EXPECT_EQ(utf8(r.redact(U"", {})), "");
}

TEST(DeduceRedactor, AdjacentSpansAndSpansAtBothEnds) {
  DeduceRedactor r;
  // Spans touching each other and both ends of the text leave no gap between codes; A starts first
  // and gets 1.
  EXPECT_EQ(utf8(r.redact(U"AB", {{U"x", U"B", 1, 2}, {U"x", U"A", 0, 1}})), "[X-1][X-2]");
}

// ---- RunStats ------------------------------------------------------------------

TEST(DeduceRedactor, ManyPairsKeepTheirCodesAsTheTablesGrow) {
  DeduceRedactor r;
  // Texts that share prefixes, an empty text, and two tags filled in turn,
  // enough for the tables to grow several times.
  auto text_of = [](std::size_t i) { return i == 0 ? std::u32string() : u32(std::to_string(i)); };
  // Index 0 gives the empty text and the others give decimal strings, so both tags number each
  // text i as i + 1.
  for (std::size_t i = 0; i < 3000; ++i) {
    EXPECT_EQ(r.code_for(U"persoon", text_of(i)), u32("[PERSOON-" + std::to_string(i + 1) + "]"));
    EXPECT_EQ(r.code_for(U"locatie", text_of(i)), u32("[LOCATIE-" + std::to_string(i + 1) + "]"));
  }
  // Reading back in reverse after all the growth checks that no early pair lost its code.
  for (std::size_t i = 3000; i-- > 0;) {
    ASSERT_EQ(r.code_for(U"persoon", text_of(i)), u32("[PERSOON-" + std::to_string(i + 1) + "]"));
  }
  // 3000 texts under each of two tags make 6000 pairs.
  EXPECT_EQ(r.size(), 6000u);
  EXPECT_EQ(r.counter(U"locatie"), 3000u);
}

TEST(DeduceRedactor, TextsLongerThanAnArenaBlockKeepTheirCodes) {
  // A text too long for one arena block, between short ones, and short ones
  // that fill the rest of a block: each pair must find its own entry again.
  DeduceRedactor r;
  // A 70,000-character text and one a single character longer, so they differ only at their end.
  const std::u32string huge(70'000, U'a');
  const std::u32string huge_other = huge + U"b";
  std::vector<std::pair<std::u32string, std::u32string>> pairs;
  for (std::size_t i = 0; i < 8000; ++i) {
    // Suffixes of up to 39 'x' characters vary the entry sizes that fill each block.
    std::u32string text = u32(std::to_string(i)) + std::u32string(i % 40, U'x');
    if (i == 10) text = huge;
    if (i == 7000) text = huge_other;
    pairs.emplace_back(text, r.code_for(U"persoon", text));
  }
  // The huge text came 11th (i = 10) and the other one 7001st.
  EXPECT_EQ(r.code_for(U"persoon", huge), U"[PERSOON-11]");
  EXPECT_EQ(r.code_for(U"persoon", huge_other), U"[PERSOON-7001]");
  for (const auto& [text, code] : pairs) ASSERT_EQ(r.code_for(U"persoon", text), code);
  EXPECT_EQ(r.size(), 8000u);
}

TEST(DeduceRedactor, APairCostsItsTextAndAtMost64BytesMore) {
  // Unique texts as in a long file where every client is new: short and
  // long, ASCII and not, so that the length prefix and UTF-8 both count.
  DeduceRedactor r;
  // The UTF-8 bytes of every text stored, to bound the memory the table may hold.
  std::size_t text_bytes = 0;
  const std::size_t pairs = 200'000;
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::u32string text = (i % 3 == 0 ? U"Zoë " : U"Jansen-") + u32(std::to_string(i)) +
                                std::u32string(i % 200, U'x');
    text_bytes += text::u32_to_utf8(text).size();
    r.code_for(i % 2 == 0 ? U"persoon" : U"locatie", text);
  }
  ASSERT_EQ(r.size(), pairs);
  // The very first pair still has its code after 200,000 insertions.
  EXPECT_EQ(r.code_for(U"persoon", U"Zoë 0"), U"[PERSOON-1]");
  // The bound: the text bytes plus 64 bytes for each pair.
  EXPECT_LE(r.bytes_held(), text_bytes + 64 * pairs);
}

TEST(DeduceRedactor, RedactIntoReusesTheBufferAndMatchesRedact) {
  DeduceRedactor a;
  DeduceRedactor b;
  // Leftover content shows that redact_into replaces the buffer instead of appending to it.
  std::u32string out = U"left over from an earlier chunk";
  const std::u32string text = U"Piet zag Jan.";
  const std::vector<deid::Annotation> sorted = {{U"persoon", U"Piet", 0, 4},
                                                {U"persoon", U"Jan", 9, 12}};
  const std::vector<deid::Annotation> unsorted = {sorted[1], sorted[0]};
  // Both the sorted and the unsorted order must give what redact gives on a second redactor.
  for (const auto* anns : {&sorted, &unsorted}) {
    a.redact_into(text, *anns, out);
    EXPECT_EQ(out, b.redact(text, *anns));
  }
  // An empty text with no annotations leaves the buffer empty.
  a.redact_into(U"", {}, out);
  EXPECT_EQ(out, U"");
}

TEST(RunStats, KeepsOrderOfFirstAdditionAndSums) {
  RunStats s;
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.total(), 0u);
  s.add(U"datum", 2);
  // Without a count one finding is added, and a count of 0 still creates the entry.
  s.add(U"persoon");
  s.add(U"datum", 3);
  s.add(U"extra persoon", 0);
  ASSERT_EQ(s.by_type().size(), 3u);
  EXPECT_EQ(s.by_type()[0], (RunStats::Entry{U"datum", 5}));
  EXPECT_EQ(s.by_type()[1], (RunStats::Entry{U"persoon", 1}));
  EXPECT_EQ(s.by_type()[2], (RunStats::Entry{U"extra persoon", 0}));
  // The total is 5 + 1 + 0.
  EXPECT_EQ(s.total(), 6u);
  EXPECT_EQ(s.count(U"locatie"), 0u);
  EXPECT_TRUE(s.contains(U"extra persoon"));
}

TEST(RunStats, ComputeStatsCountsByTagAndSkipsEmptyTags) {
  deid::Document doc;
  // The annotation with an empty tag is left out of the counts.
  doc.annotations = {{U"locatie", U"A", 0, 1},
                     {U"", U"B", 1, 2},
                     {U"persoon", U"C", 2, 3},
                     {U"locatie", U"D", 3, 4}};
  const RunStats s = compute_stats(doc);
  ASSERT_EQ(s.by_type().size(), 2u);
  EXPECT_EQ(s.by_type()[0], (RunStats::Entry{U"locatie", 2}));
  EXPECT_EQ(s.by_type()[1], (RunStats::Entry{U"persoon", 1}));
  EXPECT_TRUE(compute_stats(deid::Document{}).empty());
}

// ---- chunking ------------------------------------------------------------------

std::vector<std::size_t> chunk_sizes(std::vector<std::u32string> lines, std::size_t max_chars) {
  // Runs a ChunkSource over the given lines and returns each chunk's length.
  CountingLines src{std::move(lines)};
  detail::ChunkSource chunks(src.source(), max_chars);
  std::vector<std::size_t> sizes;
  while (auto c = chunks.next()) sizes.push_back(c->size());
  return sizes;
}

// A line of n characters, newline included.
std::u32string line_of(std::size_t n) { return std::u32string(n - 1, U'a') + U"\n"; }

TEST(Chunking, WholeLinesUpToTheLimit) {
  struct Row {
    const char* name;
    std::vector<std::u32string> lines;
    std::vector<std::size_t> sizes;
  };
  // Going by the row names the limit is 50,000: lines are added while the chunk is shorter than
  // that, so a chunk can overrun by a whole line and a single long line is never split.
  const std::vector<Row> rows = {
      {"no lines, no chunk", {}, {}},
      {"49,999 + 2 make one chunk of 50,001", {line_of(49'999), line_of(2)}, {50'001}},
      {"exactly 50,000 closes at once", {line_of(50'000), line_of(5)}, {50'000, 5}},
      {"200,000 in one line is never split",
       {line_of(10), line_of(200'000), line_of(3)},
       {200'010, 3}},
      {"the rest is a short last chunk",
       {line_of(30'000), line_of(30'000), line_of(30'000)},
       {60'000, 30'000}},
      {"a last line without ending", {line_of(4), U"end"}, {7}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(chunk_sizes(row.lines, CHUNK_CHARS), row.sizes) << row.name;
}

TEST(Chunking, PullsNoLineBeyondTheChunkAskedFor) {
  // With a limit of 6, two 3-character lines fill a chunk; pulled shows that exactly those two
  // lines were read.
  CountingLines src{{U"aa\n", U"bb\n", U"cc\n", U"dd\n", U"ee\n"}};
  detail::ChunkSource chunks(src.source(), 6);
  EXPECT_EQ(src.pulled, 0u);
  EXPECT_EQ(utf8(*chunks.next()), "aa\nbb\n");
  EXPECT_EQ(src.pulled, 2u);
  EXPECT_EQ(utf8(*chunks.next()), "cc\ndd\n");
  EXPECT_EQ(src.pulled, 4u);
  EXPECT_EQ(utf8(*chunks.next()), "ee\n");
  EXPECT_FALSE(chunks.next());
  // Once the lines run out, next stays empty on later calls too.
  EXPECT_FALSE(chunks.next());
}

TEST(Chunking, SplitsWholeTextsAfterEveryLineBoundary) {
  // Each of these characters ends a line and stays on it, "\r\n" counts as one ending, and the
  // last line may have none.
  const std::u32string text =
      U"a\nb\rc\r\nd\u000Be\u000Cf\u001Cg\u001Dh\u001Ei\u0085j\u2028k\u2029l";
  const auto lines = detail::split_lines_keepends(text);
  const std::vector<std::u32string_view> expected = {U"a\n",     U"b\r",     U"c\r\n",   U"d\u000B",
                                                     U"e\u000C", U"f\u001C", U"g\u001D", U"h\u001E",
                                                     U"i\u0085", U"j\u2028", U"k\u2029", U"l"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(detail::split_lines_keepends(U"").empty());
  // "\n\n" gives two lines and no empty third one.
  EXPECT_EQ(detail::split_lines_keepends(U"\n\n").size(), 2u);
  // With a limit of 3, each 3-character line becomes its own chunk.
  EXPECT_EQ(detail::iter_chunks(U"ab\ncd\nef", 3),
            (std::vector<std::u32string>{U"ab\n", U"cd\n", U"ef"}));
}

// ---- Anonymizer ----------------------------------------------------------------

FakeLibrary names_and_places() {
  // The fake finds exactly these texts and gives them these tags.
  return FakeLibrary({{U"Jan", U"persoon"},
                      {U"Piet", U"persoon"},
                      {U"Zwolle", U"locatie"},
                      {U"12 maart 2023", U"datum"}});
}

TEST(Anonymizer, WithoutListsGivesLibraryCodesThenOwnDetectors) {
  const FakeLibrary lib = names_and_places();
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  // "8011 MG" and "9 mei" are not in the fake library, so the own detectors find them; numbering
  // follows the text order across both sources, so the postcode becomes LOCATIE-2 after Zwolle.
  const auto [out, stats] =
      anon.anonymize(U"Jan woont in Zwolle, 8011 MG.\nOp 12 maart 2023 en 9 mei zag Piet Jan.\n");
  EXPECT_EQ(utf8(out),
            "[PERSOON-1] woont in [LOCATIE-1], [LOCATIE-2].\n"
            "Op [DATUM-1] en [DATUM-2] zag [PERSOON-2] [PERSOON-1].\n");
  // Own detectors count first (while they run), then the library's counts.
  ASSERT_EQ(stats.by_type().size(), 3u);
  EXPECT_EQ(stats.by_type()[0], (RunStats::Entry{U"locatie", 2}));
  EXPECT_EQ(stats.by_type()[1], (RunStats::Entry{U"datum", 2}));
  // Jan twice and Piet once make 3.
  EXPECT_EQ(stats.by_type()[2], (RunStats::Entry{U"persoon", 3}));
  EXPECT_EQ(stats.total(), 7u);
}

TEST(Anonymizer, CodesStayTheSameAcrossChunksAndNumberingIsShared) {
  const FakeLibrary lib = names_and_places();
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  // With a limit of 5, each line forms its own chunk; lower-case "jan" is not found by the fake,
  // and "8011MG" without a space is a new pair that gets LOCATIE-3.
  CountingLines src{{U"Jan in Zwolle\n", U"niets\n", U"Piet, 8011 MG\n", U"jan en Jan, 8011MG\n"}};
  RunStats stats;
  auto stream = anon.anonymize_stream(src.source(), stats, 5);
  std::vector<std::string> outs;
  while (auto c = stream.next()) outs.push_back(utf8(*c));
  const std::vector<std::string> expected = {"[PERSOON-1] in [LOCATIE-1]\n", "niets\n",
                                             "[PERSOON-2], [LOCATIE-2]\n",
                                             "jan en [PERSOON-1], [LOCATIE-3]\n"};
  EXPECT_EQ(outs, expected);
  EXPECT_EQ(stats.count(U"locatie"), 3u);
  EXPECT_EQ(stats.count(U"persoon"), 3u);
  // One library call per chunk.
  EXPECT_EQ(lib.calls, 4);
}

TEST(Anonymizer, ANewStreamNumbersFromOne) {
  const FakeLibrary lib = names_and_places();
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  // Each anonymize call starts a fresh table, so Jan gets 1 again.
  EXPECT_EQ(utf8(anon.anonymize(U"Piet\n").first), "[PERSOON-1]\n");
  EXPECT_EQ(utf8(anon.anonymize(U"Jan\n").first), "[PERSOON-1]\n");
}

TEST(Anonymizer, EmptyInputGivesNoChunkAndNoCounts) {
  const FakeLibrary lib = names_and_places();
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  const auto [out, stats] = anon.anonymize(U"");
  EXPECT_EQ(out, U"");
  EXPECT_TRUE(stats.empty());
  // Empty input never reaches the library.
  EXPECT_EQ(lib.calls, 0);
}

TEST(Anonymizer, StreamReadsNothingAheadAndTheConsumerMayStop) {
  const FakeLibrary lib = names_and_places();
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  CountingLines src;
  // Each line is longer than the limit of 10, so each one becomes a chunk.
  for (int i = 0; i < 5; ++i) src.lines.push_back(U"Jan op 9 mei in 8011 MG\n");
  RunStats stats;
  {
    auto stream = anon.anonymize_stream(src.source(), stats, 10);
    EXPECT_EQ(src.pulled, 0u);
    EXPECT_EQ(lib.calls, 0);
    ASSERT_TRUE(stream.next());
    EXPECT_EQ(src.pulled, 1u);
    ASSERT_TRUE(stream.next());
    EXPECT_EQ(src.pulled, 2u);
  }  // the consumer stops after the second of five chunks
  // Only the two chunks taken were annotated and counted.
  EXPECT_EQ(lib.calls, 2);
  EXPECT_EQ(stats.count(U"persoon"), 2u);
  EXPECT_EQ(stats.count(U"datum"), 2u);
  EXPECT_EQ(stats.count(U"locatie"), 2u);
  // No counted key starts with "extra ".
  for (const auto& [key, n] : stats.by_type()) EXPECT_NE(key.rfind(U"extra ", 0), 0u);
}

TEST(Anonymizer, AFailingChunkEndsTheStreamAndKeepsEarlierCounts) {
  FakeLibrary lib = names_and_places();
  // The second call to annotate throws.
  lib.fail_on_call = 2;
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  CountingLines src{{U"Jan\n", U"Piet\n", U"Jan\n"}};
  RunStats stats;
  auto stream = anon.anonymize_stream(src.source(), stats, 1);
  EXPECT_EQ(utf8(*stream.next()), "[PERSOON-1]\n");
  // The error goes to the caller of next, and the stream ends afterwards.
  EXPECT_THROW(stream.next(), deid::CacheError);
  EXPECT_FALSE(stream.next());
  EXPECT_EQ(lib.calls, 2);
  // Only the first chunk's finding is counted.
  EXPECT_EQ(stats.count(U"persoon"), 1u);
}

// A library that finds "Jan" and raises a flag while it works: a cancel
// that arrives in the middle of a chunk.
class CancelledMidChunk final : public deid::Library {
 public:
  // Keeps a reference to the caller's flag, which must outlive this object.
  explicit CancelledMidChunk(bool& flag) : flag_(flag) {}
  [[nodiscard]] std::vector<deid::Annotation> annotate(std::u32string_view text,
                                                       deid::FilterGroupSet) const override {
    // The counter is mutable because annotate is const.
    ++calls;
    std::vector<deid::Annotation> out;
    for (std::size_t p = text.find(U"Jan"); p != std::u32string_view::npos;
         p = text.find(U"Jan", p + 1))
      out.push_back({U"persoon", U"Jan", p, p + 3});
    // Calls count from 1, so a raise_on_call of 0 never raises the flag.
    if (calls == raise_on_call) flag_ = true;
    return out;
  }
  // No lookup structure and no tokenizer.
  [[nodiscard]] const deid::LookupStruct* lookup_struct(std::string_view) const override {
    return nullptr;
  }
  [[nodiscard]] const deid::Tokenizer* tokenizer(std::string_view) const override {
    return nullptr;
  }
  mutable int calls = 0;
  int raise_on_call = 2;

 private:
  bool& flag_;
};

TEST(Anonymizer, AStopInsideAChunkEndsTheStreamWithNothingOfThatChunk) {
  bool cancelled = false;
  CancelledMidChunk lib(cancelled);
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  CountingLines src{{U"Jan\n", U"Jan 9 mei\n", U"Jan\n"}};
  RunStats stats;
  auto stream = anon.anonymize_stream(src.source(), stats, 1);
  // The predicate is read while the stream runs, so a flag raised during a chunk takes effect.
  stream.stop_when([&] { return cancelled; });
  EXPECT_EQ(utf8(*stream.next()), "[PERSOON-1]\n");
  // The flag goes up while the library reads the second chunk: that chunk
  // never comes out (not even unredacted), the stream ends, nothing more
  // is read or counted.
  EXPECT_FALSE(stream.next());
  EXPECT_FALSE(stream.next());
  // Two calls and two lines read: the stream stopped after the interrupted chunk.
  EXPECT_EQ(lib.calls, 2);
  EXPECT_EQ(src.pulled, 2u);
  EXPECT_EQ(stats.count(U"persoon"), 1u);
  // "9 mei" in the dropped chunk is not counted.
  EXPECT_EQ(stats.count(U"datum"), 0u);
}

TEST(Anonymizer, AStopThatNeverFiresChangesNothing) {
  bool cancelled = false;
  CancelledMidChunk lib(cancelled);
  lib.raise_on_call = 0;
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  CountingLines src{{U"Jan\n", U"Jan 9 mei\n"}};
  RunStats stats;
  auto stream = anon.anonymize_stream(src.source(), stats, 1);
  stream.stop_when([&] { return cancelled; });
  std::string out;
  while (auto c = stream.next()) out += utf8(*c);
  // Jan keeps PERSOON-1 in the second chunk, and the own detectors number "9 mei" as DATUM-1.
  EXPECT_EQ(out, "[PERSOON-1]\n[PERSOON-1] [DATUM-1]\n");
}

TEST(Anonymizer, RunsTheLibraryOnTheEnabledGroupsMinusTheDisabledOnes) {
  using deid::FilterGroup;
  using deid::FilterGroupSet;
  const FakeLibrary lib = names_and_places();
  const Anonymizer none(lib, std::nullopt, std::nullopt);
  static_cast<void>(none.anonymize(U"x"));
  // With no enabled set, every group is active.
  EXPECT_EQ(lib.seen_active.back(), FilterGroupSet::all());

  // Enabled {Names, Dates} minus disabled {Dates, Urls} leaves {Names}.
  const Anonymizer some(lib, FilterGroupSet{FilterGroup::Names, FilterGroup::Dates},
                        FilterGroupSet{FilterGroup::Dates, FilterGroup::Urls});
  static_cast<void>(some.anonymize(U"x"));
  EXPECT_EQ(lib.seen_active.back(), FilterGroupSet{FilterGroup::Names});

  // With no enabled set, the active groups are all groups minus the disabled ones.
  const Anonymizer off(lib, std::nullopt, FilterGroupSet{FilterGroup::Dates, FilterGroup::Urls});
  static_cast<void>(off.anonymize(U"x"));
  EXPECT_EQ(lib.seen_active.back(),
            (FilterGroupSet{FilterGroup::Dates, FilterGroup::Urls}.complement()));
}

TEST(Anonymizer, DisabledGroupsSwitchOwnDetectorsOff) {
  // An empty fake, so only the own detectors find anything.
  const FakeLibrary lib;
  const std::u32string text = U"Op 9 mei naar 8011 MG.\n";
  struct Row {
    const char* name;
    std::optional<deid::FilterGroupSet> disabled;
    const char* out;
  };
  const std::vector<Row> rows = {
      {"absent counts as empty", std::nullopt, "Op [DATUM-1] naar [LOCATIE-1].\n"},
      {"dates off", deid::FilterGroupSet{deid::FilterGroup::Dates}, "Op 9 mei naar [LOCATIE-1].\n"},
      {"locations off", deid::FilterGroupSet{deid::FilterGroup::Locations},
       "Op [DATUM-1] naar 8011 MG.\n"},
  };
  for (const auto& row : rows) {
    const Anonymizer anon(lib, std::nullopt, row.disabled);
    EXPECT_EQ(utf8(anon.anonymize(text).first), row.out) << row.name;
  }
}

TEST(Anonymizer, WithoutListsPseudonymShapesReachTheLibraryUnchanged) {
  const FakeLibrary lib;
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  EXPECT_EQ(utf8(anon.anonymize(U"zie <ABC_1234>\n").first), "zie <ABC_1234>\n");
  // The pseudonym-shaped text reaches the library exactly as written and is not redacted.
  EXPECT_EQ(utf8(lib.seen_texts.back()), "zie <ABC_1234>\n");
}

TEST(Anonymizer, PseudonymPatternHasTheListPseudonymShape) {
  const auto& p = detail::pseudonym_pattern();
  struct Row {
    const char* text;
    bool whole;
  };
  // A match counts only when it covers the whole text; too few digits, lower case or a missing
  // underscore before the digits each fail.
  const std::vector<Row> rows = {{"<PERSOON_001>", true},
                                 {"<ABC_1234>", true},
                                 {"<LOC_ATIE_12345>", true},
                                 {"<PERSOON_01>", false},
                                 {"<persoon_001>", false},
                                 {"<PERSOON001>", false},
                                 {"<PERSOON_\xd9\xa1\xd9\xa2\xd9\xa3>", true}};
  for (const auto& row : rows) {
    const auto text = u32(row.text);
    const auto m = p.search(text);
    EXPECT_EQ(m && m->start == 0 && m->end == text.size(), row.whole) << row.text;
  }
}

// The pseudonym shape is matched without the regex engine: it must find
// what the pattern finds, at every start and with every range end.
TEST(Anonymizer, PseudonymPatternFindsWhatTheRegexFinds) {
  // The reference regex that the hand-written matcher must agree with.
  const text::Regex re(U"<[A-Z_]+_\\d{3,}>");
  const auto& p = detail::pseudonym_pattern();
  // Nested brackets, runs of underscores, too few digits, a missing close, a hyphen, a space
  // before the close and two pseudonyms back to back, among others.
  const std::vector<const char*> texts = {"<<PERSOON_001>>",
                                          "<A__123>",
                                          "<__123>",
                                          "<_123>",
                                          "<A_12> <B_345>",
                                          "<A_123",
                                          "x<B_1234>y<C_99>",
                                          "<A_B_C_0001>",
                                          "<A-B_123>",
                                          "<A_123 >",
                                          "\xee\x80\x81<A_999>\xee\x80\x82",
                                          "<A_\xd9\xa1\xd9\xa2\xd9\xa3>",
                                          "<ABC_1234><ABC_1234>"};
  for (const char* t : texts) {
    const auto text = u32(t);
    // Every start pos and range end with pos <= end <= size is tried, for search and for match_at.
    for (std::size_t end = 0; end <= text.size(); ++end) {
      for (std::size_t pos = 0; pos <= end; ++pos) {
        const auto want = re.search(text, pos, end);
        const auto got = p.search(text, pos, end);
        ASSERT_EQ(got.has_value(), want.has_value()) << t << " from " << pos << " to " << end;
        if (want) {
          EXPECT_EQ(got->start, want->start) << t;
          EXPECT_EQ(got->end, want->end) << t;
        }
        EXPECT_EQ(p.match_at(text, pos, end).has_value(), re.match_at(text, pos, end).has_value())
            << t << " at " << pos << " to " << end;
      }
    }
  }
}

TEST(Anonymizer, CommonWordCheckUsesTheLibraryWhitelistWhenPresent) {
  FakeLibrary lib;
  // Without a whitelist no word counts as common.
  EXPECT_FALSE(detail::deduce_common_word_check(lib)(U"de"));
  lib.whitelist =
      std::make_unique<testing::FakeWordLookup>(std::set<std::u32string, std::less<>>{U"de"});
  const auto check = detail::deduce_common_word_check(lib);
  EXPECT_TRUE(check(U"de"));
  EXPECT_FALSE(check(U"Jansen"));
  // A lookup of the wrong type counts as absent.
  lib.whitelist =
      std::make_unique<testing::FakeStreetLookup>(std::vector<std::vector<std::u32string>>{});
  // The lookup exists but is of another type, so the check again answers false.
  EXPECT_FALSE(detail::deduce_common_word_check(lib)(U"de"));
}

}  // namespace
}  // namespace engine

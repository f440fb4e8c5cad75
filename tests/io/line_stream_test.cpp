/*
 * Exercises io::LineStream and io::iter_lines_smart on small temporary files. It checks which
 * encoding each file gets, how lines are split with their endings kept, and how bad bytes are
 * repaired. It also checks progress, which is reported as (done, total) byte pairs through a
 * callback and throttled by an injected clock. Table rows compare each file's lines and detected
 * encoding. Other tests cut the input into tiny read blocks or bounded pieces and require the same
 * text as a whole read. A stream touches neither the file nor the clock until the first next(),
 * and it makes its final report only once it is read to the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "io/text_io.h"
#include "temp_files.h"
#include "text/utf.h"

namespace {

using io::StreamEncoding;
using io_test::B;
using io_test::TempDir;
using io_test::wide_ascii;
using Lines = std::vector<std::u32string>;
using Reports = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Calls next() until it returns an empty optional, so the stream always reaches its end; the final
// progress report and the file release tested below depend on that.
Lines read_all(io::LineStream& stream) {
  Lines lines;
  while (auto line = stream.next()) lines.push_back(std::move(*line));
  return lines;
}

// The block-boundary rows put a CR, a CR LF pair or a multibyte character at offset READ_BLOCK -
// 1. They test a cut between blocks only while this value equals the stream's default block size.
constexpr std::size_t READ_BLOCK = 65536;  // the reader's block size

// One table row: the raw file bytes, the lines next() must hand out with their endings, and the
// encoding the stream must report once it is drained.
struct LinesCase {
  const char* name;
  std::string bytes;
  Lines expected;
  StreamEncoding encoding;
};
// Test names and failure messages show the row name only.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class LineStreamLinesTest : public ::testing::TestWithParam<LinesCase> {};

// The third check shows that an exhausted stream stays exhausted: another next() after the last
// line still returns nothing.
TEST_P(LineStreamLinesTest, HandsOutLinesWithTheirEndings) {
  TempDir dir;
  const auto path = dir.write("in.txt", GetParam().bytes);
  auto stream = io::iter_lines_smart(path);
  EXPECT_EQ(read_all(stream), GetParam().expected);
  EXPECT_EQ(stream.encoding(), GetParam().encoding);
  EXPECT_FALSE(stream.next().has_value());
}

// Builds n copies of c, to match the long ASCII runs that the block-boundary rows put in front of
// the interesting bytes.
std::u32string as(std::size_t n, char32_t c) { return std::u32string(n, c); }

// Only CR, LF and CR LF end a line. An LF followed by a CR is two endings, so "a\n\rb" gives
// "a\n", "\r", "b". U+2028, U+0085, VT and FF stay inside the line. The encoding holds for the
// whole file: one stray byte after 70000 bytes of ASCII still makes it Windows1252. One valid
// UTF-8 sequence with one stray byte is Utf8Repaired, but with two strays it is Windows1252.
// Without a BOM, UTF-16 is read as little-endian unless the big-endian reading looks like Latin
// text.
INSTANTIATE_TEST_SUITE_P(
    Files, LineStreamLinesTest,
    ::testing::Values(
        LinesCase{"Empty", "", {}, StreamEncoding::Utf8},
        LinesCase{"OnlyBom", "\xEF\xBB\xBF", {}, StreamEncoding::Utf8Bom},
        LinesCase{
            "LfCrCrLf", "a\nb\rc\r\nd", {U"a\n", U"b\r", U"c\r\n", U"d"}, StreamEncoding::Utf8},
        LinesCase{"CrThenLetter", "a\rb", {U"a\r", U"b"}, StreamEncoding::Utf8},
        LinesCase{"LfCrIsTwoEndings", "a\n\rb", {U"a\n", U"\r", U"b"}, StreamEncoding::Utf8},
        LinesCase{"EmptyLines", "\n\r\n\r", {U"\n", U"\r\n", U"\r"}, StreamEncoding::Utf8},
        LinesCase{"OtherBreaksStayInLine",
                  "a\xE2\x80\xA8"
                  "b\xE2\x80\xA9"
                  "c\xC2\x85"
                  "d\v\f\x1C\x1D\x1E"
                  "e\n",
                  {U"a\u2028b\u2029c\u0085d\v\f\x1C\x1D\x1E"
                   "e\n"},
                  StreamEncoding::Utf8},
        LinesCase{"BomRemovedOnlyAtStart",
                  "\xEF\xBB\xBF"
                  "a\r\n\xEF\xBB\xBF"
                  "b",
                  {U"a\r\n", U"\uFEFFb"},
                  StreamEncoding::Utf8Bom},
        LinesCase{"Utf8BomIllFormedBecomesFffd",
                  "\xEF\xBB\xBF"
                  "a\xFF"
                  "b\n",
                  {U"a\uFFFDb\n"},
                  StreamEncoding::Utf8Bom},
        LinesCase{"Windows1252UndefinedByte",
                  "\x80\x81\xE9\n\x9D",
                  {U"€\uFFFDé\n", U"\uFFFD"},
                  StreamEncoding::Windows1252},
        LinesCase{"Utf8WithAStrayByteIsRepaired",
                  "Cli\xC3\xABnt \x80 Jan\n",
                  {U"Cliënt € Jan\n"},
                  StreamEncoding::Utf8Repaired},
        LinesCase{"RepairedCutSequenceAndUndefinedByte",
                  "\xC3\xAB\xC3\xAB \xC3 x\x81\n",
                  {U"ëë Ã x\uFFFD\n"},
                  StreamEncoding::Utf8Repaired},
        LinesCase{"MoreStrayBytesThanUtf8IsWindows1252",
                  "\xC3\xAB \x80\x80",
                  {U"Ã« €€"},
                  StreamEncoding::Windows1252},
        LinesCase{"Windows1252ForBadByteFarAway",
                  std::string(70000, 'a') + "\n\xE9",
                  {as(70000, U'a') + U"\n", U"é"},
                  StreamEncoding::Windows1252},
        LinesCase{"Utf16LeBom",
                  B("\xFF\xFE"
                    "a\0\r\0\n\0\x3D\xD8\x00\xDE"),
                  {U"a\r\n", U"\U0001F600"},
                  StreamEncoding::Utf16},
        LinesCase{"Utf16BeBom", B("\xFE\xFF\0a\0\n\0b"), {U"a\n", U"b"}, StreamEncoding::Utf16},
        LinesCase{"Utf16NoBomIsLittleEndian",
                  wide_ascii("ab\ncd", 2),
                  {U"ab\n", U"cd"},
                  StreamEncoding::Utf16},
        LinesCase{"Utf16BeWithoutBomOfLatinTextReadAsBe",
                  wide_ascii("ab\ncd", 2, true),
                  {U"ab\n", U"cd"},
                  StreamEncoding::Utf16BE},
        // A character whose low byte is 0x0A is no line feed (the byte-level
        // way once cut big-endian UTF-16 there).
        LinesCase{"Utf16BeWithoutBomCharacterWithALineFeedByte",
                  B("\0a\0b\x01\x0A\0c\0\n\0d"),
                  {U"ab\u010Ac\n", U"d"},
                  StreamEncoding::Utf16BE},
        LinesCase{"Utf32BeWithoutBomReadAsBe",
                  wide_ascii("ab\n", 4, true),
                  {U"ab\n"},
                  StreamEncoding::Utf32BE},
        LinesCase{"Utf16LoneSurrogateAndOddByte",
                  B("\xFF\xFE\x00\xDC"
                    "a\0b"),
                  {U"\uFFFDa\uFFFD"},
                  StreamEncoding::Utf16},
        LinesCase{
            "Utf32NoBom", wide_ascii("ab\r\ncd", 4), {U"ab\r\n", U"cd"}, StreamEncoding::Utf32},
        LinesCase{"Utf32BeBomOutOfRange",
                  B("\0\0\xFE\xFF\0\0\0a\0\x11\0\0"),
                  {U"a\uFFFD"},
                  StreamEncoding::Utf32},
        // Line endings and characters that straddle the reader's block ends.
        LinesCase{"CrLfAcrossReadBlocks",
                  std::string(READ_BLOCK - 1, 'a') + "\r\nb",
                  {as(READ_BLOCK - 1, U'a') + U"\r\n", U"b"},
                  StreamEncoding::Utf8},
        LinesCase{"CrAtEndOfBlockThenLetter",
                  std::string(READ_BLOCK - 1, 'a') + "\rb",
                  {as(READ_BLOCK - 1, U'a') + U"\r", U"b"},
                  StreamEncoding::Utf8},
        LinesCase{"CrAtEndOfFile",
                  std::string(READ_BLOCK - 1, 'a') + "\r",
                  {as(READ_BLOCK - 1, U'a') + U"\r"},
                  StreamEncoding::Utf8},
        LinesCase{"Utf8CharacterAcrossReadBlocks",
                  std::string(READ_BLOCK - 1, 'a') + "\xE2\x82\xAC\n",
                  {as(READ_BLOCK - 1, U'a') + U"€\n"},
                  StreamEncoding::Utf8},
        LinesCase{"Utf16CrLfAcrossReadBlocks",
                  B("\xFF\xFE") + wide_ascii(std::string(READ_BLOCK / 2 - 2, 'a') + "\r\nb", 2),
                  {as(READ_BLOCK / 2 - 2, U'a') + U"\r\n", U"b"},
                  StreamEncoding::Utf16},
        LinesCase{"LineLongerThanManyBlocks",
                  std::string(3 * READ_BLOCK + 5, 'x') + "\ny",
                  {as(3 * READ_BLOCK + 5, U'x') + U"\n", U"y"},
                  StreamEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

// Every cut of the file into read blocks must give the same lines: pairs CR LF,
// and characters of several bytes, whose parts arrive in different blocks.
TEST(LineStream, SmallReadBlocksGiveTheSameLines) {
  // Each file mixes CR, LF and CR LF with characters of several bytes, surrogate pairs or
  // four-byte UTF-32 units. Block sizes 1 to 9 then cut each of them at every inner offset.
  const std::string files[] = {
      "a\r\nb\rc\n\r\n\rd",
      "\xEF\xBB\xBF"
      "\xC3\xA9\r\n\xE2\x82\xAC\r\xF0\x9F\x98\x80\n",
      "\xEF\xBB\xBF"
      "a\xF0\x9F\r\n\xE2\x82",  // cut sequences become U+FFFD
      "caf\xE9\r\n\x81\r",
      B("\xFF\xFE"
        "a\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\x00\xDC"
        "b"),
      B("\0\0\xFE\xFF\0\0\0\r\0\0\0\n\0\x01\xF6\x00\0\0\0\r"),
  };
  TempDir dir;
  for (const auto& bytes : files) {
    const auto path = dir.write("in.txt", bytes);
    // The read with the default block is the reference that every small-block read must match.
    auto whole = io::iter_lines_smart(path);
    const Lines expected = read_all(whole);
    for (std::size_t block = 1; block <= 9; ++block) {
      Reports reports;
      // The fourth argument is the read block size. The clock is left empty, but a callback is
      // still passed so that the final report can be checked.
      io::LineStream stream(
          path, [&](auto d, auto t) { reports.emplace_back(d, t); }, {}, block);
      EXPECT_EQ(read_all(stream), expected) << testing::PrintToString(bytes) << " block " << block;
      ASSERT_FALSE(reports.empty());
      // The last report must be (size, size) whatever the block size: every byte is counted, BOM
      // bytes included.
      EXPECT_EQ(reports.back(),
                std::make_pair(std::uint64_t{bytes.size()}, std::uint64_t{bytes.size()}));
    }
  }
}

// A clock that moves forward by `step` every time it is read.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  std::chrono::milliseconds step{0};
  // Lets tests prove that the stream never consulted the clock.
  int reads = 0;
  // The lambda captures this, so the FakeClock must outlive any stream that holds the function.
  // Each call counts a read and advances now by step before returning it. A step of 0 therefore
  // freezes time.
  io::MonotonicClock fn() {
    return [this] {
      ++reads;
      now += step;
      return now;
    };
  }
};

// step_ms is how far the fake clock moves on each read. expected lists every (done, total) pair
// the callback received, in order.
struct ProgressCase {
  const char* name;
  std::string bytes;
  int step_ms;
  Reports expected;
};
// Test names and failure messages show the row name only.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class LineStreamProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(LineStreamProgressTest, ReportsConsumedBytes) {
  TempDir dir;
  const auto path = dir.write("in.txt", GetParam().bytes);
  FakeClock clock{{}, std::chrono::milliseconds(GetParam().step_ms)};
  Reports reports;
  io::LineStream stream(
      path, [&](auto done, auto total) { reports.emplace_back(done, total); }, clock.fn());
  read_all(stream);
  EXPECT_EQ(reports, GetParam().expected);
}

// A step of 0 gives only the final report, while steps of 125, 250 and 300 ms also let
// intermediate reports through. In those rows the final report repeats the last pair, so
// BomLineCountsThreeBytes ends with {7, 7} twice. done counts file bytes consumed rather than
// characters. The BOM adds 3, a UTF-16 surrogate pair 4 and each UTF-32 character 4, so the UTF-16
// row reports {6, 10} after "a\n" plus its 2-byte BOM.
INSTANTIATE_TEST_SUITE_P(
    Files, LineStreamProgressTest,
    ::testing::Values(
        ProgressCase{"EmptyFileOneFinalReport", "", 300, {{0, 0}}},
        ProgressCase{"OnlyBomStartsAtThree", "\xEF\xBB\xBF", 300, {{3, 3}}},
        ProgressCase{"BomLineCountsThreeBytes",
                     "\xEF\xBB\xBF"
                     "a\r\nb",
                     300,
                     {{6, 7}, {7, 7}, {7, 7}}},
        ProgressCase{"FastReadOnlyFinalReport", "a\nb\nc\n", 0, {{6, 6}}},
        ProgressCase{"ThrottledToQuarterSecond", "a\nb\nc\nd\n", 125, {{4, 8}, {8, 8}, {8, 8}}},
        ProgressCase{"ExactlyQuarterSecondReports", "a\nb\n", 250, {{2, 4}, {4, 4}, {4, 4}}},
        ProgressCase{"Utf8MultiByteLength",
                     "\xC3\xA9\xE2\x82\xAC\n\xF0\x9F\x98\x80",
                     300,
                     {{6, 10}, {10, 10}, {10, 10}}},
        ProgressCase{
            "Windows1252OneBytePerCharacter", "\xE9\x81\n\x80", 300, {{3, 4}, {4, 4}, {4, 4}}},
        ProgressCase{"Utf16SurrogatePairIsFourBytes",
                     B("\xFF\xFE"
                       "a\0\n\0\x3D\xD8\x00\xDE"),
                     300,
                     {{6, 10}, {10, 10}, {10, 10}}},
        ProgressCase{
            "Utf16NoBomStillGetsAllowance", wide_ascii("a\nb", 2), 300, {{6, 6}, {6, 6}, {6, 6}}},
        ProgressCase{"Utf32FourBytesPerCharacter",
                     B("\xFF\xFE\0\0"
                       "a\0\0\0\n\0\0\0b\0\0\0"),
                     300,
                     {{12, 16}, {16, 16}, {16, 16}}},
        // U+FFFD takes 3 bytes where the bad byte took 1: the count is capped.
        ProgressCase{"CountCappedAtTotal", "\xEF\xBB\xBF\xFF\xFF", 300, {{5, 5}, {5, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Building the stream opens nothing and reads no clock, so encoding() stays empty until the first
// next(). A file written after construction is therefore still read.
TEST(LineStream, CreatingTouchesNothing) {
  TempDir dir;
  const auto path = dir.path() / "later.txt";
  FakeClock clock{{}, std::chrono::milliseconds(300)};
  Reports reports;
  io::LineStream stream(
      path, [&](auto d, auto t) { reports.emplace_back(d, t); }, clock.fn());
  EXPECT_FALSE(stream.encoding().has_value());
  EXPECT_EQ(clock.reads, 0);
  dir.write("later.txt", "x\n");  // written after the stream was made
  EXPECT_EQ(stream.next(), U"x\n");
  EXPECT_EQ(stream.encoding(), StreamEncoding::Utf8);
}

// Opening is put off until the first next(), so a missing path throws FileSystemError there rather
// than from iter_lines_smart.
TEST(LineStream, MissingFileFailsAtFirstLineRequest) {
  TempDir dir;
  auto stream = io::iter_lines_smart(dir.path() / "absent.txt");
  try {
    stream.next();
    FAIL() << "no FileSystemError";
  } catch (const io::FileSystemError& e) {
    EXPECT_STREQ(e.kind(), "FileSystemError");
  }
}

// With an empty progress callback the stream never reads the clock at all.
TEST(LineStream, NoClockReadsWithoutCallback) {
  TempDir dir;
  const auto path = dir.write("in.txt", "a\nb\n");
  FakeClock clock{{}, std::chrono::milliseconds(300)};
  io::LineStream stream(path, {}, clock.fn());
  EXPECT_EQ(read_all(stream).size(), 2u);
  EXPECT_EQ(clock.reads, 0);
}

// FakeClock{} has a step of 0, so no intermediate report is ever due. Destroying the stream before
// its end must not add the final report either, which leaves reports empty.
TEST(LineStream, AbandonedStreamMakesNoFinalReport) {
  TempDir dir;
  const auto path = dir.write("in.txt", "a\nb\nc\n");
  Reports reports;
  {
    FakeClock clock{};
    io::LineStream stream(
        path, [&](auto d, auto t) { reports.emplace_back(d, t); }, clock.fn());
    EXPECT_EQ(stream.next(), U"a\n");
  }
  EXPECT_TRUE(reports.empty());
}

// The final report comes once: after exhaustion, a further next() returns nothing and reports
// nothing, so a one-byte file gives exactly {1, 1}.
TEST(LineStream, ExhaustedStreamReportsOnce) {
  TempDir dir;
  const auto path = dir.write("in.txt", "a");
  Reports reports;
  FakeClock clock{};
  io::LineStream stream(
      path, [&](auto d, auto t) { reports.emplace_back(d, t); }, clock.fn());
  read_all(stream);
  EXPECT_FALSE(stream.next().has_value());
  EXPECT_EQ(reports, (Reports{{1, 1}}));
}

// The moved-to stream carries on from the read position of the first, handing out the second line
// and then nothing.
TEST(LineStream, MovedStreamContinues) {
  TempDir dir;
  const auto path = dir.write("in.txt", "a\nb\n");
  auto first = io::iter_lines_smart(path);
  EXPECT_EQ(first.next(), U"a\n");
  io::LineStream second = std::move(first);
  EXPECT_EQ(second.next(), U"b\n");
  EXPECT_FALSE(second.next().has_value());
}

#ifdef __linux__
// /proc/self/fd lists the process's open descriptors. The iterator's own descriptor is counted
// too, but it is open in every call, so differences between calls stay exact.
std::size_t open_descriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A stream holds one descriptor while it is partway through the file. It gives the descriptor back
// both when destroyed and when read to the end, even while the object still lives.
TEST(LineStream, ReleasesFileWhenDestroyedOrExhausted) {
  TempDir dir;
  const auto path = dir.write("in.txt", "a\nb\n");
  const std::size_t before = open_descriptors();
  {
    auto stream = io::iter_lines_smart(path);
    EXPECT_EQ(stream.next(), U"a\n");
    EXPECT_EQ(open_descriptors(), before + 1);
  }
  EXPECT_EQ(open_descriptors(), before);
  auto stream = io::iter_lines_smart(path);
  read_all(stream);
  EXPECT_EQ(open_descriptors(), before);
}
#endif

// UTF-8 notes with `strays` Windows-1252 bytes (a euro sign, an e acute)
// pasted in at spread places: the UTF-8 text stays as it is and each stray
// byte reads as its own character, however many there are.
TEST(LineStream, RepairsStrayBytesInUtf8Files) {
  const std::string line = "Cli\xC3\xABnt \xC3\x96zt\xC3\xBCrk woont in Z\xC3\xBCrich\n";
  const std::u32string decoded = U"Cliënt Öztürk woont in Zürich\n";
  // With 4000 lines of four valid two-byte sequences each, even 10000 strays leave the file
  // Utf8Repaired. repaired_bytes() counts each stray byte once.
  for (const std::size_t strays : {1, 10, 10000}) {
    SCOPED_TRACE(strays);
    std::string bytes;
    std::u32string expected;
    // At most three strays follow each line, so 4000 lines hold up to 12000 and the 10000 case
    // places all of them.
    for (std::size_t i = 0; i < 4000; ++i) {
      bytes += line;
      expected += decoded;
      // Three strays per line at most, so the lines before have them all.
      for (std::size_t k = 0; k < 3 && 3 * i + k < strays; ++k) {
        bytes += k % 2 == 0 ? "\x80" : "\xE9";
        expected += k % 2 == 0 ? U"€" : U"é";
      }
    }
    TempDir dir;
    auto stream = io::iter_lines_smart(dir.write("mixed.txt", bytes));
    std::u32string text;
    for (const auto& l : read_all(stream)) text += l;
    EXPECT_EQ(stream.encoding(), StreamEncoding::Utf8Repaired);
    EXPECT_EQ(stream.repaired_bytes(), strays);
    // EXPECT_TRUE prints no operands on failure. EXPECT_EQ would print both texts, each about
    // 120000 characters long (4000 lines of 30).
    EXPECT_TRUE(text == expected);
  }
}

// A file read as Windows1252 reports zero repaired bytes, unlike the Utf8Repaired files above.
TEST(LineStream, ReadsAWindows1252FileWhole) {
  TempDir dir;
  auto stream = io::iter_lines_smart(dir.write("cp1252.txt", "Cli\xEBnt \x80 5\r\nZ\xFCrich"));
  EXPECT_EQ(read_all(stream), (Lines{U"Cliënt € 5\r\n", U"Zürich"}));
  EXPECT_EQ(stream.encoding(), StreamEncoding::Windows1252);
  EXPECT_EQ(stream.repaired_bytes(), 0U);
}

// Long lines come in pieces of at most the bound (plus one character that a
// piece's end cut), with no line ending inside; joined, they are the lines,
// whatever the read block.
TEST(LineStream, HandsOutLongLinesInPieces) {
  // Each file has runs longer than the bounds 1 to 6, characters of several bytes or surrogate
  // pairs, and CR LF pairs that a piece's end can fall between.
  const std::string files[] = {
      "abcdefghij\r\nkl\rmnopqrstuvwxyz",
      "\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 Jan Jansen\n\n",
      "Cli\xC3\xABnt \x80 Jan Jansen woont hier\r\n",
      B("\xFF\xFE"
        "a\0b\0c\0\r\0\n\0\x3D\xD8\x00\xDE"
        "d\0e\0f\0"),
  };
  TempDir dir;
  for (const auto& bytes : files) {
    const auto path = dir.write("in.txt", bytes);
    auto whole = io::iter_lines_smart(path);
    std::u32string expected;
    for (const auto& l : read_all(whole)) expected += l;
    // Every pairing of bound and block must join back into exactly the text of the whole read.
    for (std::size_t bound = 1; bound <= 6; ++bound) {
      for (std::size_t block : {std::size_t{1}, std::size_t{3}, READ_BLOCK}) {
        SCOPED_TRACE(testing::PrintToString(bytes) + " bound " + std::to_string(bound) + " block " +
                     std::to_string(block));
        io::LineStream stream(path, {}, {}, block);
        stream.limit_line_length(bound);
        std::u32string joined;
        while (auto piece = stream.next()) {
          EXPECT_LE(piece->size(), bound + 2);
          // If a piece holds a CR or LF, the first one sits in one of the last two positions, so
          // an ending only ever closes a piece.
          const auto ending = piece->find_first_of(U"\r\n");
          if (ending != std::u32string::npos) {
            EXPECT_GE(ending + 2, piece->size());
          }
          joined += *piece;
        }
        EXPECT_TRUE(joined == expected);
      }
    }
  }
}

// With a 1000-byte block and bound and a 300 ms clock, the 10000-byte line comes in pieces and
// progress is reported within it. The first report is (1000, 10000) and at least ten arrive before
// the end.
TEST(LineStream, ReportsProgressWithinALongLine) {
  TempDir dir;
  const auto path = dir.write("one_line.txt", std::string(10000, 'x'));
  FakeClock clock{{}, std::chrono::milliseconds(300)};
  Reports reports;
  io::LineStream stream(
      path, [&](auto d, auto t) { reports.emplace_back(d, t); }, clock.fn(), 1000);
  stream.limit_line_length(1000);
  read_all(stream);
  ASSERT_GE(reports.size(), 10U);
  EXPECT_EQ(reports.front(), std::make_pair(std::uint64_t{1000}, std::uint64_t{10000}));
  EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{10000}, std::uint64_t{10000}));
}

// A file cut short while it is read ends the stream with an error instead of
// handing out what is left as if it were the whole file.
TEST(LineStream, FailsWhenTheFileIsShortenedWhileRead) {
  // The check runs once on UTF-8 and once on UTF-16 with a BOM, so that both decoding paths meet
  // the cut.
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "regel " + std::to_string(i) + "\n";
    const std::string bytes = wide ? "\xFF\xFE" + wide_ascii(text, 2) : text;
    const auto path = dir.write("in.txt", bytes);
    // A 16-byte block means only a small part of the file of about 200 KB has been read when it is
    // halved.
    io::LineStream stream(path, {}, {}, 16);
    ASSERT_TRUE(stream.next().has_value());
    // Halving the file after the first line must make the rest of the read throw InputChangedError
    // instead of ending early as if the file were complete.
    std::filesystem::resize_file(path, bytes.size() / 2);
    EXPECT_THROW(read_all(stream), io::InputChangedError);
  }
}

// Growth is not an error: with 2-byte blocks, the appended "c\n" is handed out after the file's
// original end.
TEST(LineStream, AcceptsAFileThatGrowsWhileRead) {
  TempDir dir;
  const auto path = dir.write("in.txt", "a\nb\n");
  io::LineStream stream(path, {}, {}, 2);
  EXPECT_EQ(stream.next(), U"a\n");
  std::ofstream(path, std::ios::app) << "c\n";
  EXPECT_EQ(read_all(stream), (Lines{U"b\n", U"c\n"}));
}

}  // namespace

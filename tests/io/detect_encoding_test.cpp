/*
 * Checks how io::detail::detect_encoding chooses a StreamEncoding for a file, and checks that
 * io::detail::tally_utf8 agrees with a whole-string UTF-8 check. Each parametrised row writes its
 * bytes to a temporary file and compares the encoding chosen. The rows exercise byte order marks,
 * the share of zero bytes in a leading sample, and UTF-8 validity over the whole file. That
 * validity check includes characters that straddle the sample end or the first validation block.
 * Further tests vary the sample size, use a missing file, and split UTF-8 samples at every
 * position and block size.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "io/text_io.h"
#include "temp_files.h"
#include "text/utf.h"

namespace {

using io::StreamEncoding;
using io_test::B;
using io_test::TempDir;
using io_test::wide_ascii;

struct DetectCase {
  const char* name;
  std::string bytes;
  StreamEncoding expected;
};
// Test names and failure messages show the row name only.
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class DetectEncodingTest : public ::testing::TestWithParam<DetectCase> {};

// A new TempDir per row keeps the files of different rows apart.
TEST_P(DetectEncodingTest, ChoosesStreamingDecoding) {
  TempDir dir;
  const auto path = dir.write("in.txt", GetParam().bytes);
  EXPECT_EQ(io::detail::detect_encoding(path), GetParam().expected);
}

// Four bytes: one zero, three letters; n copies give a share of exactly 0.25.
std::string quarter_zero(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += B("ab\0c");
  return s;
}

// Five bytes with one zero: a share of exactly 0.2.
std::string fifth_zero(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += B("abc\0d");
  return s;
}

// The three-byte sequence is used to place one character across a sample or block boundary.
const std::string EURO = "\xE2\x82\xAC";

// The rows fix these rules: an empty file and plain ASCII give Utf8, and a mark with nothing after
// it still gives Utf8Bom. A mark followed by two zero bytes is taken as UTF-32 even if UTF-16 was
// meant. An invalid byte anywhere, even past the 4096-byte sample or past the first 1,048,576
// bytes, gives Windows1252, and so does a sequence cut off at the end of the file. A character
// split across either boundary stays Utf8.
INSTANTIATE_TEST_SUITE_P(
    Files, DetectEncodingTest,
    ::testing::Values(
        DetectCase{"Empty", "", StreamEncoding::Utf8},
        DetectCase{"Ascii", "Jan\n", StreamEncoding::Utf8},
        DetectCase{"Utf8Bom", "\xEF\xBB\xBFJan", StreamEncoding::Utf8Bom},
        DetectCase{"OnlyUtf8Bom", "\xEF\xBB\xBF", StreamEncoding::Utf8Bom},
        DetectCase{"Utf32LeBom", B("\xFF\xFE\0\0J\0\0\0"), StreamEncoding::Utf32},
        DetectCase{"Utf32BeBom", B("\0\0\xFE\xFF\0\0\0J"), StreamEncoding::Utf32},
        DetectCase{"Utf16LeBom", B("\xFF\xFEJ\0"), StreamEncoding::Utf16},
        DetectCase{"Utf16BeBom", B("\xFE\xFF\0J"), StreamEncoding::Utf16},
        DetectCase{"Utf16LeNulFirstLooksLikeUtf32", B("\xFF\xFE\0\0J\0"), StreamEncoding::Utf32},
        DetectCase{"Utf16NoBomShareExactlyHalf", wide_ascii("Jan de Vries\n", 2),
                   StreamEncoding::Utf16},
        DetectCase{"Utf32NoBom", wide_ascii("Jan\n", 4), StreamEncoding::Utf32},
        DetectCase{"ShareQuarterIsUtf16", quarter_zero(10), StreamEncoding::Utf16},
        DetectCase{"ShareExactlyFifthIsNotUtf16", fifth_zero(10), StreamEncoding::Utf8},
        DetectCase{"Windows1252", "caf\xE9\n", StreamEncoding::Windows1252},
        DetectCase{"BadByteAfterSample", std::string(5000, 'a') + "\xE9",
                   StreamEncoding::Windows1252},
        DetectCase{"BadByteAfterFirstMegabyte", std::string(1100000, 'a') + "\x81",
                   StreamEncoding::Windows1252},
        DetectCase{"TruncatedAtEndOfFile", std::string(10, 'a') + "\xE2\x82",
                   StreamEncoding::Windows1252},
        // The euro sign's three bytes straddle the end of the 4096-byte sample.
        DetectCase{"CharacterAcrossSampleEnd1", std::string(4095, 'a') + EURO,
                   StreamEncoding::Utf8},
        DetectCase{"CharacterAcrossSampleEnd2", std::string(4094, 'a') + EURO,
                   StreamEncoding::Utf8},
        DetectCase{"FourBytesAcrossSampleEnd", std::string(4093, 'a') + "\xF0\x9F\x98\x80",
                   StreamEncoding::Utf8},
        // ... and the end of the first 1,048,576-byte validation block.
        DetectCase{"CharacterAcrossBlockEnd", std::string(4096 + 1048575, 'a') + EURO,
                   StreamEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

// Six bytes with four zeros give Utf32 under the default sample, but the optional second argument
// limits the sample to 2 bytes, which holds no zero at all, so the same file reads as Utf8.
TEST(DetectEncoding, SmallerSampleChangesTheZeroShare) {
  // Zeros only after the first two bytes: a 2-byte sample sees none.
  TempDir dir;
  const auto path = dir.write("in.txt", B("ab\0\0\0\0"));
  EXPECT_EQ(io::detail::detect_encoding(path), StreamEncoding::Utf32);
  EXPECT_EQ(io::detail::detect_encoding(path, 2), StreamEncoding::Utf8);
}

// A missing file throws instead of falling back to a default encoding.
TEST(DetectEncoding, MissingFileIsFileSystemError) {
  TempDir dir;
  EXPECT_THROW(io::detail::detect_encoding(dir.path() / "absent.txt"), io::FileSystemError);
}

// For every sample and every split point, the first part is passed as a string and the rest is
// read from a file in blocks of 1, 2, 3 and 64 bytes. The tally counts no ill-formed bytes exactly
// when is_valid_utf8 accepts the whole sample. Split 0 puts everything in the file, and a split at
// the sample's size leaves the file empty.
TEST(TallyUtf8, AgreesWithWholeStringCheckAtEverySplitAndBlockSize) {
  const std::string samples[] = {
      "plain",
      "Ren\xC3\xA9",
      EURO + "x",
      "\xF0\x9F\x98\x80",
      "\xC3",
      "a\x80",
      "\xC0\xAF",
      "\xE0\x80\x80",
      "\xED\xA0\x80",
      "\xED\x9F\xBF",
      "\xF4\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xE2\x82",
      "\xFF",
      "x\xF0\x9F\x98",
  };
  TempDir dir;
  std::size_t id = 0;
  for (const auto& s : samples) {
    const bool expected = text::is_valid_utf8(s);
    for (std::size_t split = 0; split <= s.size(); ++split) {
      // id gives each split its own file name, so no file is overwritten while it is still being
      // read.
      const auto path = dir.write(std::to_string(id++), s.substr(split));
      for (std::size_t block : {1u, 2u, 3u, 64u}) {
        // The file is reopened for each block size so every pass starts at offset 0; the deleter
        // closes it at the end of the iteration.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> rest(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
        const io::Utf8Tally tally = io::detail::tally_utf8(s.substr(0, split), rest.get(), block);
        EXPECT_EQ(tally.ill_formed_bytes() == 0, expected)
            << "sample " << testing::PrintToString(s) << " split " << split << " block " << block;
      }
    }
  }
}

}  // namespace

/*
 * Checks io::read_text_smart, which decodes a whole file at once. With a BOM, UTF-8, UTF-16 and
 * UTF-32 are decoded strictly and ill-formed input throws DecodeError. Without a BOM, detection
 * chooses among UTF-16 or UTF-32 in either byte order, UTF-8, Windows-1252 and Latin-1. The
 * failure tests pin the error types, the encoding and line an error names, and that messages hold
 * neither path nor raw bytes. io::validate_txt_path returns an empty optional for names ending in
 * .txt in any case, and a fixed message otherwise.
 */
#include <gtest/gtest.h>

#include "io/text_io.h"
#include "temp_files.h"
#include "text/utf.h"

namespace {

using io_test::B;
using io_test::TempDir;
using io_test::wide_ascii;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};
// Test names and failure messages show the row name only.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class ReadTextSmartTest : public ::testing::TestWithParam<DecodeCase> {};

// The whole decoded text is compared, line endings included, since read_text_smart does not split
// lines.
TEST_P(ReadTextSmartTest, DecodesWholeFile) {
  TempDir dir;
  const auto path = dir.write("list.txt", GetParam().bytes);
  EXPECT_EQ(io::read_text_smart(path), GetParam().expected);
}

// Unlike LineStream, a file with a byte that Windows-1252 leaves undefined reads as Latin-1
// throughout, so "\x80" becomes U+0080 rather than the euro sign. A BOM is removed only at the
// start, and a second one stays as U+FEFF. Without a BOM, big-endian UTF-16 is taken when the
// little-endian reading is ill-formed.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadTextSmartTest,
    ::testing::Values(
        DecodeCase{"Empty", "", U""}, DecodeCase{"PlainAscii", "Jan\r\nPiet\n", U"Jan\r\nPiet\n"},
        DecodeCase{"Utf8", "Ren\xC3\xA9\n", U"René\n"},
        DecodeCase{"Utf8BomRemoved", "\xEF\xBB\xBFJan", U"Jan"},
        DecodeCase{"BomOnlyAtStartRemoved", "\xEF\xBB\xBF\xEF\xBB\xBFx", U"\uFEFFx"},
        DecodeCase{"OnlyBom", "\xEF\xBB\xBF", U""},
        DecodeCase{"Utf16LeBom", B("\xFF\xFEJ\0\xE9\0"), U"Jé"},
        DecodeCase{"Utf16BeBom", B("\xFE\xFF\0J\0\xE9"), U"Jé"},
        DecodeCase{"Utf16LeSurrogatePair", B("\xFF\xFE\x3D\xD8\x00\xDE"), U"\U0001F600"},
        DecodeCase{"Utf32LeBom", B("\xFF\xFE\0\0J\0\0\0\x00\xF6\x01\0"), U"J\U0001F600"},
        DecodeCase{"Utf32BeBom", B("\0\0\xFE\xFF\0\0\0J"), U"J"},
        DecodeCase{"Utf16LeNoBom", wide_ascii("Jan de Vries\n", 2), U"Jan de Vries\n"},
        DecodeCase{"Utf16BeNoBomWhenLeIllFormed",
                   // As LE the first unit is DC00, a lone low surrogate.
                   B("\0\xDC\0a\0b"), U"Üab"},
        DecodeCase{"Utf32LeNoBom", wide_ascii("Jan\n", 4), U"Jan\n"},
        DecodeCase{"Utf32BeNoBom", wide_ascii("Jan\n", 4, true), U"Jan\n"},
        DecodeCase{"Windows1252", "caf\xE9 \x80 \x93x\x94", U"café € “x”"},
        DecodeCase{"Latin1WhenUndefinedCp1252Byte", "\x80\x81\xE9", U"\u0080\u0081é"},
        DecodeCase{"LineEndingsKept", "a\rb\r\nc\n", U"a\rb\r\nc\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
  const char* name;
  std::string bytes;
};
// Test names and failure messages show the row name only.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ReadTextSmartStrictTest : public ::testing::TestWithParam<FailCase> {};

// Each row starts with a BOM, which makes decoding strict: the first ill-formed unit throws,
// whereas LineStream turns the same kind of input into U+FFFD.
TEST_P(ReadTextSmartStrictTest, IllFormedAfterBomThrowsDecodeError) {
  TempDir dir;
  const auto path = dir.write("list.txt", GetParam().bytes);
  try {
    io::read_text_smart(path);
    FAIL() << "no DecodeError";
  } catch (const io::DecodeError& e) {
    EXPECT_STREQ(e.kind(), "DecodeError");
    // The message names the position, never the bytes.
    EXPECT_EQ(std::string(e.what()).find('\xFF'), std::string::npos);
  }
}

// The rows cover each kind of ill-formed input in all three encodings: stray, overlong, surrogate
// and truncated UTF-8, code points above the maximum, lone surrogates, and lengths that are not a
// multiple of the unit.
INSTANTIATE_TEST_SUITE_P(
    AfterBom, ReadTextSmartStrictTest,
    ::testing::Values(FailCase{"Utf8StrayContinuation",
                               "\xEF\xBB\xBF"
                               "ab\x80"},
                      FailCase{"Utf8Overlong", "\xEF\xBB\xBF\xC0\xAF"},
                      FailCase{"Utf8EncodedSurrogate", "\xEF\xBB\xBF\xED\xA0\x80"},
                      FailCase{"Utf8AboveMax", "\xEF\xBB\xBF\xF4\x90\x80\x80"},
                      FailCase{"Utf8Truncated",
                               "\xEF\xBB\xBF"
                               "a\xE2\x82"},
                      FailCase{"Utf16OddLength", B("\xFF\xFE"
                                                   "a\0b")},
                      FailCase{"Utf16LoneHigh", B("\xFF\xFE\x3D\xD8"
                                                  "a\0")},
                      FailCase{"Utf16LoneLow", B("\xFE\xFF\xDC\x00")},
                      FailCase{"Utf32Surrogate", B("\xFF\xFE\0\0\x00\xD8\0\0")},
                      FailCase{"Utf32AboveMax", B("\0\0\xFE\xFF\0\x11\0\0")},
                      FailCase{"Utf32NotMultipleOfFour", B("\xFF\xFE\0\0"
                                                           "a\0\0")},
                      // UTF-16LE starting with U+0000 looks like a UTF-32LE BOM.
                      FailCase{"Utf16LeStartingWithNul", B("\xFF\xFE\0\0"
                                                           "a\0")}),
    [](const auto& info) { return std::string(info.param.name); });

// A list that cannot be decoded is reported by encoding and line, so that
// the user can find the place; the message holds neither path nor bytes.
TEST(ReadTextSmartFailures, DecodeErrorNamesEncodingAndLine) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* encoding;
    std::uint64_t line;
  };
  const Case cases[] = {
      {"first line",
       "\xEF\xBB\xBF"
       "Jan\xFF\n",
       "UTF-8", 1},
      {"after CR LF, lone CR and LF",
       "\xEF\xBB\xBF"
       "a\r\nb\rc\nd\xC3",
       "UTF-8", 4},
      {"after a form feed",
       "\xEF\xBB\xBF"
       "a\fb\x80",
       "UTF-8", 2},
      {"utf-16 lone surrogate on line 2",
       B("\xFF\xFE"
         "a\0\n\0\x00\xDC"),
       "UTF-16", 2},
      {"utf-32 above the maximum", B("\0\0\xFE\xFF\0\0\0\n\0\x11\0\0"), "UTF-32", 2},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The error still carries the full path through e.path(), even though the message text leaves
    // it out.
    const auto path = dir.write("secret_names.txt", c.bytes);
    try {
      io::read_text_smart(path);
      ADD_FAILURE() << "no error";
    } catch (const io::FileDecodeError& e) {
      EXPECT_EQ(e.encoding(), c.encoding);
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.path(), path);
      EXPECT_STREQ(e.kind(), "DecodeError");
      const std::string message = e.what();
      // Matching the whole message proves it holds nothing beyond the encoding name and line
      // number.
      EXPECT_EQ(message, std::string("Bestand kan niet worden gelezen: ongeldige ") + c.encoding +
                             "-tekst op regel " + std::to_string(c.line) + ".");
    }
  }
}

TEST(ReadTextSmart, ReadsBomLessBigEndianUtf16OfLatinText) {
  TempDir dir;
  const auto path = dir.write("list.txt", wide_ascii("Jansen\nde Vries\n", 2, true));
  EXPECT_EQ(io::read_text_smart(path), U"Jansen\nde Vries\n");
}

TEST(ReadTextSmartFailures, MissingFileIsFileSystemError) {
  TempDir dir;
  const auto path = dir.path() / "absent.txt";
  try {
    io::read_text_smart(path);
    FAIL() << "no FileSystemError";
  } catch (const io::FileSystemError& e) {
    EXPECT_STREQ(e.kind(), "FileSystemError");
    EXPECT_NE(std::string(e.what()).find("absent.txt"), std::string::npos);
  }
}

TEST(ReadTextSmartFailures, FolderIsFileSystemError) {
  TempDir dir;
  EXPECT_THROW(io::read_text_smart(dir.path()), io::FileSystemError);
}

TEST(ReadTextSmart, ZeroShareDecidesOnTheFirst4096BytesOnly) {
  // 4096 ASCII bytes, then UTF-16-looking data: the sample has no zeros, so
  // the UTF-8 chain runs (and accepts the NUL bytes as UTF-8).
  TempDir dir;
  // The 4096 ASCII bytes plus 4 bytes of UTF-16 decode as UTF-8 to 4100 characters, two of them
  // U+0000.
  const std::string bytes = std::string(4096, 'a') + wide_ascii("bc", 2);
  EXPECT_EQ(io::read_text_smart(dir.write("x.txt", bytes)), std::u32string(4096, U'a') + U"b" +
                                                                std::u32string(1, U'\0') + U"c" +
                                                                std::u32string(1, U'\0'));
}

struct PathCase {
  const char* name;
  const char* path;
  bool accepted;
};
// Test names and failure messages show the row name only.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ValidateTxtPathTest : public ::testing::TestWithParam<PathCase> {};

// An empty optional means the name is accepted. The check ignores letter case and does not look at
// whether the file or its folder exists.
TEST_P(ValidateTxtPathTest, AcceptsOnlyTxtNames) {
  const auto result = io::validate_txt_path(std::filesystem::path(GetParam().path));
  if (GetParam().accepted) {
    EXPECT_FALSE(result.has_value());
  } else {
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "Alleen .txt-bestanden worden ondersteund (geen .csv, .7z, .exe, enz.).");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ValidateTxtPathTest,
    ::testing::Values(PathCase{"Lower", "notes.txt", true}, PathCase{"Upper", "NOTES.TXT", true},
                      PathCase{"Mixed", "notes.Txt", true},
                      PathCase{"MissingFileInFolder", "/no/such/folder/x.txt", true},
                      PathCase{"NonAsciiName", "d\xC3\xA9j\xC3\xA0.txt", true},
                      PathCase{"OnlyExtension", ".txt", true}, PathCase{"Csv", "data.csv", false},
                      PathCase{"Backup", "notes.txt.bak", false},
                      PathCase{"NoExtension", "notes", false}, PathCase{"Empty", "", false},
                      PathCase{"TxtWithoutDot", "notestxt", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

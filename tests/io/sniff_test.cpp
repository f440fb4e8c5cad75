/*
 * Tests the sniffing helpers in io/sniff.h. guess_byte_order chooses between a little-endian and a
 * big-endian codec for a sample with no BOM. looks_binary judges a sample by its control bytes
 * without counting the zero bytes of UTF-16 or UTF-32 text, and refuse_binary applies that to a
 * file on disk.
 */
#include "io/sniff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/text_io.h"
#include "temp_files.h"

namespace {

using io::Codec;
using io_test::B;
using io_test::TempDir;
using io_test::wide_ascii;

const std::string LATIN = "Mevrouw de Vries kwam om 10:00 uur op controle.\n";

struct OrderCase {
  const char* name;
  std::string sample;
  Codec little, big, expected;
};

// The little-endian codec is the default and is kept for CJK text and for an empty sample. The
// big-endian one wins only when the sample reads as byte-swapped Latin text, in both UTF-16 and
// UTF-32.
TEST(GuessByteOrder, TakesTheOtherOrderOnlyForSwappedLatinText) {
  const OrderCase cases[] = {
      {"latin little-endian", wide_ascii(LATIN, 2), Codec::Utf16LE, Codec::Utf16BE, Codec::Utf16LE},
      {"latin big-endian", wide_ascii(LATIN, 2, true), Codec::Utf16LE, Codec::Utf16BE,
       Codec::Utf16BE},
      // 中文的文字 little-endian: reads as CJK, but so does the other order.
      {"real CJK text", B("\x2D\x4E\x87\x65\x84\x76\x87\x65\x57\x5B"), Codec::Utf16LE,
       Codec::Utf16BE, Codec::Utf16LE},
      {"utf-32 big-endian", wide_ascii(LATIN, 4, true), Codec::Utf32LE, Codec::Utf32BE,
       Codec::Utf32BE},
      {"utf-32 little-endian", wide_ascii(LATIN, 4), Codec::Utf32LE, Codec::Utf32BE,
       Codec::Utf32LE},
      {"empty", "", Codec::Utf16LE, Codec::Utf16BE, Codec::Utf16LE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(io::guess_byte_order(c.sample, c.little, c.big), c.expected);
  }
}

// CL_SOURCE_DIR is a macro defined outside these files, so the fixtures are read from the source
// tree, not from a temporary folder.
std::string fixture(const char* name) {
  return std::string(CL_SOURCE_DIR) + "/tests/io/fixtures/" + name;
}

TEST(LooksBinary, RefusesControlBytesButNotText) {
  struct Case {
    const char* name;
    std::string sample;
    bool binary;
  };
  std::string word_export;  // a vertical tab as manual line break, once a line
  for (int i = 0; i < 40; ++i) word_export += "Gesprek met de huisarts over medicatie.\v";
  // Ten control bytes in 100 count as binary, while five in 100 do not. Tabs, form feeds, a
  // vertical tab on every line and NULs inside UTF-16 text are all accepted as text.
  const Case cases[] = {
      {"empty", "", false},
      {"plain text with tabs, form feeds and CR LF", "a\tb\r\n\fc\n", false},
      {"windows-1252 and utf-8 letters", "Cli\xEBnt Z\xC3\xBCrich \x80", false},
      {"a line break per line as VT", word_export, false},
      {"utf-16 text", "\xFF\xFE" + wide_ascii(LATIN, 2), false},
      {"utf-16 text without BOM, big-endian", wide_ascii(LATIN, 2, true), false},
      {"utf-32 text", wide_ascii(LATIN, 4), false},
      {"a NUL between name parts in UTF-16",
       "\xFF\xFE" + wide_ascii(LATIN + "Jan", 2) + B("\0\0") + wide_ascii("de", 2) + B("\0\0") +
           wide_ascii("Vries\n", 2),
       false},
      {"control bytes", std::string(10, '\x01') + std::string(90, 'a'), true},
      {"just under one in twenty", std::string(5, '\x02') + std::string(95, 'a'), false},
      {"UTF-32 of ill-formed values", std::string(400, '\xFF') + std::string(1200, '\0'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(io::looks_binary(c.sample), c.binary);
  }
}

// refuse_binary returns BINARY_FILE_MESSAGE for refused files and nothing for text or an empty
// file. A missing file throws FileSystemError instead of returning a verdict.
TEST(RefuseBinary, RefusesAZipAndAPngRenamedToTxt) {
  for (const char* name : {"notes_zip.txt", "photo_png.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(io::refuse_binary(fixture(name)), std::string(io::BINARY_FILE_MESSAGE));
  }
  TempDir dir;
  EXPECT_EQ(io::refuse_binary(dir.write("note.txt", LATIN)), std::nullopt);
  EXPECT_EQ(io::refuse_binary(dir.write("empty.txt", "")), std::nullopt);
  EXPECT_THROW(io::refuse_binary(dir.path() / "missing.txt"), io::FileSystemError);
}

}  // namespace

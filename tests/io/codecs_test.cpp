/*
 * Checks the io decoders against a table of byte strings and one strict-mode case. Each table row
 * is decoded twice: once whole with decode_replacing, and once by an io::Decoder fed one byte per
 * call and then finished. Both results must equal the expected text, so a partial sequence split
 * across calls must decode the same as the whole input. The rows cover UTF-8, UTF-16, UTF-32,
 * Windows-1252 and Latin-1 input. decode_strict must throw a text::DecodeError whose message names
 * the codec and the byte offset.
 */
#include "io/codecs.h"

#include <gtest/gtest.h>

#include "temp_files.h"
#include "text/errors.h"

namespace {

using io::Codec;
using io_test::B;

// One table row: the row name is used for the test name and messages, and the rest is the codec,
// its input bytes and the text it must decode to.
struct ReplaceCase {
  const char* name;
  Codec codec;
  std::string bytes;
  std::u32string expected;
};
// Test names and failure messages show the row name only.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplacingDecoderTest : public ::testing::TestWithParam<ReplaceCase> {};

// Whole, and fed one byte at a time: the same text.
TEST_P(ReplacingDecoderTest, ReplacesIllFormedSequences) {
  const auto& c = GetParam();
  EXPECT_EQ(io::decode_replacing(c.codec, c.bytes), c.expected);
  // Feeding single bytes makes every multi-byte sequence arrive across several decode calls, so
  // the decoder must keep pending bytes between calls; finish must then emit what is left, e.g.
  // one U+FFFD for the truncated tail in Utf8TruncatedAtEnd.
  io::Decoder bytewise(c.codec, io::OnError::Replace);
  std::u32string out;
  // Each byte is passed as its own one-byte view, and output is appended to the same string across
  // calls.
  for (char b : c.bytes) bytewise.decode(std::string_view(&b, 1), out);
  bytewise.finish(out);
  EXPECT_EQ(out, c.expected);
}

// The final lambda names each instance after its row, so a failure reads as e.g.
// Codecs/ReplacingDecoderTest.ReplacesIllFormedSequences/Utf8OverlongIsTwo.
INSTANTIATE_TEST_SUITE_P(
    Codecs, ReplacingDecoderTest,
    ::testing::Values(
        // UTF-8: one U+FFFD per maximal ill-formed subpart.
        ReplaceCase{"Utf8CutSequenceThenAscii", Codec::Utf8,
                    "\xF0\x9F"
                    "A",
                    U"\uFFFDA"},
        ReplaceCase{"Utf8OverlongIsTwo", Codec::Utf8, "\xC0\xAF", U"\uFFFD\uFFFD"},
        ReplaceCase{"Utf8SurrogateIsThree", Codec::Utf8, "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        ReplaceCase{"Utf8E0BadSecond", Codec::Utf8, "\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
        ReplaceCase{"Utf8TruncatedAtEnd", Codec::Utf8, "a\xE2\x82", U"a\uFFFD"},
        ReplaceCase{"Utf8NewlineEndsSequence", Codec::Utf8, "\xE2\n", U"\uFFFD\n"},
        ReplaceCase{"Utf8LargestValid", Codec::Utf8, "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        ReplaceCase{"Utf16LoneLowThenChar", Codec::Utf16LE,
                    B("\x00\xDC"
                      "a\0"),
                    U"\uFFFDa"},
        ReplaceCase{"Utf16HighThenChar", Codec::Utf16BE, B("\xD8\x3D\0a"), U"\uFFFDa"},
        ReplaceCase{"Utf16HighAtEnd", Codec::Utf16LE, B("a\0\x3D\xD8"), U"a\uFFFD"},
        ReplaceCase{"Utf16OddByte", Codec::Utf16LE, B("a\0b"), U"a\uFFFD"},
        ReplaceCase{"Utf32Surrogate", Codec::Utf32LE,
                    B("\x00\xD8\0\0"
                      "a\0\0\0"),
                    U"\uFFFDa"},
        ReplaceCase{"Utf32AboveMax", Codec::Utf32BE, B("\0\x11\0\0"), U"\uFFFD"},
        ReplaceCase{"Utf32TrailingBytes", Codec::Utf32LE, B("a\0\0\0b"), U"a\uFFFD"},
        ReplaceCase{"Cp1252EachUndefinedByteOnce", Codec::Windows1252, "\x81\x8D\x8F\x90\x9D",
                    U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        ReplaceCase{"Cp1252Defined", Codec::Windows1252, "\x80\x8A\x9F\xFF", U"€ŠŸÿ"},
        ReplaceCase{"Latin1C1Controls", Codec::Latin1, "\x80\x9D\xFF", U"\u0080\u009Dÿ"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first four bytes are two whole UTF-16LE units, so the first ill-formed unit starts at byte
// 4, and that offset must appear in the message together with the codec name 'utf-16-le'.
TEST(StrictDecoder, NamesCodecAndOffset) {
  try {
    io::decode_strict(Codec::Utf16LE, B("a\0b\0\x00\xDC"));
    // Reached only if decode_strict returned normally, which fails the test.
    FAIL() << "no DecodeError";
  } catch (const text::DecodeError& e) {
    EXPECT_STREQ(e.what(),
                 "'utf-16-le' codec can't decode bytes at position 4: ill-formed sequence");
  }
}

}  // namespace

// Whole-string UTF-8 decoding: well-formed sequences of every length, and
// one U+FFFD per maximal ill-formed subpart, wherever the sequence falls
// relative to the ASCII fast path's blocks. Encoding: every sequence length
// at its edges, values that are no code point, and the three encoders
// (whole string, one code point, appended into a reused buffer) agreeing.
#include <gtest/gtest.h>

#include <string>

#include "text/errors.h"
#include "text/utf.h"

namespace {

constexpr char32_t R = text::REPLACEMENT_CHARACTER;

struct Case {
  const char* name;
  std::string bytes;
  std::u32string decoded;
  bool valid;
};

// Each case gives the bytes, the decoded text with one R per maximal ill-formed subpart, and
// whether the bytes are valid. In "broken_then_good", 0x28 cannot continue the E2 sequence, so E2
// alone becomes R and '(' and 'é' decode normally; in "above_max", F4 90 is already out of range,
// so every byte gets its own R.
const Case CASES[] = {
    {"ascii", "abc", U"abc", true},
    {"two_bytes", "\xC3\xA9", U"\u00E9", true},
    {"three_bytes", "\xE2\x82\xAC", U"\u20AC", true},
    {"four_bytes", "\xF0\x9F\x98\x80", U"\U0001F600", true},
    {"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
    {"lone_continuation", "\x80", {R}, false},
    {"overlong_two", "\xC0\x80", {R, R}, false},
    {"overlong_three", "\xE0\x80\x80", {R, R, R}, false},
    {"surrogate", "\xED\xA0\x80", {R, R, R}, false},
    {"above_max", "\xF4\x90\x80\x80", {R, R, R, R}, false},
    {"bad_lead",
     "\xFF"
     "a",
     {R, U'a'},
     false},
    {"truncated_at_end", "a\xE2\x82", {U'a', R}, false},
    {"truncated_before_ascii",
     "\xF0\x9F\x98"
     "b",
     {R, U'b'},
     false},
    {"broken_then_good", "\xE2\x28\xC3\xA9", {R, U'(', U'\u00E9'}, false},
};

TEST(Utf8, DecodesAndReplacesMaximalSubpartsAtEveryOffset) {
  for (const Case& c : CASES) {
    // ASCII in front moves the sequence across the 8- and 16-byte blocks.
    for (std::size_t lead = 0; lead <= 40; ++lead) {
      // Example: lead 9 gives nine 'x', the case bytes and then two 'y' (9 % 7), and the expected
      // text has the same padding.
      const std::string bytes = std::string(lead, 'x') + c.bytes + std::string(lead % 7, 'y');
      const std::u32string expected =
          std::u32string(lead, U'x') + c.decoded + std::u32string(lead % 7, U'y');
      ASSERT_EQ(text::utf8_to_u32(bytes), expected) << c.name << " after " << lead;
      ASSERT_EQ(text::is_valid_utf8(bytes), c.valid) << c.name << " after " << lead;
      if (c.valid) {
        // Valid input must decode strictly to the same text as the lenient decoder.
        ASSERT_EQ(text::utf8_to_u32_strict(bytes), expected) << c.name;
      } else {
        ASSERT_THROW(static_cast<void>(text::utf8_to_u32_strict(bytes)), text::DecodeError)
            << c.name;
      }
    }
  }
}

TEST(Utf8, StrictErrorNamesTheOffset) {
  try {
    // The 21 letters take offsets 0 to 20, so the cut-off C3 sits at position 21.
    static_cast<void>(text::utf8_to_u32_strict("abcdefghijklmnopqrstu\xC3"));
    FAIL() << "no error";
  } catch (const text::DecodeError& e) {
    EXPECT_NE(std::string(e.what()).find("position 21"), std::string::npos) << e.what();
  }
}

struct Encoded {
  const char* name;
  char32_t c;
  std::string bytes;
};

// Each length is tested at its first and last value and beside the surrogate gap; surrogates and
// values above 0x10FFFF must come out as EF BF BD, the encoding of U+FFFD.
const Encoded ENCODED[] = {
    {"nul", U'\0', std::string(1, '\0')},
    {"last_one_byte", 0x7F, "\x7F"},
    {"first_two_bytes", 0x80, "\xC2\x80"},
    {"e_diaeresis", 0xEB, "\xC3\xAB"},
    {"last_two_bytes", 0x7FF, "\xDF\xBF"},
    {"first_three_bytes", 0x800, "\xE0\xA0\x80"},
    {"before_surrogates", 0xD7FF, "\xED\x9F\xBF"},
    {"after_surrogates", 0xE000, "\xEE\x80\x80"},
    {"last_three_bytes", 0xFFFF, "\xEF\xBF\xBF"},
    {"first_four_bytes", 0x10000, "\xF0\x90\x80\x80"},
    {"last_code_point", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
    {"high_surrogate", 0xD800, "\xEF\xBF\xBD"},
    {"low_surrogate", 0xDFFF, "\xEF\xBF\xBD"},
    {"above_max", 0x110000, "\xEF\xBF\xBD"},
    {"highest_value", 0xFFFFFFFF, "\xEF\xBF\xBD"},
};

TEST(Utf8, EncodesEveryLengthAndReplacesWhatIsNoCodePoint) {
  for (const Encoded& e : ENCODED) {
    const std::u32string one(1, e.c);
    EXPECT_EQ(text::u32_to_utf8(one), e.bytes) << e.name;
    // The predicted length must match the bytes written, so replaced values count as three.
    EXPECT_EQ(text::utf8_length(e.c), e.bytes.size()) << e.name;
    std::string appended = "x";
    text::append_utf8(appended, e.c);
    EXPECT_EQ(appended, "x" + e.bytes) << e.name;
    appended = "x";
    text::append_utf8(appended, std::u32string_view(one));
    EXPECT_EQ(appended, "x" + e.bytes) << e.name;
  }
}

TEST(Utf8, AppendingIntoAReusedBufferGivesTheWholeStringBytes) {
  std::u32string all;
  for (const Encoded& e : ENCODED) all += e.c;
  const std::u32string texts[] = {
      U"",
      U"plain ascii, longer than sixteen characters",
      U"Zo\u00EB \u20AC \U0001F600",
      all,
      all + U"tail" + all,
  };
  // The buffer starts with longer leftover text and is cleared each time, so stale bytes from a
  // longer earlier result would show.
  std::string buffer = "left over from a longer chunk before this one";
  for (const std::u32string& t : texts) {
    buffer.clear();
    text::append_utf8(buffer, t);
    EXPECT_EQ(buffer, text::u32_to_utf8(t));
    std::string expected;
    // The per-character encoder must give the same bytes as the whole-string one.
    for (char32_t c : t) text::append_utf8(expected, c);
    EXPECT_EQ(buffer, expected);
  }
}

TEST(Utf8, RoundTrip) {
  const std::u32string text = U"Zoë, één \u20AC \U0001F600 \uFFFD end";
  // U+FFFD in the text survives the round trip as itself.
  EXPECT_EQ(text::utf8_to_u32(text::u32_to_utf8(text)), text);
}

}  // namespace

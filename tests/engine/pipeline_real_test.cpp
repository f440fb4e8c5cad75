// The pipeline on the real library and the cache the build makes (skipped
// when it is not built).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "deid/deidentifier.h"
#include "engine/core.h"
#include "real_library.h"
#include "text/regex.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class RealLibrary : public testing::RealLibraryTest {};

// The 1000 filler lines make the text at least two chunks of CHUNK_CHARS. Every code in the first
// output line must reappear in the last, so numbering is shared across chunks. "1000 mg
// paracetamol" must survive, while "8011 MG" is redacted.
TEST_F(RealLibrary, CodesCarryAcrossChunksAndOwnDetectorsContinueTheNumbering) {
  const Anonymizer anon(*lib_, std::nullopt, std::nullopt);
  std::u32string text;
  text += U"Mevrouw Jansen woont in Zwolle.\n";
  for (int i = 0; i < 1000; ++i)
    text += U"Patiënt at goed en sliep rustig, kreeg 1000 mg paracetamol.\n";
  text += U"Op 9 mei belde mevrouw Jansen vanuit Zwolle over 8011 MG.\n";
  ASSERT_GE(detail::iter_chunks(text, CHUNK_CHARS).size(), 2u);
  const auto [out, stats] = anon.anonymize(text);
  // The codes of the first line come back in the last line, two chunks on.
  const auto lines = detail::split_lines_keepends(out);
  // Codes have the shape of capitals and digits in brackets, joined by a hyphen, such as
  // [PERSOON-1].
  const text::Regex code(U"\\[[A-Z]+-\\d+\\]");
  const auto first = code.find_all(lines.front());
  ASSERT_GE(first.size(), 2u);
  for (const auto& m : first) {
    EXPECT_NE(lines.back().find(lines.front().substr(m.start, m.end - m.start)),
              std::u32string::npos);
  }
  EXPECT_EQ(out.find(U"Jansen"), std::u32string::npos);
  EXPECT_EQ(out.find(U"Zwolle"), std::u32string::npos);
  EXPECT_NE(out.find(U"1000 mg paracetamol"), std::u32string::npos);
  EXPECT_EQ(out.find(U"9 mei"), std::u32string::npos);
  EXPECT_EQ(out.find(U"8011 MG"), std::u32string::npos);
  EXPECT_GE(stats.count(U"locatie"), 3u);
  EXPECT_GE(stats.count(U"datum"), 1u);
}

// No annotation text may contain a character from U+E000 to U+E0FF, even when such characters sit
// right next to a name.
TEST_F(RealLibrary, ProtectionCharactersPassUnannotated) {
  const std::u32string text = U"Jan Jansen \uE001\uE0FF\uE010 woont in Amsterdam.";
  for (const auto& a : lib_->deidentify(text).annotations) {
    for (char32_t c : a.text) EXPECT_FALSE(c >= 0xE000 && c <= 0xE0FF);
  }
}

}  // namespace
}  // namespace engine

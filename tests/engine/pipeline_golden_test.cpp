// Golden files: a small note file through the whole pipeline on the fake
// library, compared byte for byte with the expected output and counts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core.h"
#include "engine/fake_deid.h"
#include "text/utf.h"

namespace engine {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PipelineGolden, NotesKeepLineEndingsAndGetStableCodes) {
  const std::string dir = std::string(CL_SOURCE_DIR) + "/tests/engine/golden/";
  const std::string input = read_file(dir + "notes.txt");
  const std::string expected = read_file(dir + "notes.expected.txt");
  ASSERT_FALSE(input.empty());

  const testing::FakeLibrary lib({{U"Jan", U"persoon"},
                                  {U"Piet", U"persoon"},
                                  {U"Zwolle", U"locatie"},
                                  {U"12 maart 2023", U"datum"}});
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  // Chunks of about two lines, so codes must carry across chunks.
  const std::u32string input32 = text::u32(input);
  const auto lines = detail::split_lines_keepends(input32);
  std::size_t i = 0;
  RunStats stats;
  auto stream = anon.anonymize_stream(
      [&]() -> std::optional<std::u32string> {
        if (i == lines.size()) return std::nullopt;
        return std::u32string(lines[i++]);
      },
      stats, 80);
  std::u32string out;
  while (auto chunk = stream.next()) out += *chunk;
  EXPECT_EQ(text::u32_to_utf8(out), expected);

  std::string counts;
  for (const auto& [key, n] : stats.by_type())
    counts += text::u32_to_utf8(key) + "=" + std::to_string(n) + ";";
  EXPECT_EQ(counts, "datum=5;locatie=4;persoon=7;");
  EXPECT_EQ(anon.anonymize(input32).first, text::u32(expected));
}

}  // namespace
}  // namespace engine

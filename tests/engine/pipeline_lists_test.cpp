// The pipeline's wiring of the extra lists and the whitelist: what the
// library sees, what comes out, and the list counts at the end of a stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core.h"
#include "engine/fake_deid.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
// Converts to UTF-8 so that expected outputs can be written as plain string literals.
std::string utf8(std::u32string_view s) { return text::u32_to_utf8(s); }

// Each test gets its own temporary folder, named after the test and removed before and after it.
// The fake library knows "Zwolle" as a location and "Kees" as a person.
class PipelineLists : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("cl_lists_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return dir_ / name;
  }
  fs::path dir_;
  const testing::FakeLibrary lib_{{{U"Zwolle", U"locatie"}, {U"Kees", U"persoon"}}};
};

// The whitelist entry "zwolle" shields both "ZWOLLE" and "Zwolle", and both come out as written.
// "9 mei" is kept, while "10 mei" still becomes a date code. The library's last text lacks
// "Zwolle", so no location is counted.
TEST_F(PipelineLists, WhitelistedTextIsHiddenFromTheLibraryAndComesOutAsWritten) {
  const auto whitelist = write("whitelist.txt", "zwolle\n9 mei\n");
  const Anonymizer anon(lib_, std::nullopt, std::nullopt, std::nullopt, {}, whitelist);
  const auto [out, stats] = anon.anonymize(U"Kees in ZWOLLE en Zwolle op 9 mei, 10 mei.\n");
  EXPECT_EQ(utf8(out), "[PERSOON-1] in ZWOLLE en Zwolle op 9 mei, [DATUM-1]\n");
  EXPECT_EQ(lib_.seen_texts.back().find(U"Zwolle"), std::u32string::npos);
  EXPECT_FALSE(stats.contains(U"locatie"));
}

// A listed name becomes a <PERSOON_001> pseudonym, apart from the library's [PERSOON-1] codes.
// max_chars of 1 makes each line its own chunk, so the second chunk must reuse the pseudonym of
// the first. Text already shaped like a pseudonym passes through.
TEST_F(PipelineLists, ListHitsBecomePseudonymsCountedAtTheEndOfTheStream) {
  const auto patients = write("patients.txt", "Anna Bakker\n");
  const ListPaths lists = {{U"patient", patients}};
  const Anonymizer anon(lib_, std::nullopt, std::nullopt, std::nullopt, lists);
  ASSERT_FALSE(anon.extra_names_patterns().empty());

  RunStats stats;
  std::vector<std::u32string> lines = {U"Anna Bakker en Kees.\n",
                                       U"Weer Anna Bakker, zie <ABC_1234>.\n"};
  std::size_t i = 0;
  auto stream = anon.anonymize_stream(
      [&]() -> std::optional<std::u32string> {
        if (i == lines.size()) return std::nullopt;
        return lines[i++];
      },
      stats, 1);
  EXPECT_EQ(utf8(*stream.next()), "<PERSOON_001> en [PERSOON-1].\n");
  EXPECT_EQ(utf8(*stream.next()), "Weer <PERSOON_001>, zie <ABC_1234>.\n");
  // Pseudonyms and pseudonym-shaped text never reach the library.
  for (const auto& seen : lib_.seen_texts) {
    EXPECT_EQ(seen.find(U"<"), std::u32string::npos);
    EXPECT_EQ(seen.find(U"Anna"), std::u32string::npos);
  }
  // The list count is added only once next() has returned nothing. It then comes last in by_type,
  // and a further next() does not add it again.
  EXPECT_FALSE(stats.contains(U"extra persoon"));  // only after the last chunk
  EXPECT_FALSE(stream.next());
  EXPECT_EQ(stats.count(U"extra persoon"), 2u);
  EXPECT_EQ(stats.by_type().back().first, U"extra persoon");
  EXPECT_FALSE(stream.next());
  EXPECT_EQ(stats.count(U"extra persoon"), 2u);  // added once
}

// The listed name is replaced even though the whitelist also holds it, while "Zwolle" stays
// shielded.
TEST_F(PipelineLists, AListedNameIsNotShieldedByTheWhitelist) {
  const auto patients = write("patients.txt", "Anna Bakker\n");
  const auto whitelist = write("whitelist.txt", "Anna Bakker\nZwolle\n");
  const Anonymizer anon(lib_, std::nullopt, std::nullopt, std::nullopt, {{U"patient", patients}},
                        whitelist);
  EXPECT_EQ(utf8(anon.anonymize(U"Anna Bakker in Zwolle\n").first), "<PERSOON_001> in Zwolle\n");
}

}  // namespace
}  // namespace engine

// The pipeline, the warm-up and the process-wide instance on the real
// library and the cache the build makes (skipped when it is not built).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "deid/deidentifier.h"
#include "engine/cache.h"
#include "engine/core.h"
#include "engine/deduce_adapter.h"
#include "text/regex.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
std::string utf8(std::u32string_view s) { return text::u32_to_utf8(s); }

const fs::path& built_cache() {
  static const fs::path p = fs::path(CL_BINARY_DIR) / "bin" / "bundled_assets" / "deduce_cache";
  return p;
}

class RealLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (fs::exists(built_cache())) lib_ = new deid::Deidentifier(built_cache());
  }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }
  void SetUp() override {
    if (lib_ == nullptr) GTEST_SKIP() << "lookup cache not built";
  }
  static const deid::Library* lib_;
};
const deid::Library* RealLibrary::lib_ = nullptr;

TEST_F(RealLibrary, WarmUpSampleHoldsEveryKindItIsMeantToExercise) {
  const auto doc = lib_->deidentify(WARMUP_SAMPLE_TEXT, std::nullopt, deid::FilterGroups{});
  std::set<std::u32string> tags;
  for (const auto& a : doc.annotations) tags.insert(a.tag);
  for (const auto* tag :
       {U"datum", U"persoon", U"locatie", U"telefoonnummer", U"emailadres", U"bsn"}) {
    EXPECT_TRUE(tags.contains(tag)) << utf8(tag);
  }
}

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

TEST_F(RealLibrary, ProtectionCharactersPassUnannotated) {
  const std::u32string text = U"Jan Jansen \uE001\uE0FF\uE010 woont in Amsterdam.";
  for (const auto& a : lib_->deidentify(text).annotations) {
    for (char32_t c : a.text) EXPECT_FALSE(c >= 0xE000 && c <= 0xE0FF);
  }
}

TEST_F(RealLibrary, TheProcessWideInstanceIsSeededOnceAndWarmedUp) {
  const char* old = std::getenv("LOCALAPPDATA");
  const std::string saved = old ? old : "";
  const fs::path local = fs::temp_directory_path() / "cl_real_localappdata";
  fs::remove_all(local);
  ::setenv("LOCALAPPDATA", local.c_str(), 1);

  const deid::Library& first = get_deduce();
  const deid::Library& second = get_deduce();
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(fs::exists(persistent_cache_dir() / SEED_MARKER_NAME));
  warmup_deducefy();
  warmup_deducefy();

  if (old) {
    ::setenv("LOCALAPPDATA", saved.c_str(), 1);
  } else {
    ::unsetenv("LOCALAPPDATA");
  }
  fs::remove_all(local);
}

}  // namespace
}  // namespace engine

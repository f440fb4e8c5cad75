// The library instance on the real library and the cache the build makes
// (skipped when it is not built): seeding the per-user cache, loading, and
// the warm-up sample.
#include "app/library_instance.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/cache.h"
#include "text/utf.h"

namespace app {
namespace {

namespace fs = std::filesystem;

bool cache_built() { return fs::exists(bundled_cache_dir()); }

// LOCALAPPDATA pointed at a fresh folder for the life of the object.
class ScratchLocalAppData {
 public:
  ScratchLocalAppData()
      : local_(fs::temp_directory_path() / ("cl_real_localappdata_" + std::to_string(::getpid()))) {
    if (const char* old = std::getenv("LOCALAPPDATA")) saved_ = old;
    fs::remove_all(local_);
    ::setenv("LOCALAPPDATA", local_.c_str(), 1);
  }
  ~ScratchLocalAppData() {
    if (saved_) {
      ::setenv("LOCALAPPDATA", saved_->c_str(), 1);
    } else {
      ::unsetenv("LOCALAPPDATA");
    }
    std::error_code ec;
    fs::remove_all(local_, ec);
  }
  ScratchLocalAppData(const ScratchLocalAppData&) = delete;
  ScratchLocalAppData& operator=(const ScratchLocalAppData&) = delete;

 private:
  fs::path local_;
  std::optional<std::string> saved_;
};

TEST(LibraryInstance, WarmUpSeedsTheUserCacheOnceAndGivesAWorkingInstance) {
  if (!cache_built()) GTEST_SKIP() << "lookup cache not built";
  ScratchLocalAppData scratch;
  const auto first = warmup_deducefy();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(fs::exists(persistent_cache_dir() / SEED_MARKER_NAME));
  const auto second = warmup_deducefy();  // a seeded cache is used as it is
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->annotate(WARMUP_SAMPLE_TEXT, deid::FilterGroupSet::all()),
            second->annotate(WARMUP_SAMPLE_TEXT, deid::FilterGroupSet::all()));
}

TEST(LibraryInstance, WarmUpSampleHoldsEveryKindItIsMeantToExercise) {
  if (!cache_built()) GTEST_SKIP() << "lookup cache not built";
  ScratchLocalAppData scratch;
  const auto deduce = load_deduce();
  std::set<std::u32string> tags;
  for (const auto& a : deduce->annotate(WARMUP_SAMPLE_TEXT, deid::FilterGroupSet::all()))
    tags.insert(a.tag);
  for (const auto* tag :
       {U"datum", U"persoon", U"locatie", U"telefoonnummer", U"emailadres", U"bsn"}) {
    EXPECT_TRUE(tags.contains(tag)) << text::u32_to_utf8(tag);
  }
}

}  // namespace
}  // namespace app

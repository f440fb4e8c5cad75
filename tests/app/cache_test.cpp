// Seeding of the per-user lookup cache, the per-user folder, the resource
// folder, and the process-wide library slot with its warm-up.
#include "app/cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/library_instance.h"
#include "app/resources.h"
#include "engine/fake_deid.h"
#include "io/errors.h"
#include "temp_dir.h"

namespace app {
namespace {

using engine::testing::FakeLibrary;

namespace fs = std::filesystem;

// Creates missing parent folders first, so a test can place a file at any depth with one call.
void write_file(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every file below `root`, relative, with its content.
std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) {
      // Each entry is "relative/path=content" with forward slashes, so one set comparison checks
      // names and contents together; a missing root yields an empty set.
      out.insert(fs::relative(e.path(), root).generic_string() + "=" + read_file(e.path()));
    }
  }
  return out;
}

class Seeding : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder, named after the test and cleared first, so leftovers from an
    // aborted run or from another test cannot affect it.
    root_ =
        fs::temp_directory_path() /
        ("cl_seed_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    bundled_ = root_ / "bundled" / "deduce_cache";
    user_ = root_ / "RezizirareruViru" / "deduce_cache";
    // The temporary seed folder sits beside the user folder; the tests expect seeding to leave
    // none of it behind.
    tmp_ = root_ / "RezizirareruViru" / "deduce_cache_tmp_seed";
    write_file(bundled_ / "cache" / "lookup.bin", "shipped");
    write_file(bundled_ / "top.txt", "top");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::set<std::string> shipped_and_marker() const {
    // The expected user tree after a full seed: both shipped files plus a ".seeded" marker holding
    // SEED_MARKER_TEXT.
    return {"cache/lookup.bin=shipped", "top.txt=top", std::string(".seeded=") + SEED_MARKER_TEXT};
  }

  fs::path root_, bundled_, user_, tmp_;
};

TEST_F(Seeding, FirstSeedingCopiesTheShippedSetAndWritesTheMarker) {
  EXPECT_EQ(ensure_cache_seeded(bundled_, user_), user_);
  EXPECT_EQ(tree(user_), shipped_and_marker());
  EXPECT_FALSE(fs::exists(tmp_));
  EXPECT_EQ(tree(bundled_).size(), 2u);  // the shipped set is left as it was
}

TEST_F(Seeding, WithTheMarkerAMatchingCopyIsLeftAsItIs) {
  // A marker with any content, together with files that match the shipped set, counts as seeded:
  // the extra notes.txt and the marker's own text survive.
  write_file(user_ / ".seeded", "anything");
  write_file(user_ / "cache" / "lookup.bin", "shipped");
  write_file(user_ / "top.txt", "top");
  write_file(user_ / "notes.txt", "kept");
  ensure_cache_seeded(bundled_, user_);
  EXPECT_EQ(tree(user_), (std::set<std::string>{".seeded=anything", "cache/lookup.bin=shipped",
                                                "notes.txt=kept", "top.txt=top"}));
}

// Former bug: a copy seeded by an earlier version was used for ever, so
// the lookup lists of a newer version never took effect.
TEST_F(Seeding, WithTheMarkerAnOutdatedCopyIsSeededAgain) {
  // The marker alone is not enough: a lookup file that differs from the shipped one makes the
  // folder be seeded again and the marker rewritten.
  write_file(user_ / ".seeded", "anything");
  write_file(user_ / "cache" / "lookup.bin", "old");
  ensure_cache_seeded(bundled_, user_);
  EXPECT_EQ(tree(user_), shipped_and_marker());
}

TEST_F(Seeding, WithoutAShippedFolderTheUserFolderIsCreatedEmptyWithoutMarker) {
  fs::remove_all(bundled_);
  EXPECT_EQ(ensure_cache_seeded(bundled_, user_), user_);
  EXPECT_TRUE(fs::is_directory(user_));
  EXPECT_TRUE(fs::is_empty(user_));
}

TEST_F(Seeding, AStaleTemporaryFolderIsRemovedFirst) {
  write_file(tmp_ / "half" / "junk.bin", "junk");
  write_file(tmp_ / "top.txt", "stale");
  ensure_cache_seeded(bundled_, user_);
  EXPECT_EQ(tree(user_), shipped_and_marker());
  EXPECT_FALSE(fs::exists(tmp_));
}

TEST_F(Seeding, AnUnmarkedFolderIsEmptiedBeforeItIsFilled) {
  // Without a marker, files from an interrupted seed and unrelated files are all removed, not
  // merged.
  write_file(user_ / "cache" / "lookup.bin", "half");
  write_file(user_ / "extra" / "deep" / "x.bin", "x");
  write_file(user_ / "loose.txt", "loose");
  ensure_cache_seeded(bundled_, user_);
  EXPECT_EQ(tree(user_), shipped_and_marker());
}

TEST_F(Seeding, ASecondCallChangesNothingUntilTheShippedSetChanges) {
  ensure_cache_seeded(bundled_, user_);
  ensure_cache_seeded(bundled_, user_);
  EXPECT_EQ(tree(user_), shipped_and_marker());
  // Changing a shipped file's content triggers a fresh seed even though the marker is present.
  write_file(bundled_ / "top.txt", "newer");
  ensure_cache_seeded(bundled_, user_);
  EXPECT_EQ(tree(user_), (std::set<std::string>{"cache/lookup.bin=shipped", "top.txt=newer",
                                                std::string(".seeded=") + SEED_MARKER_TEXT}));
}

TEST_F(Seeding, AFailedCopyIsReportedAsAFileSystemError) {
  // The temporary seed folder cannot be made in a read-only parent.
  fs::create_directories(user_);
  fs::permissions(user_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  // If write access still succeeds, as it does for a superuser, permissions are not enforced and
  // the failure cannot be produced, so the rights are restored and the test is skipped.
  if (::access(user_.parent_path().c_str(), W_OK) == 0) {
    fs::permissions(user_.parent_path(), fs::perms::owner_all);
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  }
  EXPECT_THROW(ensure_cache_seeded(bundled_, user_), io::FileSystemError);
  // The rights are restored before the remaining check so that TearDown can delete the tree.
  fs::permissions(user_.parent_path(), fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(user_ / ".seeded"));
}

// ---- per-user folder -----------------------------------------------------------

class EnvGuard {
 public:
  // Remembers the variable's value, or its absence, so the destructor can put back exactly that
  // state; name must outlive the guard.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Not copyable, so the restore runs only once per guard.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PerUserFolder, LocalAppDataOrHomeAppDataLocal) {
  EnvGuard local("LOCALAPPDATA");
  EnvGuard home("HOME");
  const app_test::TempDir tmp;
  const fs::path root = tmp.path();

  ::setenv("LOCALAPPDATA", (root / "local").c_str(), 1);
  ::setenv("HOME", (root / "home").c_str(), 1);
  // LOCALAPPDATA takes precedence over HOME while it is set, and the folder is created by the call
  // itself.
  const fs::path with_local = root / "local" / "CorvanLind" / "RezizirareruViru" / "deduce_cache";
  EXPECT_EQ(persistent_cache_dir(), with_local);
  EXPECT_TRUE(fs::is_directory(with_local));
  EXPECT_EQ(persistent_cache_dir(), with_local);  // an existing folder is no error

  ::unsetenv("LOCALAPPDATA");
  // With LOCALAPPDATA unset, the path falls back to HOME/AppData/Local with the same tail.
  const fs::path with_home =
      root / "home" / "AppData" / "Local" / "CorvanLind" / "RezizirareruViru" / "deduce_cache";
  EXPECT_EQ(persistent_cache_dir(), with_home);
  EXPECT_TRUE(fs::is_directory(with_home));
  fs::remove_all(root);
}

TEST(ResourceFolder, ExecutableFolderOnlyWithBundledAssetsBesideIt) {
  const app_test::TempDir tmp;
  const fs::path dir = tmp.path();
  // A folder without bundled_assets beside it, or no folder at all, falls back to CL_SOURCE_DIR;
  // only once bundled_assets exists is the folder itself used.
  EXPECT_EQ(resource_dir_for(dir), fs::path(CL_SOURCE_DIR));
  EXPECT_EQ(resource_dir_for(std::nullopt), fs::path(CL_SOURCE_DIR));
  fs::create_directories(dir / "bundled_assets");
  EXPECT_EQ(resource_dir_for(dir), dir);
  fs::remove_all(dir);
  EXPECT_EQ(bundled_cache_dir().filename(), "deduce_cache");
  EXPECT_EQ(bundled_cache_dir().parent_path().filename(), "bundled_assets");
  ASSERT_TRUE(executable_path());
  EXPECT_TRUE(fs::exists(*executable_path()));
}

// ---- the warm-up ---------------------------------------------------------------

TEST(WarmUp, RunsTheSampleOnceWithEveryGroupOnAndPassesAFailureOn) {
  FakeLibrary lib;
  // Set so that the first call fails: warm_up must pass the CacheError on, and the next call
  // succeeds on its own.
  lib.fail_on_call = 1;
  EXPECT_THROW(warm_up(lib), deid::CacheError);
  warm_up(lib);
  EXPECT_EQ(lib.calls, 2);
  // The last call ran with every filter group active and exactly the warm-up sample.
  EXPECT_EQ(lib.seen_active.back(), deid::FilterGroupSet::all());
  EXPECT_EQ(lib.seen_texts.back(), WARMUP_SAMPLE_TEXT);
}

TEST(WarmUp, SampleHasABsnThatPassesTheElevenTest) {
  const std::u32string sample = WARMUP_SAMPLE_TEXT;
  const auto at = sample.find(U"BSN ");
  ASSERT_NE(at, std::u32string::npos);
  // at + 4 skips "BSN " to reach the nine digits after it.
  const std::u32string bsn = sample.substr(at + 4, 9);
  int sum = 0;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(bsn[static_cast<std::size_t>(i)] >= U'0' &&
                bsn[static_cast<std::size_t>(i)] <= U'9');
    const int d = static_cast<int>(bsn[static_cast<std::size_t>(i)] - U'0');
    // The weights are 9 down to 2 for the first eight digits and -1 for the last; e.g. 123456782
    // gives 156 - 2 = 154 = 14 × 11, which passes.
    sum += (i < 8 ? 9 - i : -1) * d;
  }
  EXPECT_EQ(sum % 11, 0);
  EXPECT_NE(sample.find(U"06"), std::u32string::npos);
}

}  // namespace
}  // namespace app

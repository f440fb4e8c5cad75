// The real library with the lookup cache the build makes, for tests of the
// pipeline on real detection; they are skipped when the cache is not built.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "deid/deidentifier.h"

namespace engine::testing {

// The cache folder of the build; the thread-sanitizer build borrows the
// release build's through CL_DEID_CACHE_DIR.
inline std::filesystem::path real_cache() {
  if (const char* dir = std::getenv("CL_DEID_CACHE_DIR")) return dir;
  return std::filesystem::path(CL_BINARY_DIR) / "bin" / "bundled_assets" / "deduce_cache";
}

// One library for a whole test suite: loading the cache is the slow part.
class RealLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::filesystem::exists(real_cache())) lib_ = new deid::Deidentifier(real_cache());
  }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }
  void SetUp() override {
    if (lib_ == nullptr) GTEST_SKIP() << "lookup cache not built";
  }
  static inline const deid::Library* lib_ = nullptr;
};

}  // namespace engine::testing

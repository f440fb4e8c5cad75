// The lookup cache file: round trip, and clear CacheErrors (never a crash)
// for missing, foreign, truncated and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "deid/cache_builder.h"
#include "deid/deidentifier.h"
#include "deid/fold.h"
#include "deid/lookup_table.h"

namespace {

namespace fs = std::filesystem;

class CacheFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("deid_cache_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "cache");
    deid::CacheBuilder b;
    b.add_surnames({U"Jansen", U"van der Berg"});
    b.add_entries({U"Dorpsstraat"}, deid::flag::STREET, deid::flag::PREFIX_STREET);
    b.build().save(file());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / "cache" / std::string(deid::CACHE_FILE_NAME); }
  void patch(std::streamoff at, char value) {
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.put(value);
  }
  std::string first_line_of_error() {
    try {
      deid::Deidentifier d(dir_);
    } catch (const deid::CacheError& e) {
      const std::string m = e.what();
      return m.substr(0, m.find('\n'));
    }
    return "no error";
  }
  fs::path dir_;
};

TEST_F(CacheFile, RoundTripKeepsFlags) {
  const auto t = deid::LookupTable::load(file());
  EXPECT_NE(t.find(deid::hash_word(U"jansen")) & deid::flag::SURNAME, 0u);
  EXPECT_NE(t.find(deid::hash_word(U"berg")) & deid::flag::SURNAME, 0u);
  EXPECT_EQ(t.find(deid::hash_word(U"pietersen")), 0u);
  // Keys of several words also pass the sequence filter; other pairs do not.
  const std::uint64_t van_der = deid::hash_extend(deid::hash_word(U"van"), deid::hash_word(U"der"));
  const std::uint64_t whole = deid::hash_extend(van_der, deid::hash_word(U"berg"));
  EXPECT_NE(t.find_sequence(van_der) & deid::flag::PREFIX_NAME, 0u);
  EXPECT_NE(t.find_sequence(whole) & deid::flag::SURNAME, 0u);
  EXPECT_EQ(
      t.find_sequence(deid::hash_extend(deid::hash_word(U"jansen"), deid::hash_word(U"berg"))), 0u);
  deid::Deidentifier d(dir_);
  EXPECT_EQ(d.deidentify(U"dhr. Jansen").annotations.size(), 1u);
}

// First names that the word list holds in lower case are no ordinary words
// when the name list keeps them out; the other words stay ordinary, and a
// capitalised word-list entry is never one.
TEST(CacheBuilderWords, NamesKeptOutOfTheOrdinaryWords) {
  deid::CacheBuilder b;
  b.add_common_words({U"wouter", U"kees", U"roos", U"Amsterdam", U"tafel"}, {U"Wouter", U"kees"});
  const deid::LookupTable t = b.build();
  const auto common = [&](const char32_t* w) {
    return (t.find(deid::hash_word(w)) & deid::flag::COMMON) != 0;
  };
  EXPECT_FALSE(common(U"wouter"));
  EXPECT_FALSE(common(U"kees"));
  EXPECT_TRUE(common(U"roos"));
  EXPECT_TRUE(common(U"tafel"));
  EXPECT_FALSE(common(U"amsterdam"));
}

TEST_F(CacheFile, ErrorsNameTheProblemAndThePath) {
  struct Damage {
    const char* name;
    std::streamoff offset;  // -1: remove the file; -2: truncate; -3: the last filter word
    const char* expected;
  };
  const Damage cases[] = {
      {"missing", -1, "ontbreekt"},
      {"truncated", -2, "beschadigd"},
      {"magic", 0, "geen cachebestand"},
      {"version", 8, "versie"},
      {"slot_count", 17, "beschadigd"},
      {"payload", 100, "controlesom"},
      {"sequence filter size", 49, "ongeldige kop"},
      {"stored filter", -3, "controlesom"},
  };
  for (const Damage& c : cases) {
    SetUp();
    if (c.offset == -1) {
      fs::remove(file());
    } else if (c.offset == -2) {
      fs::resize_file(file(), fs::file_size(file()) - 7);
    } else if (c.offset == -3) {
      patch(static_cast<std::streamoff>(fs::file_size(file())) - 3, 0x5A);
    } else {
      patch(c.offset, 0x5A);
    }
    const std::string line = first_line_of_error();
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find(dir_.string()), std::string::npos) << c.name << ": " << line;
  }
}

TEST_F(CacheFile, AnOutdatedCacheSaysWhichFolderToRemove) {
  patch(8, 0x01);  // format version 1, from an earlier program
  EXPECT_EQ(first_line_of_error(),
            "De-identificatiecache hoort bij een andere programmaversie (versie 1, verwacht " +
                std::to_string(deid::CACHE_VERSION) +
                "); verwijder de map en start opnieuw: " + dir_.string());
}

}  // namespace

// The pipeline's own detectors: postcodes ending in MG, dates without a
// year, and street spans on the library's street list.
#include "engine/detectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fake_deid.h"
#include "text/utf.h"

namespace engine::detail {
namespace {

using text::u32;
std::string utf8(std::u32string_view s) { return text::u32_to_utf8(s); }

struct Row {
  const char* name;
  const char* in;
  const char* out;
};

TEST(MgPostcodes, CodesFourDigitsAndUpperCaseMgOnly) {
  const std::vector<Row> rows = {
      {"with space", "in 9257 MG wonen", "in [LOCATIE-1] wonen"},
      {"without space", "in 9257MG wonen", "in [LOCATIE-1] wonen"},
      {"full stop stays behind", "naar 9257 MG.", "naar [LOCATIE-1]."},
      {"at text start and end", "9257 MG", "[LOCATIE-1]"},
      {"two spaces", "9257  MG", "9257  MG"},
      {"leading zero", "0257 MG", "0257 MG"},
      {"five digits", "19257 MG", "19257 MG"},
      {"letter behind", "9257 MGX", "9257 MGX"},
      {"digit behind", "9257 MG1", "9257 MG1"},
      {"hyphen before", "-9257 MG", "-9257 MG"},
      {"letter before", "a9257 MG", "a9257 MG"},
      {"dose in mg", "1000 mg paracetamol", "1000 mg paracetamol"},
      {"mixed case", "9257 Mg", "9257 Mg"},
      {"line break is not a space", "9257\nMG", "9257\nMG"},
      {"inside a bracket code", "[LOCATIE-1234 MG]", "[LOCATIE-1234 MG]"},
      {"arabic-indic digits are digits", "9\xd9\xa2\xd9\xa5\xd9\xa7 MG", "[LOCATIE-1]"},
  };
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_mg_postcodes(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
    EXPECT_EQ(stats.count(U"locatie"), std::string(row.out) == row.in ? 0u : 1u) << row.name;
  }
}

TEST(MgPostcodes, SpacedAndUnspacedAreDifferentPairsAndRepeatsKeepTheirCode) {
  DeduceRedactor r;
  r.code_for(U"locatie", U"Zwolle");  // a library finding earlier in the stream
  RunStats stats;
  const auto out = redact_mg_postcodes(U"9257 MG, 9257MG, 9257 MG", r, stats, {});
  EXPECT_EQ(utf8(out), "[LOCATIE-2], [LOCATIE-3], [LOCATIE-2]");
  EXPECT_EQ(stats.count(U"locatie"), 3u);
}

TEST(MgPostcodes, SwitchedOffByLocations) {
  DeduceRedactor r;
  RunStats stats;
  EXPECT_EQ(utf8(redact_mg_postcodes(U"9257 MG", r, stats, deid::FilterGroupSet{deid::FilterGroup::Locations})), "9257 MG");
  EXPECT_EQ(utf8(redact_mg_postcodes(U"9257 MG", r, stats, deid::FilterGroupSet{deid::FilterGroup::Dates})), "[LOCATIE-1]");
  EXPECT_FALSE(stats.contains(U"datum"));
}

TEST(DatesWithoutYear, CodesDayAndDutchMonth) {
  const std::vector<Row> rows = {
      {"full month", "op 9 mei gezien", "op [DATUM-1] gezien"},
      {"abbreviation with full stop", "op 27 okt. gezien", "op [DATUM-1] gezien"},
      {"sept. whole", "op 3 sept. gezien", "op [DATUM-1] gezien"},
      {"sep without stop", "op 3 sep gezien", "op [DATUM-1] gezien"},
      {"juni whole", "op 30 juni.", "op [DATUM-1]"},
      {"upper case", "31 DECEMBER", "[DATUM-1]"},
      {"line break between", "12\nmaart", "[DATUM-1]"},
      {"several spaces and a tab", "12 \t maart", "[DATUM-1]"},
      {"leading zero", "09 mei", "09 mei"},
      {"day 32", "32 mei", "32 mei"},
      {"day 0", "0 mei", "0 mei"},
      {"longer word", "3 meiboom", "3 meiboom"},
      {"hyphen before", "1-9 mei", "1-9 mei"},
      {"digit before", "19 mei", "[DATUM-1]"},
      {"letter before", "a9 mei", "a9 mei"},
      {"no space", "9mei", "9mei"},
      {"month with digit behind", "9 mei2", "9 mei2"},
  };
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_dates_without_year(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
  }
}

TEST(DatesWithoutYear, SameTextSameCodeOtherCaseNewCode) {
  DeduceRedactor r;
  RunStats stats;
  EXPECT_EQ(utf8(redact_dates_without_year(U"9 mei en 9 Mei", r, stats, {})),
            "[DATUM-1] en [DATUM-2]");
  EXPECT_EQ(utf8(redact_dates_without_year(U"later 9 mei", r, stats, {})), "later [DATUM-1]");
  EXPECT_EQ(stats.count(U"datum"), 3u);
  EXPECT_EQ(utf8(redact_dates_without_year(U"9 mei", r, stats, deid::FilterGroupSet{deid::FilterGroup::Dates})), "9 mei");
  EXPECT_EQ(stats.count(U"datum"), 3u);
}

// ---- street spans --------------------------------------------------------------

testing::FakeLibrary street_library() {
  testing::FakeLibrary lib;
  lib.streets = std::make_unique<testing::FakeStreetLookup>(
      std::vector<std::vector<std::u32string>>{{U"Dorpsstraat"},
                                               {U"Willem", U"de", U"Zwijgerlaan"},
                                               {U"Willem"},
                                               {U"de", U"Zwijgerlaan"}});
  lib.with_tokenizer();
  return lib;
}

TEST(StreetSpans, EveryTokenPositionIsTried) {
  const auto lib = street_library();
  const std::u32string text = U"Via Willem de Zwijgerlaan naar de Dorpsstraat";
  const auto spans = street_spans(lib, text, {});
  // Overlapping spans come out in order of their first token.
  std::vector<std::string> got;
  for (const auto& [s, e] : spans) got.push_back(utf8(text.substr(s, e - s)));
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], "Willem de Zwijgerlaan");
  EXPECT_EQ(got[1], "de Zwijgerlaan");
  EXPECT_EQ(got.back(), "Dorpsstraat");
}

TEST(StreetSpans, EmptyWhenSwitchedOffOrAbsent) {
  const auto lib = street_library();
  EXPECT_TRUE(street_spans(lib, U"naar de Dorpsstraat", deid::FilterGroupSet{deid::FilterGroup::Locations}).empty());
  EXPECT_TRUE(street_spans(lib, U"niets bekends hier", {}).empty());
  EXPECT_TRUE(street_spans(lib, U"", {}).empty());

  // A listed street that carries only a person's name is not street-like.
  EXPECT_TRUE(street_spans(lib, U"Willem woont hier", {}).empty());

  testing::FakeLibrary no_tokenizer;
  no_tokenizer.streets = std::make_unique<testing::FakeStreetLookup>(
      std::vector<std::vector<std::u32string>>{{U"Dorpsstraat"}});
  EXPECT_TRUE(street_spans(no_tokenizer, U"Dorpsstraat", {}).empty());

  testing::FakeLibrary wrong_type;
  wrong_type.with_tokenizer();
  wrong_type.streets =
      std::make_unique<testing::FakeWordLookup>(std::set<std::u32string, std::less<>>{});
  EXPECT_TRUE(street_spans(wrong_type, U"Dorpsstraat", {}).empty());
}

}  // namespace
}  // namespace engine::detail

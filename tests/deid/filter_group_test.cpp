// Filter-group keys, the set type and the one parser of key lists.
#include "deid/filter_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using deid::FilterGroup;
using deid::FilterGroupSet;

// Every group must survive key-to-group lookup in both languages, and the joined English list is
// the exact text the unknown-key error quotes after "Kies uit:".
TEST(FilterGroupKeys, EveryGroupRoundTripsThroughItsKey) {
  for (FilterGroup g : deid::FILTER_GROUPS)
    EXPECT_EQ(deid::find_filter_group(deid::filter_group_key(g)), g);
  EXPECT_EQ(deid::filter_group_keys(),
            "names, locations, institutions, dates, ages, identifiers, phone_numbers, "
            "email_addresses, urls");
  for (FilterGroup g : deid::FILTER_GROUPS)
    EXPECT_EQ(deid::find_filter_group(deid::dutch_filter_group_key(g)), g);
  // Lookup is exact: no trimming, no case folding, no singular or hyphen variants, and the empty
  // string is no key.
  for (const char* not_a_key : {"", "name", "Names", " names", "Namen", "naam", "phone-numbers"})
    EXPECT_FALSE(deid::find_filter_group(not_a_key)) << not_a_key;
}

TEST(FilterGroupSet, InsertEraseAndComplement) {
  FilterGroupSet s;
  EXPECT_TRUE(s.empty());
  s.insert(FilterGroup::Urls);
  s.insert(FilterGroup::Names);
  // A second insert of the same group leaves one member, so the set still equals the two-member
  // literal below.
  s.insert(FilterGroup::Urls);
  EXPECT_TRUE(s.contains(FilterGroup::Urls));
  EXPECT_FALSE(s.contains(FilterGroup::Dates));
  EXPECT_EQ(s, (FilterGroupSet{FilterGroup::Names, FilterGroup::Urls}));
  const FilterGroupSet rest = s.complement();
  // Complement flips membership for each group, so no group is in both or neither.
  for (FilterGroup g : deid::FILTER_GROUPS) EXPECT_NE(rest.contains(g), s.contains(g));
  s.erase(FilterGroup::Names);
  s.erase(FilterGroup::Urls);
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(FilterGroupSet::all().complement().empty());
}

TEST(ParseFilterGroups, Table) {
  struct Row {
    const char* name;
    const char* keys;
    FilterGroupSet expected;
    const char* error;  // start of the message, or nullptr
  };
  // Items are split on commas, trimmed of spaces and tabs, and empty items are skipped; an empty
  // text gives an empty set without error.
  const std::vector<Row> rows = {
      {"one key", "dates", {FilterGroup::Dates}, nullptr},
      {"spaces, tabs and empty items",
       " dates,\tages ,,urls,",
       {FilterGroup::Dates, FilterGroup::Ages, FilterGroup::Urls},
       nullptr},
      {"repeated key", "urls,urls", {FilterGroup::Urls}, nullptr},
      {"empty text", "", {}, nullptr},
      {"unknown key after a good one",
       "names,name",
       {FilterGroup::Names},
       "Onbekende filtergroep: \"name\". Kies uit: names, locations,"},
      {"Dutch keys beside English ones",
       "namen, telefoonnummers,dates,emailadressen",
       {FilterGroup::Names, FilterGroup::PhoneNumbers, FilterGroup::Dates,
        FilterGroup::EmailAddresses},
       nullptr},
      {"every Dutch key",
       "namen,locaties,instellingen,datums,leeftijden,identificatie,telefoonnummers,"
       "emailadressen,urls",
       FilterGroupSet::all(), nullptr},
      {"Dutch word that is no key", "naam", {}, "Onbekende filtergroep: \"naam\""},
      {"case matters", "Dates", {}, "Onbekende filtergroep: \"Dates\""},
  };
  // Error rows still compare `got`: groups parsed before the unknown key stay in the output set,
  // as "names,name" leaves {Names}.
  for (const Row& row : rows) {
    FilterGroupSet got;
    if (row.error) {
      try {
        deid::parse_filter_groups(row.keys, got);
        ADD_FAILURE() << row.name << ": no error";
      } catch (const deid::UnknownFilterGroup& e) {
        // Only the start of the message is checked, so the key list quoted after it may grow
        // without breaking these rows.
        EXPECT_TRUE(std::string(e.what()).starts_with(row.error)) << row.name << ": " << e.what();
        EXPECT_STREQ(e.kind(), "UnknownFilterGroup");
      }
    } else {
      deid::parse_filter_groups(row.keys, got);
    }
    EXPECT_EQ(got, row.expected) << row.name;
  }
}

}  // namespace

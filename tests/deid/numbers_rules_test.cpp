// The rules of the date, phone, identifier and age detectors on the shipped
// lookup cache, in the forms that real notes write: each rule with cases it
// must find and look-alikes it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shipped_library.h"

namespace {

using deid::testing::Case;
using deid::testing::found;

class NumberRule : public testing::TestWithParam<Case> {};

TEST_P(NumberRule, FindsExactlyTheExpected) {
  EXPECT_EQ(found(GetParam().text), GetParam().expected) << GetParam().text;
}

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

const Case DATES[] = {
    {"apostrophe_year", "Incident 3-2-'23, tijdens", {"datum:3-2-'23"}},
    {"spaced_numbers", "geb. 07 06 2019\nx", {"datum:07 06 2019"}},
    {"dotted_month", "geboren 3.feb.1941 te", {"datum:3.feb.1941"}},
    {"year_first", "onderzoek 2024 juni 4\nx", {"datum:2024 juni 4"}},
    {"unknown_day_and_month", "Geboortedatum:\t00-00-1948\n", {"datum:00-00-1948"}},
    {"english_day_month_year", "x\n18 June 2024\n", {"datum:18 June 2024"}},
    {"english_weekday_and_month", "verzonden Mon 2 Dec 2024 11:46", {"datum:Mon 2 Dec 2024"}},
    {"english_weekday_numeric", "consult Tue 12/03/2024\n", {"datum:Tue 12/03/2024"}},
    {"english_month_first", "seen Fri, Jan 12, 2024 at", {"datum:Fri, Jan 12, 2024"}},
    {"english_full_weekday_comma",
     "verzonden Monday, 29 January 2024 14:05",
     {"datum:Monday, 29 January 2024"}},
    // look-alikes
    {"spaced_phone_is_no_date", "bel 06 12 34 56 78 aub", {"telefoonnummer:06 12 34 56 78"}},
    {"spaced_numbers_in_a_run", "codes 1 2 2019 3", {}},
    {"year_and_count", "in 2019 mei 40 keer", {}},
};
INSTANTIATE_TEST_SUITE_P(Dates, NumberRule, testing::ValuesIn(DATES), case_name);

const Case PHONES[] = {
    {"date_and_time_is_no_phone", "Datum/tijd: 03-02-2023 08:15\n", {"datum:03-02-2023"}},
    {"foreign_polish", "Telefoon moeder:\t+48 512 334 871\n", {"telefoonnummer:+48 512 334 871"}},
    {"foreign_belgian_pairs", "gsm is +32 486 30 71 52.", {"telefoonnummer:+32 486 30 71 52"}},
    {"foreign_short_groups", "zus (+291 7 214 388).", {"telefoonnummer:+291 7 214 388"}},
    {"foreign_german", "nummer: +49 170 5538214. Vast", {"telefoonnummer:+49 170 5538214"}},
    {"old_local_number", "Vaste lijn 045-123456 is", {"telefoonnummer:045-123456"}},
    {"bracketed_area_code_hyphen", "neef, (06)-2281 4470.", {"telefoonnummer:(06)-2281 4470"}},
    {"british_eleven_digits", "Tel 01223 496018\n", {"telefoonnummer:01223 496018"}},
    {"short_number_after_label", "buurvrouw, tel. 413276 (oud)", {"telefoonnummer:413276"}},
    // look-alikes
    {"plus_with_few_digits", "score +12 34 punten", {}},
    {"short_number_without_label", "bedrag 413276 euro", {}},
    {"dutch_number_unchanged", "bel +31 6 12345678 nu", {"telefoonnummer:+31 6 12345678"}},
    {"local_number_needs_separator", "code 045123456 x", {"id:045123456"}},
};
INSTANTIATE_TEST_SUITE_P(Phones, NumberRule, testing::ValuesIn(PHONES), case_name);

}  // namespace

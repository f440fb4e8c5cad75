// The pipeline's own detectors: postcodes ending in MG, dates without a
// year, and street spans on the library's street list.
#include "engine/detectors.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/fake_deid.h"
#include "text/utf.h"

namespace engine::detail {
namespace {

using text::u32;
// Converts the detectors' UTF-32 output back to UTF-8, so EXPECT_EQ can compare it with the narrow
// literals in the tables and gtest prints readable text when a check fails.
std::string utf8(std::u32string_view s) { return text::u32_to_utf8(s); }

// One table case: name labels the failure message, in is the UTF-8 input, and out is the expected
// redacted text. A row whose out equals its in expects the detector to leave the text alone.
struct Row {
  const char* name;
  const char* in;
  const char* out;
};

// The rows pin down the accepted shape: four digits without a leading zero, at most one plain
// space, then upper-case MG. No letter or digit may follow, and no letter, digit or hyphen may
// come before. Non-ASCII decimal digits count as digits, as the Arabic-Indic row shows. A line
// break, mixed case, a bracketed code or MG alone are never coded.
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
      {"MG twice glued", "9257 MGMG", "9257 MGMG"},
      {"MG alone", "MG", "MG"},
      {"other MGs before it", "MGMG MG 1 9257 MG", "MGMG MG 1 [LOCATIE-1]"},
      {"MG right after it", "9257MG MG", "[LOCATIE-1] MG"},
  };
  // Each row gets a fresh redactor and fresh stats, so numbering restarts and every hit is
  // expected as [LOCATIE-1], and counts don't carry over from one row to the next.
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    // The trailing {} is an empty FilterGroupSet, so no detector group is switched off here;
    // SwitchedOffByLocations shows what a non-empty set does.
    const auto out = redact_mg_postcodes(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
    // The expected count is derived from the row: unchanged text must record zero locatie hits,
    // and changed text exactly one, because each changing row replaces a single postcode. For
    // example, "9257MG MG" becomes "[LOCATIE-1] MG" and records 1.
    EXPECT_EQ(stats.count(U"locatie"), std::string(row.out) == row.in ? 0u : 1u) << row.name;
  }
}

// The redactor hands out codes by exact text, and its numbering is shared with findings made
// before this detector runs. Zwolle already holds 1, so "9257 MG" gets 2 and the unspaced
// "9257MG", a different text, gets 3. The third occurrence reuses 2. The stats count occurrences,
// so the total is 3 and not the 2 distinct codes.
TEST(MgPostcodes, SpacedAndUnspacedAreDifferentPairsAndRepeatsKeepTheirCode) {
  DeduceRedactor r;
  // This call takes locatie number 1 before the detector runs, so the test can show that postcode
  // numbers continue from the redactor's state instead of starting over.
  r.code_for(U"locatie", U"Zwolle");  // a library finding earlier in the stream
  RunStats stats;
  const auto out = redact_mg_postcodes(U"9257 MG, 9257MG, 9257 MG", r, stats, {});
  EXPECT_EQ(utf8(out), "[LOCATIE-2], [LOCATIE-3], [LOCATIE-2]");
  EXPECT_EQ(stats.count(U"locatie"), 3u);
}

// The set lists groups that are switched off: Locations disables the postcode detector, while a
// set holding only Dates leaves it running. Both calls share r and stats.
TEST(MgPostcodes, SwitchedOffByLocations) {
  DeduceRedactor r;
  RunStats stats;
  EXPECT_EQ(utf8(redact_mg_postcodes(U"9257 MG", r, stats,
                                     deid::FilterGroupSet{deid::FilterGroup::Locations})),
            "9257 MG");
  EXPECT_EQ(utf8(redact_mg_postcodes(U"9257 MG", r, stats,
                                     deid::FilterGroupSet{deid::FilterGroup::Dates})),
            "[LOCATIE-1]");
  // Running the postcode detector with Dates switched off must still record nothing under datum;
  // its one hit goes under locatie only.
  EXPECT_FALSE(stats.contains(U"datum"));
}

// The rows cover a day of 1 to 31 without a leading zero, followed by a Dutch month name or
// abbreviation in any case, with an optional full stop. Several spaces or a tab may stand between
// day and month, but a line break may not. A longer word or a glued digit after the month blocks
// the match. A hyphen or letter before the day blocks it too, while in "19 mei" the whole 19 is
// read as the day.
TEST(DatesWithoutYear, CodesDayAndDutchMonth) {
  const std::vector<Row> rows = {
      {"full month", "op 9 mei gezien", "op [DATUM-1] gezien"},
      {"abbreviation with full stop", "op 27 okt. gezien", "op [DATUM-1] gezien"},
      {"sept. whole", "op 3 sept. gezien", "op [DATUM-1] gezien"},
      {"sep without stop", "op 3 sep gezien", "op [DATUM-1] gezien"},
      {"juni whole", "op 30 juni.", "op [DATUM-1]"},
      {"upper case", "31 DECEMBER", "[DATUM-1]"},
      {"line break between", "12\nmaart", "12\nmaart"},
      {"several spaces and a tab", "12 \t maart", "[DATUM-1]"},
      {"leading zero", "09 mei", "09 mei"},
      {"day 32", "32 mei", "32 mei"},
      {"day 0", "0 mei", "0 mei"},
      {"longer word", "3 meiboom", "3 meiboom"},
      {"hyphen before", "B-9 mei", "B-9 mei"},
      {"digit before", "19 mei", "[DATUM-1]"},
      {"letter before", "a9 mei", "a9 mei"},
      {"no space", "9mei", "9mei"},
      {"month with digit behind", "9 mei2", "9 mei2"},
  };
  // A fresh redactor and fresh stats per row, so each expected code starts at [DATUM-1].
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_dates_without_year(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
  }
}

// Codes are keyed on the exact matched text. "9 mei" and "9 Mei" therefore get 1 and 2, and a
// later call on the same redactor reuses 1 for "9 mei". The stats see three hits. With Dates
// switched off nothing is replaced, and the count stays at 3.
TEST(DatesWithoutYear, SameTextSameCodeOtherCaseNewCode) {
  DeduceRedactor r;
  RunStats stats;
  EXPECT_EQ(utf8(redact_dates_without_year(U"9 mei en 9 Mei", r, stats, {})),
            "[DATUM-1] en [DATUM-2]");
  EXPECT_EQ(utf8(redact_dates_without_year(U"later 9 mei", r, stats, {})), "later [DATUM-1]");
  EXPECT_EQ(stats.count(U"datum"), 3u);
  EXPECT_EQ(utf8(redact_dates_without_year(U"9 mei", r, stats,
                                           deid::FilterGroupSet{deid::FilterGroup::Dates})),
            "9 mei");
  EXPECT_EQ(stats.count(U"datum"), 3u);
}

// ---- street spans --------------------------------------------------------------

testing::FakeLibrary street_library() {
  // The street list holds each entry as a token sequence. It includes "Willem de Zwijgerlaan"
  // together with its tail "de Zwijgerlaan", so spans can overlap, and "Willem" alone, which the
  // empty-case test expects never to be reported on its own.
  testing::FakeLibrary lib;
  lib.streets = std::make_unique<testing::FakeStreetLookup>(
      std::vector<std::vector<std::u32string>>{{U"Dorpsstraat"},
                                               {U"Willem", U"de", U"Zwijgerlaan"},
                                               {U"Willem"},
                                               {U"de", U"Zwijgerlaan"}});
  // Without a tokenizer street_spans returns nothing, as the no_tokenizer case below shows, so the
  // shared fixture must add one.
  lib.with_tokenizer();
  return lib;
}

// Spans are pairs of start and end offsets into text, which is why the substring length is e - s.
// Overlapping matches starting at "Willem" and at "de" must both appear, in token order.
TEST(StreetSpans, EveryTokenPositionIsTried) {
  const auto lib = street_library();
  const std::u32string text = U"Via Willem de Zwijgerlaan naar de Dorpsstraat";
  const auto spans = street_spans(lib, text, {});
  // Overlapping spans come out in order of their first token.
  std::vector<std::string> got;
  for (const auto& [s, e] : spans) got.push_back(utf8(text.substr(s, e - s)));
  // ASSERT_GE rather than an exact size lets extra spans pass; only the first two and the last are
  // pinned. Being an ASSERT, it also stops the test before got[1] is read from a shorter vector.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], "Willem de Zwijgerlaan");
  EXPECT_EQ(got[1], "de Zwijgerlaan");
  EXPECT_EQ(got.back(), "Dorpsstraat");
}

// Every case here must give an empty result: Locations switched off, text with no listed street,
// empty text, a listed entry that is only a person's name, a library without a tokenizer, and a
// library whose streets slot holds another lookup type.
TEST(StreetSpans, EmptyWhenSwitchedOffOrAbsent) {
  const auto lib = street_library();
  EXPECT_TRUE(
      street_spans(lib, U"naar de Dorpsstraat", deid::FilterGroupSet{deid::FilterGroup::Locations})
          .empty());
  EXPECT_TRUE(street_spans(lib, U"niets bekends hier", {}).empty());
  EXPECT_TRUE(street_spans(lib, U"", {}).empty());

  // A listed street that carries only a person's name is not street-like.
  EXPECT_TRUE(street_spans(lib, U"Willem woont hier", {}).empty());

  // Streets are present but with_tokenizer is never called, so even an exact one-token street
  // yields no span.
  testing::FakeLibrary no_tokenizer;
  no_tokenizer.streets = std::make_unique<testing::FakeStreetLookup>(
      std::vector<std::vector<std::u32string>>{{U"Dorpsstraat"}});
  EXPECT_TRUE(street_spans(no_tokenizer, U"Dorpsstraat", {}).empty());

  // The tokenizer is present, but streets holds a FakeWordLookup with an empty set instead of a
  // FakeStreetLookup, and street_spans must then find nothing.
  testing::FakeLibrary wrong_type;
  wrong_type.with_tokenizer();
  wrong_type.streets =
      std::make_unique<testing::FakeWordLookup>(std::set<std::u32string, std::less<>>{});
  EXPECT_TRUE(street_spans(wrong_type, U"Dorpsstraat", {}).empty());
}

// Dates without a year in the forms of real notes: a weekday before the
// day, English months, ordinal days after a weekday, and numeric day-month
// pairs where the context makes them dates; scores, doses, ranges and
// rooms stay.
TEST(DatesWithoutYear, WeekdaysEnglishMonthsAndNumericPairsInContext) {
  // Weekday forms, ordinals and numeric pairs are only taken as dates in the contexts these rows
  // list. A day range or a night of two days becomes one code, from the first day through the
  // month. Anything glued to a longer number, a decimal, a score, a blood pressure or a room
  // number stays unchanged.
  const std::vector<Row> rows = {
      // weekdays and ordinals
      {"weekday full", "wordt per maandag 9 oktober aangepast", "wordt per [DATUM-1] aangepast"},
      {"weekday short with stop", "mdo - di 7 mrt.\nx", "mdo - [DATUM-1]\nx"},
      {"weekday with comma", "Sent: Monday, 29 January", "Sent: [DATUM-1]"},
      {"english weekday and month", "Night shift Tue 7 March, room 14",
       "Night shift [DATUM-1], room 14"},
      {"weekday and ordinal", "mag hij zaterdag de 16e mee", "mag hij [DATUM-1] mee"},
      {"weekday and ordinal ste", "pas woensdag de 8ste langs", "pas [DATUM-1] langs"},
      {"ordinal without weekday stays", "voor de 2e keer", "voor de 2e keer"},
      {"range of days", "from 12 to 26 August, he", "from [DATUM-1], he"},
      {"night of two days", "nacht van 12 op 13 januari", "nacht van [DATUM-1]"},
      {"english month first", "seen on Dec 12, 2023 and", "seen on [DATUM-1] and"},
      {"jan is a first name", "Jan 12 jaar", "Jan 12 jaar"},
      // numeric pairs that are dates
      {"numeric with weekday", "Genoteerd voor ma 25/11.", "Genoteerd voor [DATUM-1]."},
      {"weekday opens line", "Ma 23-10 overdracht", "[DATUM-1] overdracht"},
      {"time after", "Afname 18-10 08:12, lab", "Afname [DATUM-1] 08:12, lab"},
      {"day above twelve", "komt op spreekuur 22-11.", "komt op spreekuur [DATUM-1]."},
      {"leading zero", "monsters: 20-01, 21-01, 22-01",
       "monsters: [DATUM-1], [DATUM-2], [DATUM-3]"},
      {"log line start", "26-02 S: benauwd", "[DATUM-1] S: benauwd"},
      {"log line with a label", "4/3 S: hoofdpijn", "[DATUM-1] S: hoofdpijn"},
      {"log line with a word label", "6/3 Overleg: met zoon", "[DATUM-1] Overleg: met zoon"},
      {"falling pair after op", "mdo op 6/3 besproken", "mdo op [DATUM-1] besproken"},
      {"heading after comma", "Contactverslag SPV, 6/3\nAanwezig",
       "Contactverslag SPV, [DATUM-1]\nAanwezig"},
      {"rising pair heading after comma", "mdo wijk, 4-12\naanwezig",
       "mdo wijk, [DATUM-1]\naanwezig"},
      // numeric pairs that are not
      {"times a day", "2-3x per dag", "2-3x per dag"},
      {"range with count word", "op 2-3 plekken en 13-14 keer", "op 2-3 plekken en 13-14 keer"},
      {"rising pair after op", "op 6-7 gezet", "op 6-7 gezet"},
      {"scale in capitals", "AS 8/9, NPRS 6/10", "AS 8/9, NPRS 6/10"},
      {"blood pressure", "RR 120/80", "RR 120/80"},
      {"score out of twenty", "score 12/20", "score 12/20"},
      {"score word", "score 13/10", "score 13/10"},
      {"room", "kamer 14-3", "kamer 14-3"},
      {"blood pressure in cmHg", "bloeddruk 14/8, pols 72", "bloeddruk 14/8, pols 72"},
      {"match score", "uitslag 13-2 gewonnen", "uitslag 13-2 gewonnen"},
      {"round the clock", "24/7 zorg", "24/7 zorg"},
      {"falling pair without context", "dosis 6/3 gegeven", "dosis 6/3 gegeven"},
      {"falling pair with a label mid-line", "gaf 6/3 S: ok", "gaf 6/3 S: ok"},
      {"rising pair with a label", "2/3 S: hoofdpijn", "2/3 S: hoofdpijn"},
      {"part of a longer number", "12-03-2021 en 3/4/5", "12-03-2021 en 3/4/5"},
      {"decimal after", "13-11,5", "13-11,5"},
  };
  // Same per-row loop as above: a fresh redactor and stats, so codes start at 1 and, within one
  // row, number in order of appearance.
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_dates_without_year(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
  }
}

// A numeric pair with day 1 counts as the first of a month only after a start word such as per,
// vanaf or m.i.v. The rows "per 1-2 weken", "per 2-4 uur" and "op 1-4 plekken" show that both the
// start word and day 1 are needed. "3 of 4" stays because no month follows "of".
TEST(DatesWithoutYear, DayRangesOrdinalsOfAndFirstOfTheMonth) {
  const std::vector<Row> rows = {
      // dates
      {"day range without spaces", "Op 2-3 mei is het kantoor dicht",
       "Op [DATUM-1] is het kantoor dicht"},
      {"day range with en dash", "vakantie 12\u201319 juli, dan", "vakantie [DATUM-1], dan"},
      {"english ordinal of month", "On 3rd of March she fell", "On [DATUM-1] she fell"},
      {"first of month after per", "Per 1-4 start de dagbesteding",
       "Per [DATUM-1] start de dagbesteding"},
      {"first of month after vanaf", "indicatie vanaf 1/9 verlengd",
       "indicatie vanaf [DATUM-1] verlengd"},
      {"first of month after m.i.v.", "huur m.i.v. 1-7 verhoogd", "huur m.i.v. [DATUM-1] verhoogd"},
      // not dates
      {"range of counts after per", "per 1-2 weken een gesprek", "per 1-2 weken een gesprek"},
      {"first but not after a start word", "op 1-4 plekken", "op 1-4 plekken"},
      {"day two after per stays", "per 2-4 uur wisselen", "per 2-4 uur wisselen"},
      {"range of counts before a noun", "2-3 maal daags", "2-3 maal daags"},
      {"of without a month", "3 of 4 keer", "3 of 4 keer"},
  };
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_dates_without_year(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
  }
}

// Limburgish and Frisian month names are coded only with a day before them. A Christmas day is
// coded by its number or written ordinal, while an Easter day, which moves with the year, is not.
// A weekday becomes a date with j.l., a.s. or aanstaande after it, but not with a look-alike word
// such as "as".
TEST(DatesWithoutYear, DialectMonthsChristmasDaysAndWeekdaysPastOrToCome) {
  const std::vector<Row> rows = {
      // dates
      {"limburgish march", "Zie is sinds 3 miert oet 't ziekenhoes",
       "Zie is sinds [DATUM-1] oet 't ziekenhoes"},
      {"frisian may", "Hy komt op 4 maaie werom", "Hy komt op [DATUM-1] werom"},
      {"frisian december", "oant 12 desimber", "oant [DATUM-1]"},
      {"second christmas day", "ze komt 2e kerstdag langs", "ze komt [DATUM-1] langs"},
      {"first christmas day in words", "Eerste Kerstdag gevallen", "[DATUM-1] gevallen"},
      {"weekday just past", "heeft zaterdag j.l. niet gegeten", "heeft [DATUM-1] niet gegeten"},
      {"weekday to come", "arts komt ma a.s. langs", "arts komt [DATUM-1] langs"},
      {"weekday to come in full", "dinsdag aanstaande gesprek", "[DATUM-1] gesprek"},
      // not dates
      {"easter day moves with the year", "1e paasdag op bezoek", "1e paasdag op bezoek"},
      {"christmas alone", "met Kerst naar huis", "met Kerst naar huis"},
      {"part of a month", "eind augustus met ontslag", "eind augustus met ontslag"},
      {"weekday with a word that is no mark", "zondag as gestrooid", "zondag as gestrooid"},
      {"dialect month without a day", "in miert gaan we", "in miert gaan we"},
  };
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_dates_without_year(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
  }
}

// A day of this month by its ordinal after the article ("de 9e", "on the
// 3rd"), an English ordinal after a weekday, a weekday with a part of the
// day or a second weekday, a day range with a slash, and a dotted pair
// before a time; the same shapes as counts, places and times stay.
TEST(DatesWithoutYear, OrdinalDaysDottedPairsAndWeekdayCompounds) {
  // An ordinal after "de" or "the" is a date before a comma, a full stop, a line end, a month or
  // "weg", but not before a noun such as keer, time or verdieping. A dotted pair is a date only
  // when a time follows it.
  const std::vector<Row> rows = {
      // dates
      {"article and ordinal before a comma", "Rachid moet morgen, de 11e, om 9 uur komen",
       "Rachid moet morgen, [DATUM-1], om 9 uur komen"},
      {"article and ordinal at the end", "Wim zegt de 9e.", "Wim zegt [DATUM-1]."},
      {"article and ordinal before weg", "we zijn vanaf de 20ste weg",
       "we zijn vanaf [DATUM-1] weg"},
      {"article, ordinal and month", "kan ik op de 14de maart komen", "kan ik op [DATUM-1] komen"},
      {"english article and ordinal", "seen on the 9th\n", "seen on [DATUM-1]\n"},
      {"english weekday and ordinal", "from Thursday 5th to Monday", "from [DATUM-1] to Monday"},
      {"weekday with a part of the day", "Melding vrijdagnacht 23/24 mei 02.30",
       "Melding [DATUM-1] 02.30"},
      {"dotted pair before a time", "Afname 12.10 07.50, ontvangen",
       "Afname [DATUM-1] 07.50, ontvangen"},
      {"short weekday woe", "Volgende afspraak woe 9/4 in Goes",
       "Volgende afspraak [DATUM-1] in Goes"},
      // not dates
      {"article and ordinal before a noun", "voor de 3e keer gevallen", "voor de 3e keer gevallen"},
      {"english ordinal before a noun", "for the 2nd time today", "for the 2nd time today"},
      {"ordinal floor", "op de 2e verdieping", "op de 2e verdieping"},
      {"dotted pair is a time", "gegeten om 12.10 en", "gegeten om 12.10 en"},
      {"dotted decimal with a unit", "Hb 7.10 mmol/l", "Hb 7.10 mmol/l"},
  };
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_dates_without_year(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
  }
}

// Former bug: the space before the month word also took a line break, so
// "route 3\nJan" became one code and two output lines became one. A date
// is written on one line; a date on the next line is still found.
TEST(DatesWithoutYear, NeverCrossALineBreak) {
  // Each row puts a line break, CRLF or Unicode line separator between parts that would otherwise
  // match. The date must not span it, and the line count of the output must stay the same; a
  // complete date on the next line is still coded.
  const std::vector<Row> rows = {
      {"number ends a line, month opens the next", "route 3\nJan Smit belt",
       "route 3\nJan Smit belt"},
      {"carriage return and line feed", "kamer 12\r\nmaart: rustig", "kamer 12\r\nmaart: rustig"},
      {"weekday ends a line", "tot en met di\n7 mrt. weg", "tot en met di\n[DATUM-1] weg"},
      {"day range across lines", "van 12 tot\n14 mei", "van 12 tot\n[DATUM-1]"},
      {"english month ends a line", "seen Dec\n12 times", "seen Dec\n12 times"},
      {"next line holds its own date", "stap 3\n4 juni gezien", "stap 3\n[DATUM-1] gezien"},
      {"unicode line separator", "bed 5\u2028mei", "bed 5\u2028mei"},
  };
  for (const auto& row : rows) {
    DeduceRedactor r;
    RunStats stats;
    const auto out = redact_dates_without_year(u32(row.in), r, stats, {});
    EXPECT_EQ(utf8(out), row.out) << row.name;
  }
}

// From every position, the date found by trying the pattern only near day
// numbers is the one a plain search of the pattern finds: the same span and
// the same groups, or none for both.
void expect_same_dates(std::u32string_view text, const std::string& name) {
  // The loop's messages only give the position, so the trace adds the row name to every failure
  // inside this call.
  SCOPED_TRACE(name);
  // The plain regex search from each position is the reference, and next_date_without_year must
  // return exactly what it returns.
  const text::Regex& re = date_without_year_pattern();
  // pos runs up to and including text.size(), so the search that starts at the very end is
  // compared too; both must then find nothing.
  for (std::size_t pos = 0; pos <= text.size(); ++pos) {
    const auto want = re.search(text, pos);
    const auto got = next_date_without_year(text, pos);
    // ASSERT stops at the first position that differs, before got is dereferenced when it holds no
    // value.
    ASSERT_EQ(got.has_value(), want.has_value()) << "from " << pos;
    if (!want) continue;
    ASSERT_EQ(got->start, want->start) << "from " << pos;
    ASSERT_EQ(got->end, want->end) << "from " << pos;
    // The groups are compared with ==, so each captured part must agree as well, not just the
    // span.
    ASSERT_TRUE(got->groups == want->groups) << "from " << pos;
  }
}

// The fixed rows aim at whatever lies between a day number and its surroundings: long blank runs,
// no-break spaces, private-use characters, bracket placeholders, digits glued to letters, and a
// date on every kind of line.
TEST(DatesWithoutYear, TriedNearDayNumbersAsAPlainSearchFindsThem) {
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"weekday, comma and many blanks", "Gezien op woensdag,   \t 22 november en di. 7 mrt."},
      {"weekday and english month", "Seen Tue 7 March, and Fri, Jan 12, 2024 too"},
      {"weekday and ordinal day", "Komt zaterdag de 16e terug, zo 3e"},
      {"numeric pairs after words", "op 6/3 gebeld, NPRS 6/10, di 21-3 om 10.15, kamer 14-3"},
      {"digits glued to letters", "12di 7 mrt, x7 mei, mei7 juni, ab 12 jan"},
      {"at text start and end", "7 mei"},
      {"no-break space before the month", "op 7\u00A0mei gezien"},
      {"hidden and private-use characters", "\uE001\uE0FF 7 mei \uE010di 3 jun"},
      {"placeholders of codes", "[] 12 januari [] di [] 3 mrt"},
      {"long blank run before the day", "maandag                                      4 juli"},
      {"a date on every line", "ma 1 mei\ndi 2 mei\r\nwo 3 mei\u2028do 4 mei"},
  };
  for (const auto& [name, in] : rows) expect_same_dates(u32(in), name);
  // Shuffled pieces of dates and of what stands around them, from a fixed
  // seed: the shapes no one thinks of writing down.
  static const char* const pieces[] = {
      "di",  "7",      "mrt", " ",  "\t",    ".",    ",",   "de", "16e",      "Jan", "12", "-",
      "/",   "\n",     "x",   "ma", "March", "2024", "op",  ":",  "zaterdag", "Dec", "3",  "e",
      "t/m", "\u00A0", "[]",  "0",  "1",     "mei",  "Tue", "of", "\uE001",   "31",  "-",  "to"};
  // The fixed seed makes the 300 shuffled texts the same on every run. A failure can therefore be
  // replayed, and its trace already names the round and the text.
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // rng() % 40 gives 0 to 39, so each text joins 5 to 44 pieces.
    const std::size_t n = 5 + rng() % 40;
    // Pieces are drawn with replacement from all 36 entries. "-" appears twice in the list, so it
    // is drawn about twice as often as any other piece.
    for (std::size_t i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    expect_same_dates(u32(text), "shuffled " + std::to_string(round) + ": " + text);
  }
}

}  // namespace
}  // namespace engine::detail

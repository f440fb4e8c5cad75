/*
 * Tests table runs: identifier_tag maps column headers to replacement tags, is_number_or_date
 * decides which cells count as numbers or dates, and TableRun points the harness at a CSV export
 * so whole runs can be compared with the expected file.
 */
#include "app/table_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_harness.h"
#include "text/utf.h"

namespace {

using app_test::read_file;
using app_test::RunHarness;
using app_test::STAMP;

TEST(TableColumns, IdentifierHeadersByName) {
  // Headers are matched after trimming and regardless of case or accents; a header with more than
  // one word, like "naam medicijn", or an empty header gets no tag.
  const std::vector<std::pair<std::u32string, std::optional<std::u32string_view>>> cases = {
      {U"BSN", U"bsn"},           {U"Cliëntnummer", U"id"},         {U"patient_nummer", U"id"},
      {U" Naam ", U"persoon"},    {U"Geboortedatum", U"datum"},     {U"adres", U"locatie"},
      {U"Postcode", U"locatie"},  {U"Telefoon", U"telefoonnummer"}, {U"E-mail", U"emailadres"},
      {U"notitie", std::nullopt}, {U"naam medicijn", std::nullopt}, {U"", std::nullopt},
  };
  for (const auto& [header, tag] : cases) {
    SCOPED_TRACE(text::u32_to_utf8(header));
    EXPECT_EQ(app::identifier_tag(header), tag);
  }
}

TEST(TableColumns, NumbersAndDates) {
  // Numbers may have a sign, a decimal comma, dot thousands separators and surrounding spaces;
  // dates may run day-first or year-first, with an optional time after a T or a space. A name
  // after a number, month words, three short parts, an incomplete time and a lone sign are
  // refused.
  const std::vector<std::pair<std::u32string, bool>> cases = {
      {U"42", true},
      {U" -3,5 ", true},
      {U"1.234.567", true},
      {U"12-03-2024", true},
      {U"2024-03-12", true},
      {U"1/2/24", true},
      {U"2024-03-12T09:30", true},
      {U"12-03-2024 09:30:15", true},
      {U"", false},
      {U"12 maart 2024", false},
      {U"123456782 Jansen", false},
      {U"1-2-3", false},
      {U"2024-03-12 9", false},
      {U"+", false},
  };
  for (const auto& [cell, expected] : cases) {
    SCOPED_TRACE(text::u32_to_utf8(cell));
    EXPECT_EQ(app::is_number_or_date(cell), expected);
  }
}

// A harness whose input is named export.csv, so the expected output and log names use the stem
// export, with the output keeping the .csv extension.
struct TableRun : RunHarness {
  TableRun() { settings.input_file = dir / "in/export.csv"; }
  std::filesystem::path csv_output() const {
    return settings.output_dir / (std::string("export_anonymized_") + STAMP + ".csv");
  }
  std::filesystem::path csv_log() const {
    return settings.output_dir / (std::string("export_log_") + STAMP + ".txt");
  }
};

// A CSV with CRLF rows, a quoted field holding a comma, a quoted field spanning a CRLF, and an
// empty name cell.
const std::string EXPORT =
    "id,naam,notitie,datum,score\r\n"
    "1,Piet Smit,\"Jansen, uit Utrecht\",12-03-1980,7.5\r\n"
    "2,,\"Jansen\r\nbelde\",13-03-1980,8\r\n";

TEST(TableRunTest, ChoosesColumnsAndKeepsTheStructure) {
  struct Case {
    const char* name;
    std::vector<std::u32string> columns;
    bool all_columns;
    std::string expected;
  };
  // By default text columns are anonymized and the id, date and number columns are not. With only
  // Score chosen, the name column is still replaced while the note column stays as written.
  // Quoting and line endings come back unchanged.
  const std::vector<Case> cases = {
      {"default: text columns, not numbers or dates",
       {},
       false,
       "id,naam,notitie,datum,score\r\n"
       "1,[PERSOON-1],\"[PERSOON-2], uit [LOCATIE-1]\",12-03-1980,7.5\r\n"
       "2,,\"[PERSOON-2]\r\nbelde\",13-03-1980,8\r\n"},
      {"chosen columns",
       {U"Score"},
       false,
       "id,naam,notitie,datum,score\r\n"
       "1,[PERSOON-1],\"Jansen, uit Utrecht\",12-03-1980,7.5\r\n"
       "2,,\"Jansen\r\nbelde\",13-03-1980,8\r\n"},
      {"every column",
       {},
       true,
       "id,naam,notitie,datum,score\r\n"
       "1,[PERSOON-1],\"[PERSOON-2], uit [LOCATIE-1]\",[DATUM-1],7.5\r\n"
       "2,,\"[PERSOON-2]\r\nbelde\",13-03-1980,8\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    run.input(EXPORT);
    run.settings.table.columns = c.columns;
    run.settings.table.all_columns = c.all_columns;
    const app::RunResult result = run.run();
    EXPECT_EQ(result.output_path, run.csv_output());
    EXPECT_EQ(read_file(run.csv_output()), c.expected);
    EXPECT_NE(read_file(run.csv_log()).find("Status: Geslaagd"), std::string::npos);
  }
}

TEST(TableRunTest, TabsAndGivenSeparators) {
  TableRun run;
  // The .tsv extension makes tab the separator and is kept on the output; semicolons are then
  // plain text.
  run.settings.input_file = run.dir / "in/export.tsv";
  run.input("notitie;x\tid\nJansen;a\t3\n");
  run.run();
  EXPECT_EQ(
      read_file(run.settings.output_dir / (std::string("export_anonymized_") + STAMP + ".tsv")),
      "notitie;x\tid\n[PERSOON-1];a\t3\n");

  TableRun given;
  given.input("notitie;x,id\nJansen;a,3\n");
  // A given separator overrides the one taken from the extension, so commas become plain text.
  given.settings.table.separator = U';';
  given.run();
  EXPECT_EQ(read_file(given.csv_output()), "notitie;x,id\n[PERSOON-1];a,3\n");
}

TEST(TableRunTest, BrokenQuotePublishesNothing) {
  TableRun run;
  run.input("id,notitie\n1,\"ok\"\n2,\"Jansen zonder einde\n3,meer\n");
  try {
    run.run();
    ADD_FAILURE() << "no error";
  } catch (const table::BrokenQuote& e) {
    EXPECT_NE(std::string(e.what()).find("regel 3"), std::string::npos) << e.what();
  }
  // Only the log exists, and it carries the category TableFormatError without any cell content.
  EXPECT_EQ(app_test::list_dir(run.settings.output_dir),
            std::vector<std::string>{"export_log_" + std::string(STAMP) + ".txt"});
  const std::string log = read_file(run.csv_log());
  EXPECT_NE(log.find("Status: Mislukt"), std::string::npos);
  EXPECT_NE(log.find("Foutcategorie: TableFormatError"), std::string::npos);
  EXPECT_EQ(log.find("Jansen"), std::string::npos);
}

TEST(TableRunTest, UnknownChosenColumnFails) {
  TableRun run;
  run.input(EXPORT);
  // A chosen column no header matches fails the run before any output is made.
  run.settings.table.columns = {U"verslag"};
  EXPECT_THROW(run.run(), app::TableColumnError);
  EXPECT_FALSE(std::filesystem::exists(run.csv_output()));
}

TEST(TableRunTest, EmptyTableAndHeaderOnly) {
  // An empty file and a file with only a header row come back byte for byte.
  for (const std::string input : {"", "id,notitie\n"}) {
    SCOPED_TRACE(input);
    TableRun run;
    run.input(input);
    run.run();
    EXPECT_EQ(read_file(run.csv_output()), input);
  }
}

}  // namespace

/*
 * Tests the CSV reader and writer. Text goes through lines_of, which plays the line reader, into a
 * CsvReader, and read_all collects the records; write_all rebuilds text from them with
 * append_record so round trips can be compared. Each record carries its fields, its own line
 * ending and the line it starts on. The tests cover splitting and quoting, separator detection,
 * line numbers, and BrokenQuote errors, after which the reader must give nothing more.
 */
#include "table/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf.h"

namespace {

using table::CsvReader;
using table::Record;

// Splits after LF, CR or CR LF, as the line reader does.
table::LineSource lines_of(std::u32string text) {
  // The lambda owns the text and a position, and each call returns the next line with its ending.
  // Example "a\r\nb": the first call stops at the CR, sees LF after it, and returns "a\r\n"; the
  // second returns "b" bare; the third returns nullopt.
  return [text = std::move(text), pos = std::size_t{0}]() mutable -> std::optional<std::u32string> {
    if (pos >= text.size()) return std::nullopt;
    std::size_t end = pos;
    while (end < text.size() && text[end] != U'\n' && text[end] != U'\r') ++end;
    // Only a found break is kept in the line; the end + 1 check stops a CR that is the last
    // character from reading past the text.
    if (end < text.size())
      end += (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') ? 2 : 1;
    std::u32string line = text.substr(pos, end - pos);
    pos = end;
    return line;
  };
}

// With no separator given, the reader chooses one itself, and `detected` receives that choice.
std::vector<Record> read_all(const std::u32string& text, std::optional<char32_t> sep = std::nullopt,
                             char32_t* detected = nullptr) {
  CsvReader reader(lines_of(text), sep);
  std::vector<Record> out;
  while (auto r = reader.next()) out.push_back(std::move(*r));
  // Read only after every record, so the reader has already seen the header.
  if (detected != nullptr) *detected = reader.separator();
  return out;
}

// Nothing is added between records: the round-trip test expects each record to bring back its own
// ending and quoting.
std::u32string write_all(const std::vector<Record>& records, char32_t sep) {
  std::u32string out;
  for (const auto& r : records) table::append_record(out, r, sep);
  return out;
}

// Keeps only the field texts, so comparisons ignore quoting and endings.
std::vector<std::u32string> texts(const Record& r) {
  std::vector<std::u32string> out;
  for (const auto& f : r.fields) out.push_back(f.text);
  return out;
}

TEST(CsvReader, ReadsFieldsRecordsAndEndings) {
  struct Case {
    const char* name;
    std::u32string input;
    std::vector<std::vector<std::u32string>> fields;
    std::vector<std::u32string> endings;
  };
  const std::vector<Case> cases = {
      {"plain fields", U"a,b\nc,d\n", {{U"a", U"b"}, {U"c", U"d"}}, {U"\n", U"\n"}},
      {"separator inside quotes", U"\"x, y\",z\n", {{U"x, y", U"z"}}, {U"\n"}},
      {"doubled quotes", U"\"zei \"\"ja\"\"\",2\n", {{U"zei \"ja\"", U"2"}}, {U"\n"}},
      {"line breaks inside quotes",
       U"\"r1\nr2\r\nr3\",b\r\nc,d",
       {{U"r1\nr2\r\nr3", U"b"}, {U"c", U"d"}},
       {U"\r\n", U""}},
      {"empty cells", U",,\n\"\",x\n", {{U"", U"", U""}, {U"", U"x"}}, {U"\n", U"\n"}},
      {"empty line is one empty cell", U"a\n\nb\n", {{U"a"}, {U""}, {U"b"}}, {U"\n", U"\n", U"\n"}},
      {"byte-order mark dropped", U"\uFEFFnaam,tekst\n", {{U"naam", U"tekst"}}, {U"\n"}},
      {"lone CR ends a record", U"a\rb", {{U"a"}, {U"b"}}, {U"\r", U""}},
      {"quote inside an unquoted cell is literal", U"5\" kast,b\n", {{U"5\" kast", U"b"}}, {U"\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The separator is passed in, so detection plays no part in these cases.
    const auto records = read_all(c.input, U',');
    ASSERT_EQ(records.size(), c.fields.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(texts(records[i]), c.fields[i]);
      EXPECT_EQ(records[i].ending, c.endings[i]);
    }
  }
}

TEST(CsvReader, RecordsKnowTheLineTheyStartOn) {
  const auto records = read_all(U"kop\n\"een\ntwee\ndrie\"\nvier\n", U',');
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[0].line, 1U);
  EXPECT_EQ(records[1].line, 2U);
  EXPECT_EQ(records[2].line, 5U);
}

TEST(CsvWriter, RoundTripsByteForByte) {
  const std::vector<std::pair<const char*, std::u32string>> cases = {
      {"quoted newlines and CRLF", U"id,notitie\r\n1,\"regel een\r\nregel twee\"\r\n2,kort\r\n"},
      {"separators and quotes in quotes", U"a;b\n\"x;y\";\"zei \"\"nee\"\"\"\n"},
      {"quoted field that needs no quotes stays quoted", U"\"a\",b\n"},
      {"empty cells and no final line end", U",\n\"\",\nlaatste"},
      {"tabs", U"naam\ttekst\nx\t\"met\ttab\"\n"},
  };
  for (const auto& [name, input] : cases) {
    SCOPED_TRACE(name);
    // Starts at zero and is overwritten by read_all with the detected separator, which is then
    // reused for writing.
    char32_t sep = 0;
    const auto records = read_all(input, std::nullopt, &sep);
    EXPECT_EQ(write_all(records, sep), input);
  }
}

TEST(CsvWriter, QuotesFieldsThatNeedIt) {
  // Built by reading, so that each field was unquoted, then changed.
  Record r = read_all(U"1,2,3,4\n", U',').at(0);
  const std::vector<std::u32string> cells = {U"a,b", U"zei \"ja\"", U"r1\nr2", U"plain"};
  // Field texts are replaced after reading, so quotes must be chosen from the new content: a
  // separator, a quote or a line break forces quotes and inner quotes are doubled, while "plain"
  // stays bare.
  for (std::size_t i = 0; i < cells.size(); ++i) r.fields[i].text = cells[i];
  std::u32string out;
  table::append_record(out, r, U',');
  EXPECT_EQ(text::u32_to_utf8(out), "\"a,b\",\"zei \"\"ja\"\"\",\"r1\nr2\",plain\n");
}

TEST(CsvReader, DetectsTheSeparatorFromTheHeader) {
  const std::vector<std::tuple<const char*, std::u32string, char32_t>> cases = {
      {"comma", U"a,b,c\n", U','},
      {"semicolon beats a comma inside quotes", U"\"a,b\";c;d\n", U';'},
      {"tab", U"a\tb, c\n", U'\t'},
      {"none: the fallback", U"tekst\n", U','},
  };
  for (const auto& [name, header, expected] : cases) {
    SCOPED_TRACE(name);
    // A separator that occurs only inside quotes does not count, as the semicolon case shows.
    EXPECT_EQ(table::detect_separator(header), expected);
  }
  char32_t sep = 0;
  // The byte-order mark in front of the header must not hide the semicolon.
  read_all(U"\uFEFFx;y\n", std::nullopt, &sep);
  EXPECT_EQ(sep, U';');
  // The second argument is what is returned when the header holds no candidate.
  EXPECT_EQ(table::detect_separator(U"tekst\n", U'\t'), U'\t');
}

TEST(CsvReader, BrokenQuotesNameTheirLine) {
  const std::vector<std::tuple<const char*, std::u32string, std::size_t>> cases = {
      {"never closed", U"kop\nok\n\"open\nnog\nmeer\n", 3},
      {"text after the closing quote", U"kop\n\"a\"b,c\n", 2},
  };
  for (const auto& [name, input, line] : cases) {
    SCOPED_TRACE(name);
    CsvReader reader(lines_of(input), U',');
    try {
      while (reader.next()) {
      }
      ADD_FAILURE() << "no error";
    } catch (const table::BrokenQuote& e) {
      EXPECT_EQ(e.line(), line);
      const std::string message = e.what();
      EXPECT_NE(message.find("regel " + std::to_string(line)), std::string::npos) << message;
      // The message names the line but must not repeat the field's content.
      EXPECT_EQ(message.find("open"), std::string::npos) << "content in the message";
    }
    // After throwing, further calls must return nothing rather than resume mid-record.
    EXPECT_FALSE(reader.next()) << "a failed reader is finished";
  }
}

TEST(CsvReader, LinesInPiecesCountOnce) {
  const std::vector<std::u32string> pieces = {U"kop\n", U"\"lang", U"e\"\n", U"\"open"};
  std::size_t i = 0;
  // The source captures i by reference and hands out the pieces in order, then nullopt.
  CsvReader reader(
      [&]() -> std::optional<std::u32string> {
        if (i == pieces.size()) return std::nullopt;
        return pieces[i++];
      },
      U',');
  ASSERT_TRUE(reader.next());
  try {
    while (reader.next()) {
    }
    ADD_FAILURE() << "no error";
  } catch (const table::BrokenQuote& e) {
    EXPECT_EQ(e.line(), 3U) << "line 2 came in two pieces";
  }
}

// No input gives no records, unlike an empty line, which gives one empty cell.
TEST(CsvReader, EmptyInputHasNoRecords) { EXPECT_TRUE(read_all(U"").empty()); }

}  // namespace

// Reading and writing delimited tables (CSV, TSV) after RFC 4180, one record
// at a time.
//
// A field may be quoted with '"'; inside quotes the separator, line breaks
// (LF, CR, CR LF) and doubled quotes ("") are part of the field. A quote in
// the middle of an unquoted field is taken literally. The reader keeps what
// the writer needs to give the same structure back: per field whether it was
// quoted, per record its line ending (empty for a last line without one).
// The separator is given or detected from the first line.
//
// The reader pulls lines from a LineSource only while it builds the record
// asked for, so memory holds one record. A source may hand out a long line
// in pieces (all but the last without an ending); line numbers count line
// ends, not pieces. Errors (BrokenQuote) name a line
// number and never quote the content. No state is shared; one thread per
// reader.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/errors.h"

namespace table {

// A lazy sequence of lines, each with its ending; nothing once exhausted.
using LineSource = std::function<std::optional<std::u32string>()>;

struct Field {
  std::u32string text;
  bool quoted = false;
};

struct Record {
  std::vector<Field> fields;
  std::u32string ending;  // U"\n", U"\r\n", U"\r", or empty at the very end
  std::size_t line = 0;   // the line (from 1) on which the record starts
};

// A quoted field that is never closed, or a closing quote followed by
// something other than a separator or a line end. The message is Dutch and
// names the line on which the fault lies.
class BrokenQuote : public text::Error {
 public:
  BrokenQuote(std::size_t line, bool unclosed);
  [[nodiscard]] std::size_t line() const { return line_; }
  [[nodiscard]] const char* kind() const noexcept override { return "TableFormatError"; }

 private:
  std::size_t line_;
};

// The separator of a header line: the most frequent of tab, ';' and ','
// outside quotes (ties in that order); `fallback` when none occurs.
char32_t detect_separator(std::u32string_view header_line, char32_t fallback = U',');

class CsvReader {
 public:
  // `separator`: absent means detect it from the first line, falling back
  // to `fallback`.
  CsvReader(LineSource lines, std::optional<char32_t> separator, char32_t fallback = U',');

  // The next record, or nothing at the end of the input. A byte-order mark
  // at the very start is dropped. Throws BrokenQuote; the reader is then
  // finished.
  std::optional<Record> next();

  // The separator in use; detected at the first next().
  [[nodiscard]] char32_t separator() const { return separator_.value_or(fallback_); }

 private:
  bool pull_line();

  LineSource lines_;
  std::optional<char32_t> separator_;
  char32_t fallback_;
  std::u32string line_;  // the current line
  std::size_t pos_ = 0;  // next unread character of line_
  std::size_t line_number_ = 0;
  bool last_ended_ = true;  // whether the last piece pulled ended a line
  bool started_ = false;
  bool done_ = false;
};

// Whether a field must be quoted: it holds the separator, a quote, CR or LF,
// or begins with a byte-order mark.
bool needs_quotes(std::u32string_view text, char32_t separator);

// Appends `record` with its ending. A field is quoted when it was quoted or
// needs it; quotes inside are doubled.
void append_record(std::u32string& out, const Record& record, char32_t separator);

}  // namespace table

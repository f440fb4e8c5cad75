/*
 * Implements the delimited-table reader and writer. CsvReader::next runs a four-state machine
 * (field start, unquoted, quoted, after a closing quote) over the current line. It calls pull_line
 * whenever the line is used up, so a quoted field can span lines and a record ends only at a line
 * end outside quotes. pull_line also numbers lines, skips a leading BOM and fixes the separator
 * from the first line. append_record writes records back, quoting every field that was quoted or
 * that needs_quotes flags.
 */
#include "table/csv.h"

#include <array>
#include <string>
#include <utility>

namespace table {
namespace {

constexpr char32_t QUOTE = U'"';
constexpr char32_t BOM = U'\uFEFF';

// Only LF and CR end a record; the other boundaries of text::is_line_boundary are ordinary field
// characters here.
bool is_line_end(char32_t c) { return c == U'\n' || c == U'\r'; }

// `unclosed` chooses between the two Dutch messages; only the line number is inserted, never
// content.
std::string broken_quote_message(std::size_t line, bool unclosed) {
  const std::string where = "regel " + std::to_string(line);
  if (unclosed) {
    return "Ongeldige tabel: een aanhalingsteken dat op " + where +
           " begint, wordt nooit afgesloten. Er is niets opgeslagen.";
  }
  return "Ongeldige tabel: na een afsluitend aanhalingsteken op " + where +
         " volgt geen scheidingsteken of regeleinde. Er is niets opgeslagen.";
}

}  // namespace

BrokenQuote::BrokenQuote(std::size_t line, bool unclosed)
    : text::Error(broken_quote_message(line, unclosed)), line_(line) {}

char32_t detect_separator(std::u32string_view header_line, char32_t fallback) {
  constexpr std::array<char32_t, 3> CANDIDATES = {U'\t', U';', U','};
  std::array<std::size_t, 3> counts{};
  bool quoted = false;
  for (char32_t c : header_line) {
    // Each quote toggles the state, so a doubled quote inside a quoted field toggles twice and
    // stays inside.
    if (c == QUOTE) quoted = !quoted;
    if (quoted) continue;
    for (std::size_t i = 0; i < CANDIDATES.size(); ++i)
      if (c == CANDIDATES[i]) ++counts[i];
  }
  // For example, "a;b,c;d" counts tab 0, ';' 2 and ',' 1, and yields ';'.
  std::size_t best = 0;
  for (std::size_t i = 1; i < counts.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  return counts[best] == 0 ? fallback : CANDIDATES[best];
}

CsvReader::CsvReader(LineSource lines, std::optional<char32_t> separator, char32_t fallback)
    : lines_(std::move(lines)), separator_(separator), fallback_(fallback) {}

bool CsvReader::pull_line() {
  std::optional<std::u32string> line = lines_();
  // On exhaustion line_ and pos_ keep their values; the caller then ends the record or the stream.
  if (!line) return false;
  line_ = std::move(*line);
  pos_ = 0;
  // A long line may come in pieces: only a piece after a line end starts
  // a new line.
  if (last_ended_) ++line_number_;
  // Pieces "abc", "def\n" and "g" are numbered 1, 1 and 2. An empty piece does not end a line.
  last_ended_ = !line_.empty() && is_line_end(line_.back());
  if (!started_) {
    started_ = true;
    // Only for the first line pulled. The BOM is skipped by starting at position 1, and detection
    // sees the line without it.
    if (!line_.empty() && line_[0] == BOM) pos_ = 1;
    if (!separator_)
      separator_ = detect_separator(std::u32string_view(line_).substr(pos_), fallback_);
  }
  return true;
}

std::optional<Record> CsvReader::next() {
  // After the end of input, or after BrokenQuote, done_ makes every further call return nothing.
  if (done_) return std::nullopt;
  // If the previous record used up the line, a new one must be pulled; if none is left, the input
  // is over.
  if (pos_ >= line_.size() && !pull_line()) {
    done_ = true;
    return std::nullopt;
  }
  const char32_t sep = separator();
  Record record;
  // The record's line is the one it starts on; fields that continue onto later lines do not change
  // it.
  record.line = line_number_;
  // A record always starts with one field, so an empty line yields one empty unquoted field plus
  // its ending.
  record.fields.emplace_back();
  enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
  State state = State::FieldStart;
  // Remembers where the opening quote was, so an unclosed field is reported at its start rather
  // than at the end of input.
  std::size_t quote_line = line_number_;
  for (;;) {
    // When the line is used up inside a record, the next line or piece continues the same field.
    // This is how line breaks inside quotes and pieces of a long line join up.
    if (pos_ >= line_.size()) {
      if (pull_line()) continue;
      done_ = true;  // the input ends inside this record
      if (state == State::Quoted) throw BrokenQuote(quote_line, true);
      // A last record without a line end comes back with an empty ending.
      return record;
    }
    const char32_t c = line_[pos_++];
    Field& field = record.fields.back();
    switch (state) {
      // Only a quote as the very first character opens a quoted field. A later quote in an
      // unquoted field reaches the final else and is kept literally.
      case State::FieldStart:
        if (c == QUOTE) {
          field.quoted = true;
          quote_line = line_number_;
          state = State::Quoted;
          continue;
        }
        state = State::Unquoted;
        [[fallthrough]];
      case State::Unquoted:
      case State::AfterQuote:
        if (c == sep) {
          record.fields.emplace_back();
          state = State::FieldStart;
        } else if (is_line_end(c)) {
          record.ending.assign(1, c);
          // CR LF is kept as a two-character ending so that append_record writes it back as it
          // was.
          if (c == U'\r' && pos_ < line_.size() && line_[pos_] == U'\n') {
            record.ending += U'\n';
            ++pos_;
          }
          return record;
        } else if (state == State::AfterQuote) {
          if (c != QUOTE) {
            done_ = true;
            throw BrokenQuote(line_number_, false);
          }
          field.text += QUOTE;  // a doubled quote inside quotes
          state = State::Quoted;
        } else {
          field.text += c;
        }
        continue;
      case State::Quoted:
        if (c == QUOTE) {
          state = State::AfterQuote;
        } else {
          field.text += c;
        }
        continue;
    }
  }
}

bool needs_quotes(std::u32string_view text, char32_t separator) {
  // A leading byte-order mark would be dropped when the first field of a
  // file is read back.
  if (!text.empty() && text.front() == BOM) return true;
  for (char32_t c : text)
    if (c == separator || c == QUOTE || is_line_end(c)) return true;
  return false;
}

void append_record(std::u32string& out, const Record& record, char32_t separator) {
  bool first = true;
  for (const Field& field : record.fields) {
    if (!first) out += separator;
    first = false;
    // Fields read as quoted stay quoted even when plain text would do, so a read-write round trip
    // keeps the original quoting.
    if (!field.quoted && !needs_quotes(field.text, separator)) {
      out += field.text;
      continue;
    }
    out += QUOTE;
    for (char32_t c : field.text) {
      // Each quote is doubled; for example, a"b is written as "a""b".
      if (c == QUOTE) out += QUOTE;
      out += c;
    }
    out += QUOTE;
  }
  // The stored ending is appended as is; an empty one leaves the output without a final line end.
  out += record.ending;
}

}  // namespace table

/*
 * Rewrites a CSV or TSV table cell by cell. Identifier columns are replaced whole by a code from
 * the code table, chosen columns go through one pipeline stream, and every other cell is copied
 * unchanged. The first call to next() does the setup: an optional first pass marks the columns
 * that hold text, and then the header fixes how each column is treated. Each cell bound for the
 * pipeline is placed in the shared `pending` slot, which the stream's line source empties, so only
 * one cell is in flight at a time.
 */
#include "app/table_run.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/unicode.h"
#include "text/utf.h"

namespace app {
namespace {

// One row of the identifier table: the header's comparison key and the tag whose code replaces the
// whole cell.
struct IdentifierColumn {
  std::u32string_view header;  // folded, letters and digits only
  std::u32string_view tag;
};

// Keys are compared after header_key, so "Cliënt-nummer" and "E-mail" match "clientnummer" and
// "email". Client and patient numbers share the tag "id", so they draw on the same codes.
constexpr std::array<IdentifierColumn, 13> IDENTIFIER_COLUMNS = {{
    {U"bsn", U"bsn"},
    {U"clientnummer", U"id"},
    {U"clientnr", U"id"},
    {U"patientnummer", U"id"},
    {U"patientnr", U"id"},
    {U"naam", U"persoon"},
    {U"geboortedatum", U"datum"},
    {U"adres", U"locatie"},
    {U"postcode", U"locatie"},
    {U"telefoon", U"telefoonnummer"},
    {U"telefoonnummer", U"telefoonnummer"},
    {U"email", U"emailadres"},
    {U"emailadres", U"emailadres"},
}};

// The comparison form of a header: folded, accents on Latin vowels dropped,
// nothing but letters and digits.
std::u32string header_key(std::u32string_view header) {
  std::u32string out;
  for (char32_t c : text::casefold(header)) {
    // The switch sees characters that have already been case-folded, which is why it lists only
    // lower-case accented vowels.
    switch (c) {
      case U'\u00e0':
      case U'\u00e1':
      case U'\u00e2':
      case U'\u00e4':
        c = U'a';
        break;
      case U'\u00e8':
      case U'\u00e9':
      case U'\u00ea':
      case U'\u00eb':
        c = U'e';
        break;
      case U'\u00ec':
      case U'\u00ed':
      case U'\u00ee':
      case U'\u00ef':
        c = U'i';
        break;
      case U'\u00f2':
      case U'\u00f3':
      case U'\u00f4':
      case U'\u00f6':
        c = U'o';
        break;
      case U'\u00f9':
      case U'\u00fa':
      case U'\u00fb':
      case U'\u00fc':
        c = U'u';
        break;
      default:
        break;
    }
    // Spaces, hyphens, underscores and other punctuation are dropped, so "Post_code" becomes
    // "postcode". Non-ASCII characters stay only when text::is_alnum accepts them.
    if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || (c > 0x7f && text::is_alnum(c)))
      out += c;
  }
  return out;
}

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Reads a run of 1 to `max` digits at `i`; its length, 0 when none.
std::size_t digits(std::u32string_view s, std::size_t& i, std::size_t max = 64) {
  const std::size_t start = i;
  while (i < s.size() && is_ascii_digit(s[i]) && i - start < max) ++i;
  // A run longer than `max` counts as no match: digits("12345", i, 4) returns 0 with i left at 4,
  // so a five-digit field is never taken for a year.
  if (i < s.size() && is_ascii_digit(s[i])) return 0;  // longer than max
  return i - start;
}

// Accepts an optional sign, then digit groups joined by single '.' or ',' separators. "-1.234,5"
// passes, while "1." and "1..2" fail because every separator must be followed by digits.
bool is_number(std::u32string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) ++i;
  if (digits(s, i) == 0) return false;
  while (i < s.size()) {
    if (s[i] != U'.' && s[i] != U',') return false;
    ++i;
    if (digits(s, i) == 0) return false;
  }
  return true;
}

// dd-mm-yyyy, d/m/yy, yyyy-mm-dd (separators '-', '/' or '.'), optionally
// followed by a blank or 'T' and hh:mm or hh:mm:ss.
bool is_date(std::u32string_view s) {
  std::size_t i = 0;
  const std::size_t a = digits(s, i, 4);
  if (a == 0 || i >= s.size()) return false;
  const char32_t sep = s[i];
  if (sep != U'-' && sep != U'/' && sep != U'.') return false;
  ++i;
  if (digits(s, i, 2) == 0 || i >= s.size() || s[i] != sep) return false;
  ++i;
  const std::size_t c = digits(s, i, 4);
  // The first field is a year only when it has four digits, and the last field then has one or
  // two. Otherwise the first field has one or two digits and the last is a two- or four-digit
  // year: "2024-5-17", "17/05/24" and "17/05/2024" pass, "123-05-17" fails.
  const bool year_first = a == 4 && c >= 1 && c <= 2;
  const bool year_last = a <= 2 && (c == 2 || c == 4);
  if (!year_first && !year_last) return false;
  if (i == s.size()) return true;
  if (s[i] != U' ' && s[i] != U'T') return false;
  ++i;
  // The hour takes one or two digits, minutes and seconds exactly two: "2024-05-17T9:05" passes,
  // "2024-05-17T09:5" fails.
  if (digits(s, i, 2) == 0 || i >= s.size() || s[i] != U':') return false;
  ++i;
  if (digits(s, i, 2) != 2) return false;
  if (i < s.size() && s[i] == U':') {
    ++i;
    if (digits(s, i, 2) != 2) return false;
  }
  return i == s.size();
}

}  // namespace

bool is_table_file(const std::filesystem::path& path) {
  // The comparison is case-folded, so "data.CSV" counts as a table; a name without an extension
  // gives an empty text and does not.
  const std::u32string ext = text::casefold(text::utf8_to_u32(path.extension().string()));
  return ext == U".csv" || ext == U".tsv";
}

char32_t default_separator(const std::filesystem::path& path) {
  const std::u32string ext = text::casefold(text::utf8_to_u32(path.extension().string()));
  // Any other extension, or none, falls back to a comma.
  return ext == U".tsv" ? U'\t' : U',';
}

std::optional<std::u32string_view> identifier_tag(std::u32string_view header) {
  const std::u32string key = header_key(header);
  for (const auto& column : IDENTIFIER_COLUMNS)
    if (column.header == key) return column.tag;
  return std::nullopt;
}

// Trimming first means a blank cell is neither a number nor a date, and " 12 " counts as a number.
bool is_number_or_date(std::u32string_view cell) {
  const std::u32string_view s = text::trim(cell);
  return !s.empty() && (is_number(s) || is_date(s));
}

// ---- TableStream -------------------------------------------------------

struct TableStream::State {
  // Non-owning pointers; whoever builds the TableStream keeps the anonymizer, stats and code table
  // alive as long as the stream.
  const engine::Anonymizer* anonymizer;
  TableLineOpener open;
  TableOptions options;
  char32_t fallback;
  engine::RunStats* stats;
  engine::DeduceRedactor* codes;
  std::size_t chunk_chars;

  // Empty until the first next(); its absence is what triggers the one-time setup.
  std::optional<table::CsvReader> reader;
  // What each column gets: nothing, the pipeline, or a whole-cell code.
  std::vector<bool> through_pipeline;
  // Set for identifier columns. process tests it before anything else, so such a column takes a
  // whole-cell code even when it is also named or all_columns is on.
  std::vector<std::optional<std::u32string>> whole_cell_tag;
  bool default_choice = false;
  // Sized by the widest record of the first pass, so it can be longer or shorter than the header,
  // and it stays empty when no pass ran.
  std::vector<bool> has_text;  // by column, from the first pass
  // The one pipeline stream of the table, fed one cell at a time.
  std::shared_ptr<std::optional<std::u32string>> pending =
      std::make_shared<std::optional<std::u32string>>();
  std::optional<engine::Anonymizer::Stream> cells;
  bool finished = false;

  // The first pass of the default choice: which columns hold a cell that is
  // neither empty nor a number or a date.
  void scan_columns() {
    // The opener is called here and again for the main reader, so each call must start again at
    // the beginning of the input.
    table::CsvReader scan(open(), options.separator, fallback);
    if (!scan.next()) return;  // the header
    while (auto record = scan.next()) {
      // Ragged records widen the vector; a column that appears only in later records starts out
      // false.
      if (has_text.size() < record->fields.size()) has_text.resize(record->fields.size(), false);
      for (std::size_t i = 0; i < record->fields.size(); ++i) {
        const std::u32string_view cell = record->fields[i].text;
        if (!text::trim(cell).empty() && !is_number_or_date(cell)) has_text[i] = true;
      }
    }
  }

  void choose_columns(const table::Record& header) {
    const std::size_t n = header.fields.size();
    // Every column starts at all_columns, so the named columns below can only switch columns on.
    through_pipeline.assign(n, options.all_columns);
    whole_cell_tag.assign(n, std::nullopt);
    std::vector<std::u32string> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      keys.push_back(header_key(header.fields[i].text));
      if (auto tag = identifier_tag(header.fields[i].text))
        whole_cell_tag[i] = std::u32string(*tag);
    }
    for (const std::u32string& wanted : options.columns) {
      const auto found = std::find(keys.begin(), keys.end(), header_key(wanted));
      // An empty key, such as the name "--", is rejected even when some header key is also empty,
      // so a name can never pick an unnamed column.
      if (header_key(wanted).empty() || found == keys.end()) {
        throw TableColumnError("Kolom niet gevonden in de kopregel van de tabel: " +
                               text::u32_to_utf8(wanted));
      }
      // With duplicate header keys, std::find takes the first one, so a later column with the same
      // key cannot be chosen by name.
      through_pipeline[static_cast<std::size_t>(found - keys.begin())] = true;
    }
    default_choice = !options.all_columns && options.columns.empty();
    if (default_choice) {
      // With the default choice the scan alone decides; header columns beyond the scanned width
      // stay off. For example, a 5-column header with has_text of size 3 leaves columns 3 and 4
      // copied unchanged.
      for (std::size_t i = 0; i < n && i < has_text.size(); ++i) through_pipeline[i] = has_text[i];
    }
  }

  // Whether column `i` (possibly beyond the header) goes through the pipeline.
  [[nodiscard]] bool anonymise(std::size_t i) const {
    if (i < through_pipeline.size()) return through_pipeline[i];
    // Cells beyond the header: named columns cannot reach them, so they
    // follow the default choice, or all cells.
    if (options.all_columns) return true;
    // With named columns only, cells beyond the header are copied unchanged.
    return default_choice && i < has_text.size() && has_text[i];
  }

  // Puts the cell in the shared slot and pulls one result, which the line source takes from that
  // slot. The reset afterwards leaves the slot empty before the next cell, and a missing result
  // becomes an empty cell.
  std::u32string anonymised_cell(std::u32string text) {
    *pending = std::move(text);
    std::optional<std::u32string> out = cells->next();
    pending->reset();
    return out ? std::move(*out) : std::u32string();
  }

  void process(table::Record& record) {
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
      std::u32string& cell = record.fields[i].text;
      // Empty cells stay empty, and a blank identifier cell is left as it is. A blank ordinary
      // cell in a chosen column still goes through the pipeline.
      if (cell.empty()) continue;
      if (i < whole_cell_tag.size() && whole_cell_tag[i]) {
        if (text::trim(cell).empty()) continue;
        stats->add(*whole_cell_tag[i]);
        // The code is asked for the trimmed text, so " 123 " and "123" both ask for "123", and the
        // surrounding blanks are not kept in the output.
        cell = codes->code_for(*whole_cell_tag[i], text::trim(cell));
      } else if (anonymise(i)) {
        cell = anonymised_cell(std::move(cell));
      }
    }
  }

  std::optional<std::u32string> next() {
    if (finished) return std::nullopt;
    std::u32string out;
    if (!reader) {
      // The same test as default_choice. The scan must finish before the main reader is opened,
      // because choose_columns reads has_text.
      if (!options.all_columns && options.columns.empty()) scan_columns();
      reader.emplace(open(), options.separator, fallback);
      std::optional<table::Record> header = reader->next();
      if (!header) {
        finished = true;
        return std::nullopt;
      }
      choose_columns(*header);
      // The lambda holds its own shared_ptr to the slot, so the pipeline stream and State always
      // refer to the same slot.
      auto feed = pending;
      cells.emplace(anonymizer->anonymize_stream(
          [feed]() -> std::optional<std::u32string> {
            std::optional<std::u32string> line = std::move(*feed);
            feed->reset();
            return line;
          },
          *stats, 1, codes));
      // The header goes out unchanged at the start of the first chunk.
      table::append_record(out, *header, reader->separator());
    }
    // Whole records are added until the chunk reaches chunk_chars, so a chunk can overshoot by up
    // to one record. With 100 and records of 60 code points, a chunk holds two records, or 120.
    while (out.size() < chunk_chars) {
      std::optional<table::Record> record = reader->next();
      if (!record) break;
      process(*record);
      table::append_record(out, *record, reader->separator());
    }
    // The first call may return only the header when the table has no records.
    if (!out.empty()) return out;
    // This extra pull happens only on the call after the last chunk; `finished` then keeps later
    // calls away from the stream.
    cells->next();  // closes the stream: the list counts
    finished = true;
    return std::nullopt;
  }
};

TableStream::TableStream(const engine::Anonymizer& anonymizer, TableLineOpener open,
                         TableOptions options, char32_t fallback_separator, engine::RunStats& stats,
                         engine::DeduceRedactor& codes, std::size_t chunk_chars)
    : state_(std::make_unique<State>()) {
  state_->anonymizer = &anonymizer;
  state_->open = std::move(open);
  state_->options = std::move(options);
  state_->fallback = fallback_separator;
  state_->stats = &stats;
  state_->codes = &codes;
  // With a chunk size of 0 the record loop would never run, and the first call would close the
  // stream after the header alone.
  state_->chunk_chars = std::max<std::size_t>(chunk_chars, 1);
}
TableStream::~TableStream() = default;
TableStream::TableStream(TableStream&&) noexcept = default;
TableStream& TableStream::operator=(TableStream&&) noexcept = default;

std::optional<std::u32string> TableStream::next() { return state_->next(); }

}  // namespace app

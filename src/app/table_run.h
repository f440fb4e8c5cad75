// Anonymising a table export (CSV or TSV) cell by cell.
//
// The header is kept as it is. Columns whose header names an identifier
// ("bsn", "clientnummer", "patientnummer", "naam", "geboortedatum", "adres",
// "postcode", "telefoon", "email"; case, accents and separators do not
// matter) are replaced as a whole by the code of their content, whatever it
// holds. The other cells go through the pipeline when their column is
// chosen: the columns named in `TableOptions::columns`, every column with
// `all_columns`, and otherwise every column that is not purely numeric or a
// date. Deciding that default takes one extra pass over the input (the line
// opener is called twice); memory stays at one record either way.
//
// All cells of one table go through one pipeline stream, so codes are
// shared across the cells of the file. The output keeps the column order,
// each field's quoting and each record's line ending.
//
// Errors: table::BrokenQuote for a broken quote (Dutch, with the line),
// TableColumnError for a chosen column that the header lacks; everything the
// pipeline or the line reader throws passes unchanged. One thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "engine/core.h"
#include "engine/stats.h"
#include "table/csv.h"
#include "text/errors.h"

namespace app {

// A column named in TableOptions::columns that the header lacks. The
// message names the column as the user wrote it.
class TableColumnError : public text::Error {
 public:
  using Error::Error;
  [[nodiscard]] const char* kind() const noexcept override { return "TableColumnError"; }
};

// Whether `path` names a table by its extension (".csv" or ".tsv", any case).
bool is_table_file(const std::filesystem::path& path);
// The separator to use when the header shows none: tab for ".tsv", else ','.
char32_t default_separator(const std::filesystem::path& path);

// The tag whose code replaces a whole cell of a column with this header
// (U"bsn", U"id", U"persoon", U"datum", U"locatie", U"telefoonnummer",
// U"emailadres"), or nothing for an ordinary column.
std::optional<std::u32string_view> identifier_tag(std::u32string_view header);

// Whether a cell holds only a number or a date (surrounding blanks aside).
bool is_number_or_date(std::u32string_view cell);

// Opens the input's lines; may be called twice.
using TableLineOpener = std::function<table::LineSource()>;

// A pull object over the anonymised output of one table, in chunks of whole
// records of at least `chunk_chars` code points (the last may be shorter).
// After the last chunk one more next() closes the pipeline stream (which
// adds the list counts) and gives nothing. Cells and whole identifier cells
// take their codes from `codes`. Keeps references to `anonymizer`, `stats`
// and `codes`.
class TableStream {
 public:
  TableStream(const engine::Anonymizer& anonymizer, TableLineOpener open, TableOptions options,
              char32_t fallback_separator, engine::RunStats& stats, engine::DeduceRedactor& codes,
              std::size_t chunk_chars);
  ~TableStream();
  TableStream(TableStream&&) noexcept;
  TableStream& operator=(TableStream&&) noexcept;
  TableStream(const TableStream&) = delete;
  TableStream& operator=(const TableStream&) = delete;

  std::optional<std::u32string> next();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace app

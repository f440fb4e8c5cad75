// The seven path rows of the main window (input file, output folder, log
// folder, the three lists and the whitelist): which rows there are, in the
// window's order, the Dutch texts of each row and of its chooser, and which
// file names a row takes.
//
// A row is addressed by `PathField`, never by a name, so that a row that
// does not exist cannot be asked for. Constants and pure functions; any
// thread.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace gui {

// One path row, top to bottom as the window shows them.
enum class PathField : std::size_t {
  Input,      // the text or table file to anonymise (required)
  Output,     // the output folder (required)
  Log,        // the log folder (optional; the output folder when not set)
  Patients,   // list of patient names
  Employees,  // list of employee names
  Locations,  // list of locations
  Whitelist,  // words that are never removed
};

inline constexpr std::size_t PATH_FIELD_COUNT = 7;

// Every row, in the window's order.
inline constexpr std::array<PathField, PATH_FIELD_COUNT> PATH_FIELDS = {
    PathField::Input,     PathField::Output,    PathField::Log,      PathField::Patients,
    PathField::Employees, PathField::Locations, PathField::Whitelist};

constexpr std::size_t index_of(PathField field) { return static_cast<std::size_t>(field); }

// Invariant: PATH_FIELDS[i] is the row with index i.
static_assert([] {
  for (std::size_t i = 0; i < PATH_FIELD_COUNT; ++i)
    if (index_of(PATH_FIELDS[i]) != i) return false;
  return true;
}());

// The texts (UTF-8) of one row and its chooser.
struct PathRowTexts {
  const char* button;         // the chooser button
  const char* empty;          // the row's label while nothing is chosen
  const char* chooser_title;  // title of the file or folder dialog
  bool is_file;               // a file (true) or a folder (false)
  const char* file_types;     // the file dialog's type choices, first the default; files only
};

inline constexpr const char* TEXT_FILE_TYPES = "Tekstbestanden (*.txt);;Alle bestanden (*.*)";
// The input may also be a table export.
inline constexpr const char* INPUT_FILE_TYPES =
    "Tekst en tabellen (*.txt *.csv *.tsv);;Tekstbestanden (*.txt);;"
    "Tabellen (*.csv *.tsv);;Alle bestanden (*.*)";

// Indexed by index_of(field).
inline constexpr std::array<PathRowTexts, PATH_FIELD_COUNT> PATH_ROW_TEXTS = {{
    {"\U0001F4C1 Invoerbestand", "Geen bestand geselecteerd",
     "Kies invoerbestand (.txt, .csv, .tsv)", true, INPUT_FILE_TYPES},
    {"\U0001F4C1 Uitvoermap", "Geen map geselecteerd", "Kies uitvoermap", false, nullptr},
    {"\U0001F4C1 Logmap", "Geen map geselecteerd (log komt in de uitvoermap)",
     "Kies map voor logbestanden", false, nullptr},
    {"\U0001F4C1 Patiëntenlijst", "Geen patiëntenbestand geselecteerd",
     "Kies patiëntenbestand (.txt)", true, TEXT_FILE_TYPES},
    {"\U0001F4C1 Medewerkerslijst", "Geen medewerkersbestand geselecteerd",
     "Kies medewerkersbestand (.txt)", true, TEXT_FILE_TYPES},
    {"\U0001F4C1 Locatielijst", "Geen locatiesbestand geselecteerd", "Kies locatiesbestand (.txt)",
     true, TEXT_FILE_TYPES},
    {"\U0001F4C1 Whitelist", "Geen whitelistbestand geselecteerd", "Kies whitelistbestand (.txt)",
     true, TEXT_FILE_TYPES},
}};

constexpr const PathRowTexts& texts_of(PathField field) { return PATH_ROW_TEXTS[index_of(field)]; }

// Nothing when a file row takes a file of this name, else the Dutch reason.
// The input takes ".txt", ".csv" and ".tsv"; the lists and the whitelist
// ".txt" only. Letter case does not matter; only the name is looked at.
std::optional<std::string> chosen_file_problem(PathField field, const std::filesystem::path& path);

}  // namespace gui

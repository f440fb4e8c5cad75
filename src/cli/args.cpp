/*
 * Turns the argument list into CliOptions plus a list of Dutch usage errors, and maps the finished
 * options on to the app's run choices and settings. parse_arguments reads the arguments once and
 * looks each option spelling up in OPTIONS. It then either sets a switch or passes the value to
 * assign, which dispatches on the Field to a path slot or to the group, separator, column,
 * output-name or thread checks. Usage problems are appended rather than stopping the parse, so one
 * run reports them all.
 */
#include "cli/args.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/filter_labels.h"
#include "deid/filter_group.h"
#include "text/utf.h"

namespace cli {
namespace {

// Order matters: every value from Recursive on is a switch, which is_switch tests with one
// comparison. A new option that takes a value belongs before Recursive, and a new switch after it.
enum class Field {
  Output,
  LogDir,
  Patients,
  Employees,
  Locations,
  Whitelist,
  Disable,
  Separator,
  Columns,
  OutputName,
  KeyFile,
  Threads,
  // Switches: no value.
  Recursive,
  AllColumns,
  NoTimestamp,
  SharedCodes,
  Version,
};

bool is_switch(Field field) { return field >= Field::Recursive; }

struct OptionName {
  std::string_view name;
  Field field;
};

// Each Field may have several spellings (Dutch, English, with or without the diaeresis, short
// forms); lookup is by exact bytes, and the declared size 29 equals the number of entries.
constexpr std::array<OptionName, 29> OPTIONS = {{
    {"-o", Field::Output},
    {"--uitvoer", Field::Output},
    {"--uitvoermap", Field::Output},
    {"--output-dir", Field::Output},
    {"--log-dir", Field::LogDir},
    {"--logmap", Field::LogDir},
    {"--patienten", Field::Patients},
    {"--patiënten", Field::Patients},
    {"--patients", Field::Patients},
    {"--medewerkers", Field::Employees},
    {"--employees", Field::Employees},
    {"--locaties", Field::Locations},
    {"--locations", Field::Locations},
    {"--whitelist", Field::Whitelist},
    {"--uit", Field::Disable},
    {"--uitschakelen", Field::Disable},
    {"--disable", Field::Disable},
    {"-x", Field::Disable},
    {"--scheiding", Field::Separator},
    {"--kolommen", Field::Columns},
    {"--uitvoernaam", Field::OutputName},
    {"--codesleutel", Field::KeyFile},
    {"--threads", Field::Threads},
    {"--recursief", Field::Recursive},
    {"--alle-kolommen", Field::AllColumns},
    {"--zonder-tijdstempel", Field::NoTimestamp},
    {"--gedeelde-codes", Field::SharedCodes},
    {"--version", Field::Version},
    {"--versie", Field::Version},
}};

// A linear scan with exact, case-sensitive comparison, so abbreviations are not accepted; -h,
// --help and --hulp are not listed because parse_arguments handles them before any lookup.
const OptionName* find_option(std::string_view name) {
  for (const auto& option : OPTIONS)
    if (option.name == name) return &option;
  return nullptr;
}

// parse_filter_groups adds into disabled_groups, so repeated --uit values accumulate; an unknown
// group key becomes a usage error through the exception's message.
void add_groups(CliOptions& options, std::string_view value, std::vector<std::string>& errors) {
  try {
    deid::parse_filter_groups(value, options.disabled_groups);
  } catch (const deid::UnknownFilterGroup& e) {
    errors.emplace_back(e.what());
  }
}

// Tab has three spellings: the real tab character, the word tab, and the two characters
// backslash-t as typed without shell expansion. Any other value gives nullopt.
std::optional<char32_t> parse_separator(std::string_view value) {
  if (value == "," || value == "komma") return U',';
  if (value == ";" || value == "puntkomma") return U';';
  if (value == "|") return U'|';
  if (value == "\t" || value == "tab" || value == "\\t") return U'\t';
  return std::nullopt;
}

// Splits on commas, trims spaces and tabs, skips empty pieces and appends, so repeated --kolommen
// add up. Example: " a, ,b," yields the pieces " a", " ", "b" and "", leaving the columns a and b;
// an empty value adds nothing.
void add_columns(CliOptions& options, std::string_view value) {
  std::size_t start = 0;
  while (start <= value.size()) {
    // npos is clamped to the size so the piece after the last comma runs to the end; start then
    // becomes size + 1 and the loop stops.
    const std::size_t comma = std::min(value.find(',', start), value.size());
    std::string_view name = value.substr(start, comma - start);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (!name.empty()) options.columns.push_back(text::utf8_to_u32(name));
    start = comma + 1;
  }
}

// A bare file name: not empty, no folder part, not "." or "..".
bool is_bare_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

// Both callers pass only switch fields, so the default branch means Version. Setting a switch
// twice is harmless.
void set_switch(CliOptions& options, Field field) {
  switch (field) {
    case Field::Recursive:
      options.recursive = true;
      return;
    case Field::AllColumns:
      options.all_columns = true;
      return;
    case Field::NoTimestamp:
      options.no_timestamp = true;
      return;
    case Field::SharedCodes:
      options.shared_codes = true;
      return;
    default:
      options.version = true;
      return;
  }
}

// The worker count of "--threads": a whole number from 1 to 256.
void set_threads(CliOptions& options, std::string_view name, const std::string& value,
                 std::vector<std::string>& errors) {
  // At most three digits, so n cannot overflow: "007" gives 7, "0256" is too long, and signs or
  // spaces fail. Once a non-digit is seen, ok stays false and n stops growing. "256" passes; "257"
  // and "0" fail the range test.
  unsigned n = 0;
  bool ok = !value.empty() && value.size() <= 3;
  for (const char c : value) {
    if (c < '0' || c > '9') ok = false;
    if (ok) n = n * 10 + static_cast<unsigned>(c - '0');
  }
  if (!ok || n == 0 || n > 256) {
    errors.push_back("Optie " + std::string(name) + " verwacht een aantal van 1 tot en met 256.");
    return;
  }
  // A repeat is reported, yet the later value is still stored.
  if (options.threads)
    errors.push_back("Optie " + std::string(name) + " is meer dan eens opgegeven.");
  options.threads = n;
}

void assign(CliOptions& options, const OptionName& option, const std::string& value,
            std::vector<std::string>& errors) {
  // A second occurrence is reported under the spelling actually typed, such as --logmap, and the
  // later value still replaces the earlier one. An empty value from "--uitvoer=" is stored as an
  // engaged, empty path.
  const auto set_path = [&](std::optional<std::filesystem::path>& slot) {
    if (slot)
      errors.push_back("Optie " + std::string(option.name) + " is meer dan eens opgegeven.");
    slot = std::filesystem::path(value);
  };
  switch (option.field) {
    case Field::Output:
      return set_path(options.output_dir);
    case Field::LogDir:
      return set_path(options.log_dir);
    case Field::Patients:
      return set_path(options.patients);
    case Field::Employees:
      return set_path(options.employees);
    case Field::Locations:
      return set_path(options.locations);
    case Field::Whitelist:
      return set_path(options.whitelist);
    case Field::Disable:
      return add_groups(options, value, errors);
    case Field::Separator:
      // A later --scheiding replaces an earlier one without a repeat error, and an unknown value
      // clears the earlier choice.
      options.separator = parse_separator(value);
      if (!options.separator)
        errors.emplace_back(
            "Onbekend scheidingsteken voor --scheiding; kies ',', ';', '|' of tab.");
      return;
    case Field::Columns:
      return add_columns(options, value);
    case Field::OutputName:
      // The name is checked before the repeat test, so an invalid second value reports only the
      // name error and keeps the first.
      if (!is_bare_file_name(value)) {
        errors.emplace_back("--uitvoernaam verwacht een bestandsnaam zonder map.");
        return;
      }
      if (options.output_name)
        errors.push_back("Optie " + std::string(option.name) + " is meer dan eens opgegeven.");
      options.output_name = value;
      return;
    case Field::KeyFile:
      return set_path(options.key_file);
    case Field::Threads:
      return set_threads(options, option.name, value, errors);
    default:
      set_switch(options, option.field);
      return;
  }
}

}  // namespace

// Help is recognised anywhere before "--", and parsing goes on so later errors are still
// collected. After "--" every argument, even -h, counts as input. An empty argument or a lone "-"
// (standard input) is also input, and only one input is allowed.
ParseResult parse_arguments(const std::vector<std::string>& args) {
  ParseResult result;
  auto& errors = result.errors;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && (arg == "-h" || arg == "--help" || arg == "--hulp")) {
      result.options.help = true;
      continue;
    }
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
      if (result.options.input_file) {
        errors.emplace_back("Meer dan één invoerbestand opgegeven; geef er precies één.");
      } else {
        result.options.input_file = std::filesystem::path(arg);
      }
      continue;
    }
    // The name ends at the first '=', so "--uit=a=b" looks up --uit with the value "a=b". Without
    // '=', eq is npos and the whole argument is the name.
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionName* option = find_option(name);
    if (!option) {
      errors.push_back("Onbekende optie: " + name);
      continue;
    }
    if (is_switch(option->field)) {
      if (eq != std::string::npos) {
        errors.push_back("Optie " + name + " verwacht geen waarde.");
      } else {
        set_switch(result.options, option->field);
      }
    } else if (eq != std::string::npos) {
      assign(result.options, *option, arg.substr(eq + 1), errors);
    } else if (i + 1 < args.size()) {
      assign(result.options, *option, args[++i], errors);
    } else {
      errors.push_back("Optie " + name + " verwacht een waarde.");
    }
  }
  return result;
}

std::string help_text() {
  std::string out =
      "Gebruik: anonimiseer INVOER -o UITVOERMAP [opties]\n"
      "\n"
      "Verwijdert persoonsgegevens (namen, locaties, instellingen, datums, leeftijden,\n"
      "identificatienummers, telefoonnummers, e-mailadressen en URL's) uit een Nederlands\n"
      "tekstbestand (.txt) of een tabel (.csv, .tsv). Schrijft het geanonimiseerde bestand\n"
      "<naam>_anonymized_<tijdstip>.txt (een tabel houdt .csv of .tsv) in de uitvoermap en\n"
      "een logbestand <naam>_log_<tijdstip>.txt in de logmap. Er wordt niets opgeslagen\n"
      "voordat het hele bestand verwerkt is; bij annuleren of een fout blijft alleen het\n"
      "logbestand over.\n"
      "\n"
      "INVOER is een bestand, een map (alle .txt-, .csv- en .tsv-bestanden erin, met\n"
      "dezelfde namen in de uitvoermap en een logbestand voor de hele map) of - voor\n"
      "standaardinvoer. Met -o - gaat de uitvoer naar standaarduitvoer.\n"
      "\n"
      "Opties:\n"
      "  -o, --uitvoer MAP          uitvoermap (moet bestaan, of - ); ook --output-dir\n"
      "      --log-dir MAP          map voor het logbestand (standaard de uitvoermap)\n"
      "      --patienten BESTAND    extra lijst met patiëntnamen (.txt); ook --patients\n"
      "      --medewerkers BESTAND  extra lijst met namen van medewerkers; ook --employees\n"
      "      --locaties BESTAND     extra lijst met locaties; ook --locations\n"
      "      --whitelist BESTAND    woorden die nooit worden vervangen\n"
      "      --uit GROEP[,GROEP...] filtergroepen uitschakelen; ook --disable, herhaalbaar\n"
      "      --uitvoernaam NAAM     naam van het uitvoerbestand (één invoerbestand); het\n"
      "                             logbestand krijgt dezelfde naam met _log\n"
      "      --zonder-tijdstempel   geen tijdstip in de namen van uitvoer en log\n"
      "      --recursief            bij een map ook de bestanden in submappen\n"
      "      --gedeelde-codes       codes doornummeren over alle bestanden van een map\n"
      "      --codesleutel BESTAND  codes afleiden met de geheime sleutel in BESTAND, zodat ze\n"
      "                             gelijk blijven tussen runs (wordt aangemaakt als het\n"
      "                             niet bestaat)\n"
      "      --threads N            aantal werkdraden (standaard één per processorkern);\n"
      "                             de uitvoer is voor elk aantal gelijk\n"
      "\n"
      "Tabellen (.csv, .tsv):\n"
      "      --scheiding TEKEN      scheidingsteken: ',', ';', '|' of tab (standaard: uit de\n"
      "                             kopregel afgeleid)\n"
      "      --kolommen NAAM[,...]  alleen deze kolommen anonimiseren (standaard: elke kolom\n"
      "                             die niet alleen getallen of datums bevat)\n"
      "      --alle-kolommen        elke cel anonimiseren\n"
      "  Kolommen met de naam bsn, clientnummer, patientnummer, naam, geboortedatum, adres,\n"
      "  postcode, telefoon of email worden altijd in hun geheel door een code vervangen.\n"
      "\n"
      "  -h, --help                 deze uitleg\n"
      "      --version, --versie    het versienummer\n"
      "\n"
      "Filtergroepen (Engelse / Nederlandse sleutel):\n";
  // One row per entry of app::DEDUCE_FILTER_GROUPS, in its order; the Dutch key is added only when
  // it differs from the English one.
  for (const auto& [group, label] : app::DEDUCE_FILTER_GROUPS) {
    std::string keys = std::string(deid::filter_group_key(group));
    if (deid::dutch_filter_group_key(group) != deid::filter_group_key(group))
      keys += " / " + std::string(deid::dutch_filter_group_key(group));
    // Pads the key column to 32 bytes so the labels line up; a longer key is never cut and pushes
    // its label right. Bytes are counted, so a key with multibyte UTF-8 characters looks narrower.
    keys.resize(std::max<std::size_t>(keys.size(), 32), ' ');
    out += "  " + keys + std::string(label) + "\n";
  }
  out +=
      "\n"
      "Lijsten en whitelist: platte tekst, één naam of term per regel.\n"
      "Ctrl-C annuleert na de huidige tekstchunk; nogmaals Ctrl-C stopt direct.\n"
      "\n"
      "Afsluitcodes: 0 gelukt, 1 verwerking mislukt, 2 verkeerd gebruik of controle mislukt,\n"
      "130 geannuleerd.\n";
  return out;
}

std::string version_text() { return std::string("anonimiseer ") + CL_VERSION; }

// Shared by to_settings and optional_files so both see the same paths; the lists, whitelist and
// log folder stay optional rather than becoming empty.
app::RunChoices run_choices(const CliOptions& options) {
  app::RunChoices choices;
  choices.input_file = options.input_file.value_or("");
  choices.output_dir = options.output_dir.value_or("");
  choices.log_dir = options.log_dir;
  choices.list(app::ListKind::Patients) = options.patients;
  choices.list(app::ListKind::Employees) = options.employees;
  choices.list(app::ListKind::Locations) = options.locations;
  choices.whitelist = options.whitelist;
  choices.disabled_groups = options.disabled_groups;
  return choices;
}

// Starts from the settings the window would build and overlays the fields that only the command
// line sets. threads becomes 0 when --threads was absent, a value the parser never produces
// because it accepts only 1 to 256.
app::Settings to_settings(const CliOptions& options) {
  app::Settings settings = app::make_settings(run_choices(options));
  settings.table.separator = options.separator;
  settings.table.columns = options.columns;
  settings.table.all_columns = options.all_columns;
  settings.output_name = options.output_name;
  settings.timestamp_in_names = !options.no_timestamp;
  settings.threads = options.threads.value_or(0);
  settings.code_key_file = options.key_file;
  settings.shared_codes = options.shared_codes;
  return settings;
}

app::OptionalFiles optional_files(const CliOptions& options) {
  return app::optional_files(run_choices(options));
}

}  // namespace cli

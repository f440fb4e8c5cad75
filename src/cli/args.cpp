#include "cli/args.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/enums.h"

namespace cli {
namespace {

enum class Field { Output, LogDir, Patients, Employees, Locations, Whitelist, Disable };

struct OptionName {
  std::string_view name;
  Field field;
};

constexpr std::array<OptionName, 18> OPTIONS = {{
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
}};

const OptionName* find_option(std::string_view name) {
  for (const auto& option : OPTIONS)
    if (option.name == name) return &option;
  return nullptr;
}

bool is_group_key(std::string_view key) {
  return std::any_of(app::DEDUCE_FILTER_GROUPS.begin(), app::DEDUCE_FILTER_GROUPS.end(),
                     [key](const auto& g) { return g.key == key; });
}

std::string group_keys_list() {
  std::string out;
  for (const auto& g : app::DEDUCE_FILTER_GROUPS) {
    if (!out.empty()) out += ", ";
    out += g.key;
  }
  return out;
}

void add_groups(CliOptions& options, std::string_view value, std::vector<std::string>& errors) {
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    std::string key(value.substr(start, comma - start));
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    if (!key.empty()) {
      if (!is_group_key(key)) {
        errors.push_back("Onbekende filtergroep: \"" + key + "\". Kies uit: " + group_keys_list() +
                         ".");
      } else if (std::find(options.disabled_groups.begin(), options.disabled_groups.end(), key) ==
                 options.disabled_groups.end()) {
        options.disabled_groups.push_back(key);
      }
    }
    start = comma + 1;
  }
}

void assign(CliOptions& options, const OptionName& option, const std::string& value,
            std::vector<std::string>& errors) {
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
  }
}

}  // namespace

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
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionName* option = find_option(name);
    if (!option) {
      errors.push_back("Onbekende optie: " + name);
      continue;
    }
    if (eq != std::string::npos) {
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
      "Gebruik: anonimiseer INVOER.txt -o UITVOERMAP [opties]\n"
      "\n"
      "Verwijdert persoonsgegevens (namen, locaties, instellingen, datums, leeftijden,\n"
      "identificatienummers, telefoonnummers, e-mailadressen en URL's) uit een Nederlands\n"
      "tekstbestand (.txt). Schrijft het geanonimiseerde bestand\n"
      "<naam>_anonymized_<tijdstip>.txt in de uitvoermap en een logbestand\n"
      "<naam>_log_<tijdstip>.txt in de logmap. Er wordt niets opgeslagen voordat het hele\n"
      "bestand verwerkt is; bij annuleren of een fout blijft alleen het logbestand over.\n"
      "\n"
      "Opties:\n"
      "  -o, --uitvoer MAP          uitvoermap (moet bestaan); ook --output-dir\n"
      "      --log-dir MAP          map voor het logbestand (standaard de uitvoermap)\n"
      "      --patienten BESTAND    extra lijst met patiëntnamen (.txt); ook --patients\n"
      "      --medewerkers BESTAND  extra lijst met namen van medewerkers; ook --employees\n"
      "      --locaties BESTAND     extra lijst met locaties; ook --locations\n"
      "      --whitelist BESTAND    woorden die nooit worden vervangen\n"
      "      --uit GROEP[,GROEP...] filtergroepen uitschakelen; ook --disable, herhaalbaar\n"
      "  -h, --help                 deze uitleg\n"
      "\n"
      "Filtergroepen:\n";
  for (const auto& g : app::DEDUCE_FILTER_GROUPS) {
    std::string key(g.key);
    key.resize(std::max<std::size_t>(key.size(), 17), ' ');
    out += "  " + key + std::string(g.label) + "\n";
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

app::Settings to_settings(const CliOptions& options) {
  app::Settings settings;
  settings.input_file = options.input_file.value_or("");
  settings.output_dir = options.output_dir.value_or("");
  settings.log_dir = options.log_dir;
  if (options.patients) settings.extra_names_paths.emplace_back(U"patient", *options.patients);
  if (options.employees) settings.extra_names_paths.emplace_back(U"medewerker", *options.employees);
  if (options.locations) settings.extra_names_paths.emplace_back(U"locatie", *options.locations);
  settings.disabled_groups =
      deid::FilterGroups(options.disabled_groups.begin(), options.disabled_groups.end());
  settings.whitelist_path = options.whitelist;
  return settings;
}

app::OptionalFiles optional_files(const CliOptions& options) {
  return {{app::LABEL_PATIENTS, options.patients},
          {app::LABEL_EMPLOYEES, options.employees},
          {app::LABEL_LOCATIONS, options.locations},
          {app::LABEL_WHITELIST, options.whitelist}};
}

}  // namespace cli

#include "cli/args.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/filter_labels.h"
#include "deid/filter_group.h"

namespace cli {
namespace {

enum class Field { Output, LogDir, Patients, Employees, Locations, Whitelist, Disable, Threads };

struct OptionName {
  std::string_view name;
  Field field;
};

constexpr std::array<OptionName, 19> OPTIONS = {{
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
    {"--threads", Field::Threads},
}};

const OptionName* find_option(std::string_view name) {
  for (const auto& option : OPTIONS)
    if (option.name == name) return &option;
  return nullptr;
}

void add_groups(CliOptions& options, std::string_view value, std::vector<std::string>& errors) {
  try {
    deid::parse_filter_groups(value, options.disabled_groups);
  } catch (const deid::UnknownFilterGroup& e) {
    errors.emplace_back(e.what());
  }
}

// The worker count of "--threads": a whole number from 1 to 256.
void set_threads(CliOptions& options, std::string_view name, const std::string& value,
                 std::vector<std::string>& errors) {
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
  if (options.threads)
    errors.push_back("Optie " + std::string(name) + " is meer dan eens opgegeven.");
  options.threads = n;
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
    case Field::Threads:
      return set_threads(options, option.name, value, errors);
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
      "      --threads N            aantal werkdraden (standaard één per processorkern);\n"
      "                             de uitvoer is voor elk aantal gelijk\n"
      "  -h, --help                 deze uitleg\n"
      "\n"
      "Filtergroepen:\n";
  for (const auto& [group, label] : app::DEDUCE_FILTER_GROUPS) {
    std::string key(deid::filter_group_key(group));
    key.resize(std::max<std::size_t>(key.size(), 17), ' ');
    out += "  " + key + std::string(label) + "\n";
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

app::Settings to_settings(const CliOptions& options) {
  app::Settings settings = app::make_settings(run_choices(options));
  settings.threads = options.threads.value_or(0);
  return settings;
}

app::OptionalFiles optional_files(const CliOptions& options) {
  return app::optional_files(run_choices(options));
}

}  // namespace cli

/*
 * Maps each list kind to its key in Settings and its message label, and turns a front end's
 * RunChoices into Settings, carrying the chosen lists over as key and path pairs in LIST_KINDS
 * order and every other choice unchanged.
 */
#include "app/settings.h"

#include "app/preflight.h"

namespace app {

std::u32string_view list_kind_key(ListKind kind) {
  switch (kind) {
    case ListKind::Patients:
      return U"patient";
    case ListKind::Employees:
      return U"medewerker";
    case ListKind::Locations:
      return U"locatie";
  }
  // Reached only for a value outside the enum; the caller then gets an empty view.
  return {};
}

std::string_view list_kind_label(ListKind kind) {
  switch (kind) {
    case ListKind::Patients:
      return LABEL_PATIENTS;
    case ListKind::Employees:
      return LABEL_EMPLOYEES;
    case ListKind::Locations:
      return LABEL_LOCATIONS;
  }
  return {};
}

Settings make_settings(const RunChoices& choices) {
  Settings settings;
  settings.input_file = choices.input_file;
  settings.output_dir = choices.output_dir;
  settings.log_dir = choices.log_dir;
  for (ListKind kind : LIST_KINDS) {
    // Kinds without a chosen path are skipped, so choosing only a location list gives a map with
    // the single entry U"locatie".
    if (const auto& path = choices.list(kind))
      settings.extra_names_paths.emplace_back(list_kind_key(kind), *path);
  }
  settings.disabled_groups = choices.disabled_groups;
  settings.whitelist_path = choices.whitelist;
  return settings;
}

}  // namespace app

// The list configuration of a run and the patterns and terms built from it.
#include "engine/extra_lists.h"

#include "engine/list_kinds.h"

namespace engine {

ExtraListsConfig normalize_extra_lists(const std::optional<std::filesystem::path>& extra_names_path,
                                       const ListPaths& extra_names_paths) {
  ExtraListsConfig config;
  for (const auto& [key, path] : extra_names_paths) {
    if (path.empty()) continue;
    if (is_person_key(key)) {
      config.person_paths.push_back(path);
    } else if (is_location_key(key)) {
      config.location_path = path;
    }
  }
  if (config.person_paths.empty() && extra_names_path && !extra_names_path->empty()) {
    config.person_paths.push_back(*extra_names_path);
  }
  return config;
}

}  // namespace engine

// The list configuration of a run and the patterns and terms built from it.
#include "engine/extra_lists.h"

#include "engine/alias_pattern.h"
#include "engine/list_kinds.h"
#include "engine/list_terms.h"
#include "engine/name_split.h"

namespace engine {
namespace {

// The settings of every person pattern of a run.
constexpr bool INCLUDE_FIRST = true;
// The alias settings and minimum length are only passed through to
// build_name_alias_pattern_from_names, so every person list of a run is built with the same
// settings.
constexpr bool INCLUDE_LAST = true;
constexpr bool INCLUDE_FULL = true;
constexpr bool UNIQUE_ONLY = true;
constexpr std::size_t MIN_ALIAS_LEN = 3;

}  // namespace

// Entries with an empty path are skipped, and keys that are neither person nor location keys are
// ignored. Person paths pile up in the caller's order. A later location key replaces an earlier
// one, so the last non-empty location path wins.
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
  // The single legacy path counts only when no keyed person path was given, and an empty one is
  // ignored.
  if (config.person_paths.empty() && extra_names_path && !extra_names_path->empty()) {
    config.person_paths.push_back(*extra_names_path);
  }
  return config;
}

ExtraListLines read_extra_lists(const ExtraListsConfig& config) {
  ExtraListLines lists;
  // The lists in `persons` follow `config.person_paths` index by index, each file being read once.
  for (const auto& path : config.person_paths) lists.persons.push_back(read_lines_smart(path));
  if (config.location_path) lists.locations = read_lines_smart(config.location_path);
  return lists;
}

ExtraPatterns build_extra_name_patterns(const ExtraListLines& lists, const StopCheck& stop) {
  ExtraPatterns patterns;
  std::shared_ptr<NameAliasPattern> persons;
  // A single empty person list gives no pattern. Several lists are merged first and then built as
  // one pattern.
  if (lists.persons.size() == 1) {
    if (!lists.persons.front().empty()) {
      persons =
          build_name_alias_pattern_from_names(lists.persons.front(), INCLUDE_FIRST, INCLUDE_LAST,
                                              INCLUDE_FULL, UNIQUE_ONLY, MIN_ALIAS_LEN, stop);
    }
  } else if (lists.persons.size() > 1) {
    persons = build_name_alias_pattern_from_names(merge_name_line_lists(lists.persons, stop),
                                                  INCLUDE_FIRST, INCLUDE_LAST, INCLUDE_FULL,
                                                  UNIQUE_ONLY, MIN_ALIAS_LEN, stop);
  }
  // Persons are added before locations. When the caller passes no type order, list matching uses
  // this insertion order, so persons get the lower rank and win ties.
  if (persons) patterns.emplace_back(U"persoon", std::move(persons));
  if (lists.locations) {
    // The location entry is added only when the builder returns a non-null pattern.
    if (auto locations = build_namen_pattern_from_lines(*lists.locations, stop)) {
      patterns.emplace_back(U"locatie", std::move(locations));
    }
  }
  return patterns;
}

// This overload passes no stop check, so it cannot be cancelled, and each call rereads the files.
ExtraPatterns build_extra_name_patterns(const ExtraListsConfig& config) {
  return build_extra_name_patterns(read_extra_lists(config));
}

ExtraPatterns build_extra_patterns(const std::optional<std::filesystem::path>& extra_names_path,
                                   const ListPaths& extra_names_paths) {
  return build_extra_name_patterns(normalize_extra_lists(extra_names_path, extra_names_paths));
}

// Each person line is split into full name, first name and last name, and every non-empty part
// becomes a term key. Location lines go in whole. The set collapses duplicates, and the stop check
// is polled once per line.
std::set<std::u32string> extra_list_terms(const ExtraListLines& lists, const StopCheck& stop) {
  std::set<std::u32string> terms;
  StopPoll poll(stop);
  for (const auto& lines : lists.persons) {
    for (const auto& line : lines) {
      poll.tick();
      const NameParts parts = split_dutch_full_name(line);
      for (const std::u32string* part : {&parts.full, &parts.first, &parts.last}) {
        if (!part->empty()) terms.insert(term_key(*part));
      }
    }
  }
  if (lists.locations) {
    for (const auto& line : *lists.locations) {
      poll.tick();
      terms.insert(term_key(line));
    }
  }
  return terms;
}

std::set<std::u32string> extra_list_terms(const ExtraListsConfig& config) {
  return extra_list_terms(read_extra_lists(config));
}

}  // namespace engine

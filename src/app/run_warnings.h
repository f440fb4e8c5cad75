// Dutch warnings that a front end shows before a run starts: lists that will
// not be used because their filter group is off, and an input file whose
// name itself holds personal data (the default output and log names repeat
// it). The window adds them to its confirmation summary, the command line
// prints them on standard error. The texts name labels and options, never
// the file's name or any other personal text. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings.h"
#include "deid/library.h"

namespace app {

// One warning per list that the settings name but the run leaves out:
// "De Patiëntenlijst wordt niet gebruikt, omdat de filtergroep Namen
// (persoon) is uitgeschakeld." In the order of the settings' lists.
std::vector<std::string> unused_list_warnings(const Settings& settings);

// Whether the library, with the groups that `disabled` leaves on, finds
// personal data in the file's stem. Underscores, hyphens and dots count as
// spaces and letters glued to digits are taken apart first
// ("rapportage_Jansen_BSN123456782" reads as "rapportage Jansen BSN
// 123456782").
bool name_has_personal_data(const deid::Library& deduce, const std::filesystem::path& file,
                            deid::FilterGroupSet disabled);

// Where the warning is shown, for the remedy it suggests.
enum class WarningFront { CommandLine, Window };

// The warning for a file name with personal data, suggesting --uitvoernaam
// (command line) or renaming the file (window).
std::string file_name_warning(WarningFront front);

// The same for `count` files of a batch, whose outputs keep their names.
std::string batch_file_names_warning(std::size_t count);

}  // namespace app

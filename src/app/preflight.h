// The checks before a run: every chosen path at once, as Dutch messages.
//
// Shared by the window and the command line. The checks read no file
// content but the first 4096 bytes of the input file (to refuse binary
// data); other files are opened and closed again, and a folder gets one probe
// file ".cl_write_check_<random>" that is created exclusively and removed at
// once. They never throw for a bad path, a missing file, a folder without
// access or a full disk; problems come back as messages of the form
// "<label>: <fixed text>". No Qt, no state, any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"

namespace app {

// Display label (UTF-8) to a path, or nothing when that path is not chosen.
using OptionalFiles = std::vector<std::pair<std::string, std::optional<std::filesystem::path>>>;

// The labels the front ends pass with the three lists and the whitelist.
inline constexpr const char* LABEL_PATIENTS = "Patiëntenlijst";
inline constexpr const char* LABEL_EMPLOYEES = "Medewerkerslijst";
inline constexpr const char* LABEL_LOCATIONS = "Locatielijst";
inline constexpr const char* LABEL_WHITELIST = "Whitelist";

// The three lists and the whitelist of a run, with their labels, in the
// window's order.
OptionalFiles optional_files(const RunChoices& choices);

// All problems, in the order input file ("Invoerbestand", required; a text
// or a table), output
// folder ("Uitvoermap"), log folder ("Logmap", only when set and not empty),
// then each optional file in the given order. Empty when all is well.
std::vector<std::string> validate_run_paths(const std::optional<std::filesystem::path>& input_file,
                                            const std::optional<std::filesystem::path>& output_dir,
                                            const std::optional<std::filesystem::path>& log_dir,
                                            const OptionalFiles& optional_files);

// Internals, exposed for tests.
namespace detail {

// Removes a probe file; the seam for a folder that allows creating files but
// not deleting them. Returns false when the file is still there.
using ProbeRemover = std::function<bool(const std::filesystem::path&)>;

// No message or one: empty path ("selecteer een bestand." when required),
// not ".txt" (nor ".csv" or ".tsv" with `tables_too`), not an existing
// regular file, cannot be opened for reading.
std::vector<std::string> check_readable_txt(const std::filesystem::path& path,
                                            const std::string& label, bool required = false,
                                            bool tables_too = false);

// No message or one: the file holds binary data (io::refuse_binary), or its
// first bytes cannot be read.
std::vector<std::string> check_text_content(const std::filesystem::path& path,
                                            const std::string& label);
// No message or one: not an existing folder, probe file cannot be created,
// or probe file cannot be removed again (the run must not start then).
std::vector<std::string> check_writable_directory(const std::filesystem::path& path,
                                                  const std::string& label,
                                                  const ProbeRemover& remove = {});

}  // namespace detail
}  // namespace app

// Where the program finds its read-only resources.
//
// The resource folder is the folder of the running executable when a
// "bundled_assets" folder lies beside it (an installed program, and the
// build tree, whose bin folder gets one); otherwise the root of the source
// tree the program was built from. Nothing is created or checked beyond the
// one existence test.
#pragma once

#include <filesystem>
#include <optional>

namespace app {

// The path of the running executable, or nothing when it cannot be found.
std::optional<std::filesystem::path> executable_path();

// The resource folder (see above).
std::filesystem::path resource_dir();

// The resource folder for a given executable folder (tests).
std::filesystem::path resource_dir_for(const std::optional<std::filesystem::path>& exe_dir);

}  // namespace app

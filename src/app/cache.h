// The lookup cache of the de-identification library: the shipped, read-only
// folder and the per-user copy that is seeded from it once.
//
// The per-user folder is <local app data>/"CorvanLind"/"RezizirareruViru"/
// "deduce_cache", where <local app data> is LOCALAPPDATA, or, when that is
// not set, <home>/"AppData"/"Local" (home from HOME; on Windows USERPROFILE
// when HOME is not set). A marker file ".seeded" in it says that the seeding
// is done; once present, the folder is left as it is for as long as its
// files match the shipped ones in size and first bytes. A copy that no
// longer matches (seeded by an earlier version of the program) is seeded
// again.
//
// Every failure (creating folders, copying, emptying, writing the marker) is
// thrown as io::FileSystemError; nothing is caught or retried. Two
// processes seeding at the same moment are not coordinated. Call from one
// thread at a time.
#pragma once

#include <filesystem>

namespace app {

// Name of the marker file and the text it holds (platform line ending).
inline constexpr const char* SEED_MARKER_NAME = ".seeded";
#ifdef _WIN32
inline constexpr const char* SEED_MARKER_TEXT = "seeded\r\n";
#else
inline constexpr const char* SEED_MARKER_TEXT = "seeded\n";
#endif

// The shipped cache folder: <resource folder>/"bundled_assets"/"deduce_cache".
// Does not check that it exists.
std::filesystem::path bundled_cache_dir();

// The local application data folder (see above); not created.
std::filesystem::path local_app_data_dir();

// The per-user cache folder; creates it with every missing parent.
std::filesystem::path persistent_cache_dir();

// Seeds the per-user cache folder from the shipped one when it has no marker
// yet, and gives the per-user folder.
std::filesystem::path ensure_cache_seeded();

// The same with explicit folders (tests): `persistent` is created when
// missing; the temporary seed folder lies beside it, named after it with
// "_tmp_seed" appended.
std::filesystem::path ensure_cache_seeded(const std::filesystem::path& bundled,
                                          const std::filesystem::path& persistent);

}  // namespace app

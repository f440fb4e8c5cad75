// The status line of a run, shared by the window and the command line:
// phase, percentage, sizes and the remaining-time estimate.
//
// Pure functions; any thread. Numbers use a full stop and round to nearest
// with exact ties to the even neighbour (as fixed-point formatting in the C
// locale does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// The phases a run reports through its phase callback.
inline constexpr std::string_view PHASE_PROCESSING = "Tekst inlezen en anonimiseren";
inline constexpr std::string_view PHASE_SAVING = "Uitvoer en logbestand opslaan";
// The phase shown before the run reports its first one.
inline constexpr std::string_view PHASE_PREPARING = "Verwerking voorbereiden";

// Status texts both front ends show at the same moments.
inline constexpr std::string_view STATUS_INITIALISING = "Initialiseren (Deduce)...";
inline constexpr std::string_view STATUS_DONE = "Gereed | verwerking en uitvoer opslaan voltooid";
inline constexpr std::string_view STATUS_CANCELLED_NO_OUTPUT =
    "Geannuleerd | er is geen gedeeltelijke uitvoer opgeslagen.";

// How many code points of an error's first line a front end shows: after a
// failed warm-up, after a failed run, and for a file that cannot be opened.
inline constexpr std::size_t WARMUP_ERROR_LIMIT = 220;
inline constexpr std::size_t RUN_ERROR_LIMIT = 240;
inline constexpr std::size_t FILE_ERROR_LIMIT = 180;

// At least 1048576 bytes: MiB with one decimal and " MB"; otherwise KiB
// with no decimals and " KB" (512 gives "0 KB", 1536 gives "2 KB").
std::string format_file_size(std::uint64_t size);

// Whole seconds (fraction cut, never below 0) as "MM:SS", or "H:MM:SS" from
// one hour on ("1:00:00", "100:00:00").
std::string format_duration(double seconds);

// The status text after a progress report: "<phase> | <p>% | <size> van
// <size> verwerkt", then " | resterend ca. <duration>" when at least 10
// seconds have passed and 0 < processed < total, else " | tijdsinschatting
// volgt" while processed < total. A total of 0 counts as 1; a processed
// count above the total counts as the total.
std::string progress_status_text(std::string_view phase, std::uint64_t processed,
                                 std::uint64_t total, double elapsed_seconds);

// The text shown when a run starts: "Voortgang: 0% van <size> | tijdsinschatting volgt".
std::string initial_status_text(std::uint64_t total);

}  // namespace app

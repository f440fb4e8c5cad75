/*
 * Pins the Dutch status texts: file sizes in whole KB below one MiB and in MB with one decimal
 * from there on, durations as mm:ss or h:mm:ss, and the progress line built from phase,
 * percentage, sizes and a remaining-time estimate.
 */
#include "app/status_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatFileSize, Table) {
  struct Case {
    std::uint64_t size;
    const char* text;
  };
  // Halves round to even: 1536 bytes is 1.5 KB and 2560 is 2.5 KB, and both show as 2 KB; 1048575
  // still shows as 1024 KB, and 1000000000 / 1048576 ≈ 953.67 shows as 953.7 MB.
  for (const Case& c : {Case{0, "0 KB"}, Case{512, "0 KB"}, Case{1536, "2 KB"}, Case{2560, "2 KB"},
                        Case{1048575, "1024 KB"}, Case{1048576, "1.0 MB"},
                        Case{52428800, "50.0 MB"}, Case{1000000000, "953.7 MB"}}) {
    EXPECT_EQ(app::format_file_size(c.size), c.text) << c.size;
  }
}

TEST(FormatDuration, Table) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{-5, "00:00"}, Case{59.9, "00:59"}, Case{3599, "59:59"}, Case{3600, "1:00:00"},
        Case{86399, "23:59:59"}, Case{360000, "100:00:00"}}) {
    EXPECT_EQ(app::format_duration(c.seconds), c.text) << c.seconds;
  }
}

TEST(ProgressStatusText, Table) {
  struct Case {
    const char* name;
    std::uint64_t processed, total;
    double elapsed;
    const char* text;
  };
  const std::string_view phase = app::PHASE_PROCESSING;
  const std::vector<Case> cases = {
      {"estimate after 10 s", 5242880, 10485760, 20,
       "Tekst inlezen en anonimiseren | 50% | 5.0 MB van 10.0 MB verwerkt | resterend ca. 00:20"},
      {"before 10 s", 5242880, 10485760, 9.9,
       "Tekst inlezen en anonimiseren | 50% | 5.0 MB van 10.0 MB verwerkt | tijdsinschatting "
       "volgt"},
      {"nothing processed yet", 0, 10485760, 30,
       "Tekst inlezen en anonimiseren | 0% | 0 KB van 10.0 MB verwerkt | tijdsinschatting volgt"},
      {"done: nothing appended", 10485760, 10485760, 30,
       "Tekst inlezen en anonimiseren | 100% | 10.0 MB van 10.0 MB verwerkt"},
      {"above total shows total", 20, 10, 1,
       "Tekst inlezen en anonimiseren | 100% | 0 KB van 0 KB verwerkt"},
      {"empty input", 0, 0, 0,
       "Tekst inlezen en anonimiseren | 0% | 0 KB van 0 KB verwerkt | tijdsinschatting volgt"},
      {"percentage tie to even", 125, 1000, 0,
       "Tekst inlezen en anonimiseren | 12% | 0 KB van 1 KB verwerkt | tijdsinschatting volgt"},
      {"99.5 rounds to 100", 995, 1000, 0,
       "Tekst inlezen en anonimiseren | 100% | 1 KB van 1 KB verwerkt | tijdsinschatting volgt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::progress_status_text(phase, c.processed, c.total, c.elapsed), c.text) << c.name;
  EXPECT_EQ(app::initial_status_text(0), "Voortgang: 0% van 0 KB | tijdsinschatting volgt");
}

}  // namespace

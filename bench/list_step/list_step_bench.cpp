// The whole list step of the pipeline (all list hits judged and replaced by
// list pseudonyms) with a person list of 20,000 names and a location list of
// 5,000 entries, over synthetic care notes cut into chunks of about 50,000
// code points, beside a plain copy of the same chunks in the same run.
//
// Usage: list_step_bench [text_megabytes=8] [rounds=3]
// Prints build time, MB/s (UTF-8 bytes of the text) of the list step and of
// the copy (by wall time and by thread CPU time), and their ratio; the best
// round of each counts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/alias_pattern.h"
#include "engine/extra_lists.h"
#include "engine/list_matching.h"
#include "text/utf.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock seconds on the steady clock, which never steps backwards, so a round's time cannot
// come out negative.
double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// CPU time of this thread: steadier than wall time on a shared machine.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  // Joins whole seconds and nanoseconds: 2 s and 500,000,000 ns give 2.5.
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Given names, some accented or hyphenated (Zoë, Esmée, Anne-Marie), so the text holds multi-byte
// UTF-8 characters and hyphens inside names.
const std::vector<std::string> GIVEN = {
    "Lotte", "Bram",  "Noor",   "Teun", "Sanne", "Ruud",  "Anna",    "Pieter", "Femke",
    "Joost", "Ilse",  "Daan",   "Eva",  "Sem",   "Julia", "Lucas",   "Emma",   "Finn",
    "Tess",  "Milan", "Sophie", "Levi", "Zoë",   "Thijs", "Fleur",   "Jesse",  "Roos",
    "Bas",   "Koen",  "Lieke",  "Mees", "Noah",  "Isa",   "Luuk",    "Floor",  "Stijn",
    "Nina",  "Iris",  "Merel",  "Rik",  "Gijs",  "Esmée", "Hanneke", "Wouter", "Anne-Marie"};
// Each particle carries its own trailing space so it can sit straight before a surname; four of
// the nine are empty, so about four names in nine have no particle.
const std::vector<std::string> PARTICLES = {"",    "",         "",     "",      "van ",
                                            "de ", "van der ", "ter ", "in 't "};
// A surname is one head and two tails (see surname), which gives 21 × 21 × 21 = 9,261 possible
// surnames, e.g. "Jans" + "sen" + "ma".
const std::vector<std::string> HEADS = {"Brak", "Verm", "Dals", "Oud", "Hov",  "Jans", "Bakk",
                                        "Vis",  "Mul",  "Dijk", "Bos", "Hend", "Kok",  "Ber",
                                        "Dek",  "Bru",  "Haa",  "Kui", "Vel",  "Zand", "Gro"};
const std::vector<std::string> TAILS = {"el",  "eij",  "em",   "hof", "en",  "sen", "er",
                                        "ker", "stra", "riks", "man", "ijn", "uw",  "voort",
                                        "ink", "ing",  "ema",  "ert", "olt", "ers", "ma"};
// A street name is stem, tail and end, e.g. "Kerk" + "hof" + "straat".
const std::vector<std::string> STEMS = {
    "Dorps", "Kerk",   "Molen",  "School", "Stations", "Hoofd", "Beuken", "Eiken", "Linden",
    "Rozen", "Tulpen", "Zuider", "Ooster", "Prinsen",  "Haven", "Sluis",  "Veld",  "Wilgen"};
const std::vector<std::string> ENDS = {"straat", "weg", "laan", "singel", "plein", "kade", "gracht",
                                       "dijk",   "pad", "hof",  "dreef",  "steeg", "park", "markt"};
// Filler words with punctuation stuck on, times, a blood pressure and a bracketed placeholder, so
// the list step also meets tokens that are not names.
const std::vector<std::string> WORDS = {"cliënt",    "heeft",      "vandaag",
                                        "goed",      "gegeten",    "en",
                                        "gedronken", "De",         "medicatie",
                                        "is",        "om",         "10.30",
                                        "uur",       "gegeven.",   "Mevrouw",
                                        "was",       "onrustig",   "tijdens",
                                        "de",        "nacht,",     "sliep",
                                        "slecht.",   "Familie",    "belde",
                                        "over",      "het",        "bezoek",
                                        "morgen.",   "Wond",       "volgens",
                                        "plan;",     "geen",       "bijzonderheden.",
                                        "Zie",       "rapportage", "(dossier)",
                                        "met",       "arts",       "besproken:",
                                        "bloeddruk", "135/85",     "pols",
                                        "72.",       "Dhr.",       "liep",
                                        "naar",      "buiten",     "[DATUM-1]"};

// Uniform index in [0, size - 1]; `v` must not be empty. The result refers into `v`, which here is
// a static table or the Lists that outlive every use.
template <typename T>
const T& pick(std::mt19937& rng, const std::vector<T>& v) {
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
}

std::string surname(std::mt19937& rng) {
  return pick(rng, HEADS) + pick(rng, TAILS) + pick(rng, TAILS);
}

struct Lists {
  std::vector<std::string> persons;
  std::vector<std::string> locations;
};

// Entries are not made unique, so a name or street can appear more than once in a list.
Lists make_lists(std::mt19937& rng) {
  Lists lists;
  for (int i = 0; i < 20000; ++i) {
    const std::string name = pick(rng, GIVEN) + " " + pick(rng, PARTICLES) + surname(rng);
    // `name` is drawn on every pass, so inverted entries cost extra draws. Indices 0, 7, 14 and so
    // on, 2,858 of the 20,000, take the form "Surname, Given".
    lists.persons.push_back(i % 7 == 0 ? surname(rng) + ", " + pick(rng, GIVEN) : name);
  }
  for (int i = 0; i < 5000; ++i) {
    // Indices 0, 3, 6 and so on, 1,667 of the 5,000, take the form "de " + head + tail + " " +
    // tail; the rest are stem + tail + end.
    lists.locations.push_back(i % 3 == 0 ? "de " + pick(rng, HEADS) + pick(rng, TAILS) + " " +
                                               pick(rng, TAILS)
                                         : pick(rng, STEMS) + pick(rng, TAILS) + pick(rng, ENDS));
  }
  return lists;
}

// Care notes: everyday words with names, surnames, streets and numbers mixed in.
std::string make_text(std::mt19937& rng, const Lists& lists, std::size_t bytes) {
  // Adds tokens until the UTF-8 size reaches `bytes`, so it can run over by one token and its
  // separator.
  std::string out;
  std::uniform_int_distribution<int> roll(0, 99);
  while (out.size() < bytes) {
    // Of 100 rolls: 0–3 a whole list entry, 4–6 a given name, 7–8 a fresh surname, 9–10 a list
    // location with a number from 1 to 100, and 11–99 a filler word.
    const int r = roll(rng);
    if (r < 4) {
      out += pick(rng, lists.persons);
    } else if (r < 7) {
      out += pick(rng, GIVEN);
    } else if (r < 9) {
      out += surname(rng);
    } else if (r < 11) {
      out += pick(rng, lists.locations) + " " + std::to_string(roll(rng) + 1);
    } else {
      out += pick(rng, WORDS);
    }
    // About 6 tokens in 100 end a line, which gives make_chunks line ends to cut at.
    out += roll(rng) < 6 ? "\n" : " ";
  }
  return out;
}

std::filesystem::path write_list(const std::filesystem::path& dir, const char* name,
                                 const std::vector<std::string>& lines) {
  const auto path = dir / name;
  // The stream closes when this function returns, so the file is flushed before the pattern build
  // reads it.
  std::ofstream file(path, std::ios::binary);
  for (const auto& line : lines) file << line << '\n';
  return path;
}

// Chunks of whole lines of about 50,000 code points.
std::vector<std::u32string> make_chunks(const std::u32string& text) {
  std::vector<std::u32string> chunks;
  std::size_t start = 0;
  while (start < text.size()) {
    // Looks for the first line end at or after start + 50,000 and cuts just past it. A chunk
    // without one takes the rest of the text. For 120,000 code points with line ends at 50,010 and
    // 100,020, the chunks are [0, 50,011), [50,011, 100,021) and [100,021, 120,000).
    std::size_t end = std::min(text.size(), start + 50000);
    const std::size_t nl = text.find(U'\n', end);
    end = nl == std::u32string::npos ? text.size() : nl + 1;
    chunks.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return chunks;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 8.0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  // A fixed seed gives the same lists and text on every run. The lists use the generator first, so
  // the text depends on their draws.
  std::mt19937 rng(42);
  const Lists lists = make_lists(rng);
  // Decimal megabytes, matching the division by 1e6 at the end.
  const std::string text = make_text(rng, lists, static_cast<std::size_t>(megabytes * 1e6));
  const auto chunks = make_chunks(text::utf8_to_u32(text));

  // The random suffix gives each run its own folder name.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("cl_list_step_" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  const auto persons = write_list(dir, "personen.txt", lists.persons);
  const auto locations = write_list(dir, "locaties.txt", lists.locations);

  const auto t0 = Clock::now();
  // Reads both list files from disk, so the folder is removed only after the build. The build and
  // the set-up of alias patterns fall inside the printed build time.
  engine::ExtraPatterns patterns =
      engine::build_extra_patterns(std::nullopt, {{U"patient", persons}, {U"locatie", locations}});
  // Each name-alias pattern gets a predicate that returns false for every word.
  for (auto& [type, pattern] : patterns) {
    if (auto* alias = std::get_if<std::shared_ptr<engine::NameAliasPattern>>(&pattern)) {
      (*alias)->set_common_words([](std::u32string_view) { return false; });
    }
  }
  const double build_s = seconds_since(t0);
  std::filesystem::remove_all(dir);

  const std::vector<std::u32string> order = {U"persoon", U"locatie"};
  double best_step = 1e9;
  double best_copy = 1e9;
  double best_step_cpu = 1e9;
  double best_copy_cpu = 1e9;
  std::size_t replaced = 0;
  std::size_t sink = 0;
  // In each round the copy runs first and then the list step. Every measure keeps its own best
  // over the rounds, by wall time and by CPU time.
  for (int round = 0; round < rounds; ++round) {
    auto t1 = Clock::now();
    double c1 = cpu_seconds();
    for (const auto& chunk : chunks) {
      const std::u32string copy(chunk);
      // Adding the size to the sink gives the copy a use.
      sink += copy.size();
    }
    best_copy = std::min(best_copy, seconds_since(t1));
    best_copy_cpu = std::min(best_copy_cpu, cpu_seconds() - c1);

    // A fresh context each round means the occurrence counts cover one round only. The count is
    // also reset below, so the printed hits are those of the last round.
    engine::ExtraNamesContext ctx;
    t1 = Clock::now();
    c1 = cpu_seconds();
    for (const auto& chunk : chunks) {
      sink += engine::vervang_gemiste_namen_multi_any(chunk, patterns, ctx, order, {}).size();
    }
    best_step = std::min(best_step, seconds_since(t1));
    best_step_cpu = std::min(best_step_cpu, cpu_seconds() - c1);
    replaced = 0;
    // The total over all types of the occurrences the context recorded.
    for (const auto& [type, n] : ctx.occurrences()) replaced += n;
  }

  // Bytes of the UTF-8 text, not code points; every MB/s figure uses this size.
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf(
      "text: %.1f MB in %zu chunks; lists: 20000 persons, 5000 locations; %zu hits replaced\n", mb,
      chunks.size(), replaced);
  std::printf("build of both list patterns: %.2f s\n", build_s);
  std::printf("list step:  %8.1f MB/s wall, %8.1f MB/s cpu\n", mb / best_step, mb / best_step_cpu);
  std::printf("plain copy: %8.1f MB/s wall, %8.1f MB/s cpu\n", mb / best_copy, mb / best_copy_cpu);
  // Best copy time over best step time, i.e. the step's speed as a fraction of the copy's: 0.01 s
  // against 2 s gives 0.0050. Printing the sink keeps the timed work in use.
  std::printf("list step / copy: %.4f (sink %zu)\n", best_copy / best_step, sink % 10);
  return 0;
}

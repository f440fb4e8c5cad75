// A stream with worker threads against the same stream on one thread: the
// chunks, codes, list pseudonyms, counts and read marks must be the same
// for every number of workers; failures reach the consumer at the chunk
// where they happened; read-ahead stays bounded. The suites are named
// Stream* so that the thread-sanitizer build can pick them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "deid/deidentifier.h"
#include "engine/core.h"
#include "engine/detectors.h"
#include "engine/fake_deid.h"
#include "real_library.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u32string>;

// Everything a stream gives its consumer.
struct Outcome {
  std::vector<std::u32string> chunks;
  std::vector<std::uint64_t> marks;  // after each chunk, then at the end
  RunStats stats;
  bool operator==(const Outcome&) const = default;
};

// `lines` through one stream; the mark is the number of lines pulled.
Outcome run(const Anonymizer& anon, const Lines& lines, unsigned threads, std::size_t max_chars) {
  Outcome o;
  std::size_t pulled = 0;
  StreamOptions options;
  options.max_chars = max_chars;
  options.threads = threads;
  options.mark = [&pulled] { return static_cast<std::uint64_t>(pulled); };
  auto stream = anon.anonymize_stream(
      [&]() -> std::optional<std::u32string> {
        if (pulled == lines.size()) return std::nullopt;
        return lines[pulled++];
      },
      o.stats, std::move(options));
  while (auto chunk = stream.next()) {
    o.chunks.push_back(std::move(*chunk));
    o.marks.push_back(stream.mark());
  }
  o.marks.push_back(stream.mark());
  return o;
}

// Lines of notes from a fixed seed: names the library knows, listed names
// and streets, whitelisted words, dates without a year and "MG" postcodes,
// each drawn often enough that codes and pseudonyms are reused across
// chunks and new ones appear late.
Lines generated_notes(std::size_t count, std::uint32_t seed) {
  static const std::vector<std::u32string> pieces = {
      U"Kees",        U"Jansen",        U"Zwolle",        U"Naam7",       U"Naam12",
      U"Naam31",      U"Anna Bakker",   U"Piet de Vries", U"Bakker",      U"Stationsweg 4",
      U"Kerkstraat",  U"op 9 mei",      U"12 juni",       U"8011 MG",     U"zwolle",
      U"at goed.",    U"sliep rustig,", U"belde",         U"met dochter", U"<PERSOON_001>",
      U"[PERSOON-1]", U"mevr.",         U"dhr.",          U"1000 mg",     U"Naam5 Naam6"};
  Lines lines;
  std::uint32_t x = seed;
  const auto draw = [&x](std::size_t n) {
    x = x * 1664525U + 1013904223U;
    return static_cast<std::size_t>(x >> 8) % n;
  };
  for (std::size_t i = 0; i < count; ++i) {
    std::u32string line;
    const std::size_t words = 2 + draw(9);
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) line += U' ';
      line += pieces[draw(pieces.size())];
    }
    static const std::u32string endings[] = {U"\n", U"\r\n", U"\n", U"\u2029"};
    line += endings[draw(4)];
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<testing::FakeTerm> fake_terms() {
  std::vector<testing::FakeTerm> terms = {
      {U"Kees", U"persoon"}, {U"Jansen", U"persoon"}, {U"Zwolle", U"locatie"}};
  for (int i = 0; i < 40; ++i)
    terms.push_back({U"Naam" + text::utf8_to_u32(std::to_string(i)), U"persoon"});
  return terms;
}

class StreamWorkers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("cl_stream_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    lib_.with_tokenizer();
    lib_.streets = std::make_unique<testing::FakeStreetLookup>(
        std::vector<std::vector<std::u32string>>{{U"Stationsweg"}, {U"Kerkstraat"}});
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return dir_ / name;
  }
  fs::path dir_;
  testing::FakeLibrary lib_{fake_terms()};
};

TEST_F(StreamWorkers, EveryWorkerCountGivesTheSingleThreadedOutcome) {
  const auto patients = write("patients.txt", "Anna Bakker\nPiet de Vries\nNaam5 Naam6\n");
  const auto places = write("places.txt", "Kerkstraat\n");
  const auto whitelist = write("whitelist.txt", "zwolle\nsliep\n");
  struct Config {
    const char* name;
    ListPaths lists;
    std::optional<fs::path> whitelist;
    std::size_t max_chars;
  };
  const std::vector<Config> configs = {
      {"library and own detectors only", {}, std::nullopt, 300},
      {"with a whitelist", {}, whitelist, 300},
      {"with lists", {{U"patient", patients}, {U"locatie", places}}, std::nullopt, 300},
      {"with lists and a whitelist, tiny chunks",
       {{U"patient", patients}, {U"locatie", places}},
       whitelist,
       1},
      {"with lists and a whitelist, one chunk",
       {{U"patient", patients}, {U"locatie", places}},
       whitelist,
       CHUNK_CHARS},
  };
  const Lines lines = generated_notes(1500, 7);
  for (const Config& c : configs) {
    SCOPED_TRACE(c.name);
    const Anonymizer anon(lib_, std::nullopt, std::nullopt, std::nullopt, c.lists, c.whitelist);
    const Outcome one = run(anon, lines, 1, c.max_chars);
    ASSERT_FALSE(one.chunks.empty());
    for (unsigned threads = 2; threads <= 4; ++threads) {
      SCOPED_TRACE(threads);
      const Outcome many = run(anon, lines, threads, c.max_chars);
      EXPECT_EQ(many.chunks.size(), one.chunks.size());
      EXPECT_TRUE(many.chunks == one.chunks);
      EXPECT_EQ(many.marks, one.marks);
      EXPECT_TRUE(many.stats == one.stats);
    }
  }
}

TEST_F(StreamWorkers, EmptyInputGivesNothingAndNoCounts) {
  const Anonymizer anon(lib_, std::nullopt, std::nullopt);
  for (unsigned threads = 1; threads <= 3; ++threads) {
    const Outcome o = run(anon, {}, threads, 100);
    EXPECT_TRUE(o.chunks.empty()) << threads;
    EXPECT_TRUE(o.stats.empty()) << threads;
  }
}

TEST_F(StreamWorkers, AFailureEndsTheStreamAtItsChunk) {
  // The consumer gets every chunk before the failing one, then the failure,
  // then nothing; the read mark is that of the failing chunk.
  Lines lines = generated_notes(200, 3);
  lines[120] = U"Hier faalt het.\n";
  struct Case {
    const char* name;
    bool in_reader;
  };
  for (const Case& c : {Case{"the library fails", false}, Case{"reading fails", true}}) {
    for (unsigned threads = 1; threads <= 4; ++threads) {
      SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
      testing::FakeLibrary lib(fake_terms());
      if (!c.in_reader) lib.fail_on_text = U"faalt";
      const Anonymizer anon(lib, std::nullopt, std::nullopt);
      RunStats stats;
      std::size_t pulled = 0;
      StreamOptions options;
      options.max_chars = 200;
      options.threads = threads;
      options.mark = [&pulled] { return static_cast<std::uint64_t>(pulled); };
      auto stream = anon.anonymize_stream(
          [&]() -> std::optional<std::u32string> {
            if (pulled == lines.size()) return std::nullopt;
            if (c.in_reader && lines[pulled].starts_with(U"Hier faalt")) {
              ++pulled;
              throw std::runtime_error("unreadable");
            }
            return lines[pulled++];
          },
          stats, std::move(options));
      std::u32string out;
      bool failed = false;
      try {
        while (auto chunk = stream.next()) out += *chunk;
      } catch (const std::exception&) {
        failed = true;
      }
      EXPECT_TRUE(failed);
      EXPECT_FALSE(stream.next().has_value());
      // Whole chunks of the lines before the failing one came out.
      EXPECT_EQ(out.find(U"faalt"), std::u32string::npos);
      EXPECT_FALSE(out.empty());
      EXPECT_FALSE(stats.contains(U"extra persoon"));
      EXPECT_GE(stream.mark(), 121U);
      EXPECT_LE(stream.mark(), 125U);
    }
  }
}

TEST_F(StreamWorkers, ReadAheadIsBoundedAndDroppingTheStreamStopsTheWorkers) {
  // Each pull compares how far the workers have read with how many chunks
  // the consumer has taken; one line is one chunk here.
  const Lines lines = generated_notes(400, 11);
  const Anonymizer anon(lib_, std::nullopt, std::nullopt);
  for (const unsigned threads : {2U, 4U}) {
    SCOPED_TRACE(threads);
    std::atomic<std::size_t> taken = 0;
    std::size_t pulled = 0;
    std::size_t most_ahead = 0;
    RunStats stats;
    StreamOptions options;
    options.max_chars = 1;
    options.threads = threads;
    {
      auto stream = anon.anonymize_stream(
          [&]() -> std::optional<std::u32string> {
            if (pulled == lines.size()) return std::nullopt;
            most_ahead = std::max(most_ahead, pulled - std::min(pulled, taken.load()));
            return lines[pulled++];
          },
          stats, std::move(options));
      for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(stream.next().has_value());
        ++taken;
      }
    }  // dropped half-way: must not hang
    // Three jobs per worker; the chunk just handed out gives its job back
    // before the consumer counts it.
    EXPECT_LE(most_ahead, 3 * threads + 1);
    EXPECT_LT(pulled, lines.size());
  }
}

TEST_F(StreamWorkers, TimesCountEveryChunkHandedOutAndTheWorkersSteps) {
  // The workers' times come in when they end: at the end of the input, and
  // when the stream is dropped half-way.
  const Lines lines = generated_notes(300, 5);
  const Anonymizer anon(lib_, std::nullopt, std::nullopt);
  for (const unsigned threads : {1U, 3U}) {
    for (const std::size_t pulls : {std::size_t{1000}, std::size_t{20}}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + ", pulls " + std::to_string(pulls));
      StreamTimes times;
      std::size_t handed = 0;
      {
        RunStats stats;
        StreamOptions options;
        options.max_chars = 200;
        options.threads = threads;
        options.times = &times;
        std::size_t pulled = 0;
        auto stream = anon.anonymize_stream(
            [&]() -> std::optional<std::u32string> {
              if (pulled == lines.size()) return std::nullopt;
              return lines[pulled++];
            },
            stats, std::move(options));
        while (handed < pulls && stream.next()) ++handed;
      }
      EXPECT_EQ(times.chunks, handed);
      EXPECT_GT(times.steps, 0.0);
      EXPECT_GT(times.finish, 0.0);
      if (threads == 1) {
        EXPECT_EQ(times.wait_ready, 0.0);
      }
    }
  }
}

// ---- the real library ------------------------------------------------------

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every text of the quality sets and the golden pipeline input.
std::u32string quality_corpus() {
  const fs::path src(CL_SOURCE_DIR);
  std::string all;
  for (const auto& jsonl :
       {src / "bench/quality/notes.jsonl", src / "bench/quality/handwritten/check.jsonl",
        src / "bench/quality/handwritten/tune.jsonl"}) {
    std::istringstream in(read_all(jsonl));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) all += nlohmann::json::parse(line).at("text").get<std::string>() + "\n\n";
    }
  }
  std::vector<fs::path> notes;
  for (const auto& e : fs::directory_iterator(src / "bench/quality/handwritten/notes"))
    notes.push_back(e.path());
  std::sort(notes.begin(), notes.end());
  for (const auto& p : notes) all += read_all(p);
  all += read_all(src / "tests/engine/golden/notes.txt");
  return text::utf8_to_u32(all);
}

Lines lines_of(std::u32string_view text) {
  Lines lines;
  for (const auto line : detail::split_lines_keepends(text)) lines.emplace_back(line);
  return lines;
}

class StreamRealLibrary : public testing::RealLibraryTest {};

TEST_F(StreamRealLibrary, QualitySetsAndGeneratedNotesComeOutTheSameForEveryWorkerCount) {
  // Named per process: several builds of these tests may run on one machine at once.
  const fs::path dir = fs::temp_directory_path() / ("cl_stream_real_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path patients = dir / "patients.txt";
  const fs::path whitelist = dir / "whitelist.txt";
  std::ofstream(patients) << "Kemiz\nNouae El Azzouzani\nGroot\nAnna Bakker\n";
  std::ofstream(whitelist) << "Stationsweg\nsomber\n";

  Lines generated = generated_notes(3000, 5);
  const std::u32string quality = quality_corpus();
  struct Case {
    const char* name;
    Lines lines;
    bool lists;
  };
  const std::vector<Case> cases = {
      {"quality sets", lines_of(quality), false},
      {"quality sets with lists and a whitelist", lines_of(quality), true},
      {"generated notes with lists", generated, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Anonymizer anon(*lib_, std::nullopt, std::nullopt, std::nullopt,
                          c.lists ? ListPaths{{U"patient", patients}} : ListPaths{},
                          c.lists ? std::optional(whitelist) : std::nullopt);
    const Outcome one = run(anon, c.lines, 1, 20'000);
    ASSERT_GT(one.chunks.size(), 4U);
    for (unsigned threads = 2; threads <= 4; ++threads) {
      SCOPED_TRACE(threads);
      const Outcome many = run(anon, c.lines, threads, 20'000);
      EXPECT_TRUE(many.chunks == one.chunks);
      EXPECT_EQ(many.marks, one.marks);
      EXPECT_TRUE(many.stats == one.stats);
    }
  }
  fs::remove_all(dir);
}

TEST_F(StreamRealLibrary, TheOwnDetectorsFindWhatTheyFindInTheRedactedText) {
  // The workers find "MG" postcodes and dates without a year before any
  // code has a number; the output must be what the detectors give when
  // they run on each chunk after its library findings are codes.
  const std::u32string quality = quality_corpus();
  struct Case {
    const char* name;
    deid::FilterGroupSet disabled;
  };
  const std::vector<Case> cases = {
      {"all groups", {}},
      {"without locations", deid::FilterGroupSet{deid::FilterGroup::Locations}},
      {"without dates", deid::FilterGroupSet{deid::FilterGroup::Dates}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto groups = deid::Library::active_groups(std::nullopt, c.disabled);
    DeduceRedactor codes;
    RunStats stats;
    std::vector<std::u32string> expected;
    for (const auto& chunk : detail::iter_chunks(quality, 20'000)) {
      const auto annotations = lib_->annotate(chunk, groups);
      std::u32string out = codes.redact(chunk, annotations);
      out = detail::redact_mg_postcodes(std::move(out), codes, stats, c.disabled);
      out = detail::redact_dates_without_year(std::move(out), codes, stats, c.disabled);
      for (const auto& a : annotations) stats.add(a.tag);
      expected.push_back(std::move(out));
    }
    ASSERT_GT(stats.total(), 0U);
    const Anonymizer anon(*lib_, std::nullopt, c.disabled);
    for (unsigned threads = 1; threads <= 2; ++threads) {
      SCOPED_TRACE(threads);
      const Outcome got = run(anon, lines_of(quality), threads, 20'000);
      ASSERT_EQ(got.chunks.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(text::u32_to_utf8(got.chunks[i]), text::u32_to_utf8(expected[i]))
            << "chunk " << i;
      EXPECT_TRUE(got.stats == stats);
    }
  }
}

}  // namespace
}  // namespace engine

// Throughput of the text input layer beside a plain read of the same file.
//
// Usage: io_bench [MEGABYTES=200] [ROUNDS=5]
// Writes a synthetic file of Dutch-looking care notes (UTF-8, CR LF, a few
// accented letters) into a temporary folder and times, in one run and in
// interleaved rounds (the median round counts):
//   plain read       fread in 64 KiB blocks, touching nothing
//   validation       the whole-file UTF-8 census of the reader
//   read+decode      fread in 64 KiB blocks, each decoded to UTF-32 (the
//                    least work that yields the text, without lines)
//   lines            the line stream, no progress callback
//   lines+progress   the line stream with a callback (measuring each line)
// and prints MB/s for each and its ratio to the plain read, both by wall time
// and by the process's CPU time (user + system), which is the steadier figure
// on a shared machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "io/codecs.h"
#include "io/text_io.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const WORDS[] = {
    "cliënt", "heeft",      "vandaag",    "goed",     "geslapen",   "mevrouw",   "meneer",
    "de",     "het",        "een",        "ontbijt",  "gegeten",    "medicatie", "om",
    "uur",    "ingenomen",  "rapportage", "zorg",     "afspraak",   "met",       "huisarts",
    "gebeld", "familie",    "bezoek",     "geweest",  "stemming",   "was",       "wisselend",
    "na",     "overleg",    "besloten",   "controle", "bloeddruk",  "gemeten",   "idee",
    "café",   "coöperatie", "ruïne",      "€",        "12,50",      "zuster",    "Van",
    "Dijk",   "Jansen",     "Bakker",     "Utrecht",  "Amersfoort", "dinsdag",   "3-4-2023"};

fs::path make_corpus(const fs::path& dir, std::size_t megabytes) {
  const fs::path path = dir / "notes.txt";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!out) throw std::runtime_error("cannot create the corpus file");
  std::mt19937 rng(42);
  std::uniform_int_distribution<std::size_t> word(0, std::size(WORDS) - 1);
  std::uniform_int_distribution<int> words_per_line(4, 30);
  const std::size_t target = megabytes * 1000 * 1000;
  std::size_t written = 0;
  std::string line;
  while (written < target) {
    line.clear();
    const int n = words_per_line(rng);
    for (int i = 0; i < n; ++i) {
      if (i) line += ' ';
      line += WORDS[word(rng)];
    }
    line += ".\r\n";
    std::fwrite(line.data(), 1, line.size(), out.get());
    written += line.size();
  }
  return path;
}

struct Timing {
  double wall;
  double cpu;
};

Timing time_of(const std::function<void()>& f) {
  const auto t0 = Clock::now();
  const std::clock_t c0 = std::clock();
  f();
  const std::clock_t c1 = std::clock();
  return {std::chrono::duration<double>(Clock::now() - t0).count(),
          static_cast<double>(c1 - c0) / CLOCKS_PER_SEC};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::size_t sink = 0;  // keeps the work observable

void plain_read(const fs::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::vector<char> block(1 << 16);
  std::size_t got;
  while ((got = std::fread(block.data(), 1, block.size(), f.get())) > 0) sink += got + block[0];
}

void validation(const fs::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  sink += io::detail::tally_utf8({}, f.get()).ill_formed_bytes() == 0 ? 1 : 0;
}

void read_decode(const fs::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::vector<unsigned char> block(1 << 16);
  std::vector<char32_t> chars(io::Decoder::max_output(block.size()));
  io::Decoder decoder(io::Codec::Utf8, io::OnError::Replace);
  std::size_t got;
  while ((got = std::fread(block.data(), 1, block.size(), f.get())) > 0) {
    sink += decoder.decode(block.data(), got, chars.data()) + chars[0];
  }
}

void lines(const fs::path& path, bool with_progress) {
  io::ProgressCallback cb;
  if (with_progress) cb = [](std::uint64_t done, std::uint64_t) { sink += done; };
  auto stream = io::iter_lines_smart(path, cb);
  while (auto line = stream.next()) sink += line->size();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
  const fs::path dir =
      fs::temp_directory_path() / ("cl_io_bench_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  try {
    const fs::path path = make_corpus(dir, megabytes);
    const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
    struct Stage {
      const char* name;
      std::function<void()> run;
      std::vector<double> wall{};
      std::vector<double> cpu{};
    };
    std::vector<Stage> stages = {
        {"plain read", [&] { plain_read(path); }},      {"validation", [&] { validation(path); }},
        {"read+decode", [&] { read_decode(path); }},    {"lines", [&] { lines(path, false); }},
        {"lines+progress", [&] { lines(path, true); }},
    };
    for (int r = 0; r < rounds; ++r) {
      for (auto& s : stages) {
        const Timing t = time_of(s.run);
        s.wall.push_back(t.wall);
        s.cpu.push_back(t.cpu);
      }
    }
    std::printf("file: %.1f MB, median of %d interleaved rounds\n", mb, rounds);
    std::printf("%-16s %10s %11s %10s %11s\n", "stage", "wall MB/s", "wall/plain", "cpu MB/s",
                "cpu/plain");
    const double wall0 = median(stages[0].wall);
    const double cpu0 = median(stages[0].cpu);
    for (auto& s : stages) {
      const double wall = median(s.wall);
      const double cpu = median(s.cpu);
      std::printf("%-16s %10.0f %10.2fx %10.0f %10.2fx\n", s.name, mb / wall, wall / wall0,
                  mb / cpu, cpu / cpu0);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "io_bench: %s\n", e.what());
    fs::remove_all(dir);
    return 1;
  }
  fs::remove_all(dir);
  return sink == 42 ? 2 : 0;
}

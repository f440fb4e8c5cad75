// Compile time and memory of a patient list as the pipeline builds it, at
// 1,000, 20,000 and 100,000 names: each size is built in a child process of
// its own, which reports the time of building the pipeline with the list,
// and its peak RSS beside that of the same child building the pipeline
// without a list (the library's share). Generated names from a fixed seed:
// first name, optional particle and a compound surname, with initials now
// and then.
//
// Usage: list_compile_bench [cache folder] [sizes...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "deid/deidentifier.h"
#include "engine/core.h"

namespace {

namespace fs = std::filesystem;

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void write_names(const fs::path& path, std::size_t count) {
  static const char* const first[] = {"Lotte", "Bram",  "Noor",   "Teun",   "Sanne", "Ruud",
                                      "Anna",  "Femke", "Joost",  "Zoë",    "Daan",  "Eva",
                                      "Gijs",  "Iris",  "Jeroen", "Hanneke"};
  static const char* const particle[] = {"", "", "", "van ", "de ", "van der ", "ter "};
  static const char* const a[] = {"Brak", "Verm", "Dals", "Oud",  "Mor", "Hov", "Jans", "Bakk",
                                  "Vis",  "Smit", "Mul",  "Dijk", "Bos", "Wit", "Kok",  "Zand"};
  static const char* const b[] = {"el",   "hof",     "gen", "sen", "er",    "kstra", "man", "ker",
                                  "stra", "nbergen", "ten", "aar", "voort", "eveld", "mer", "ink"};
  std::mt19937 rng(99);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < count; ++i) {
    std::string surname = std::string(a[rng() % 16]) + b[rng() % 16];
    if (i % 3 == 0) surname += std::string("-") + a[rng() % 16] + b[rng() % 16];
    const std::string given =
        i % 5 == 0 ? std::string(1, "ABCDEFGHJKLMNPRSTW"[rng() % 18]) + "." : first[rng() % 16];
    out << given << ' ' << particle[rng() % 7] << surname << '\n';
  }
}

// In a child: build the pipeline without and then with the list; prints
// the seconds, both peak RSS figures and the growth per name.
int child(const deid::Library& lib, const fs::path& list, std::size_t names) {
  { const engine::Anonymizer plain(lib, std::nullopt, std::nullopt); }
  const double rss_without = peak_rss_mb();
  const auto t0 = std::chrono::steady_clock::now();
  const engine::Anonymizer with_list(lib, std::nullopt, std::nullopt, std::nullopt,
                                     engine::ListPaths{{U"patient", list}});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double rss_with = peak_rss_mb();
  std::printf("%10.3f %12.1f %12.1f %14.0f\n", seconds, rss_without, rss_with,
              (rss_with - rss_without) * 1048576.0 / static_cast<double>(names));
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path cache = argc > 1 && *argv[1] != '\0'
                             ? fs::path(argv[1])
                             : fs::path(CL_BINARY_DIR) / "bin" / "bundled_assets" / "deduce_cache";
  std::vector<std::size_t> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {1000, 20000, 100000};
  const deid::Deidentifier lib(cache);
  const fs::path dir =
      fs::temp_directory_path() / ("list_compile_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::printf("%8s %10s %12s %12s %14s\n", "names", "build s", "RSS no list", "RSS list",
              "bytes/name");
  for (const std::size_t n : sizes) {
    const fs::path list = dir / ("patients_" + std::to_string(n) + ".txt");
    write_names(list, n);
    std::printf("%8zu ", n);
    std::fflush(stdout);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) _exit(child(lib, list, n));
    int status = 0;
    waitpid(pid, &status, 0);
  }
  fs::remove_all(dir);
  return 0;
}

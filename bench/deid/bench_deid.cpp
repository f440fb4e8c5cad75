// Throughput of the de-identification library on dense notes, beside the
// decode-and-copy baseline of the same text, and the cache load time.
//
// Usage: bench_deid CORPUS.txt [CACHE_DIR]
//   CORPUS.txt  UTF-8 text (e.g. bench/quality/gen_notes.py --dense /tmp/dense.txt --size-mb 2)
//   CACHE_DIR   default: bundled_assets/deduce_cache beside this executable
// The text is processed in chunks of about 50,000 code points cut at line
// ends, all filter groups on, on one thread. The library is timed on the
// decoded chunks (deidentify and its Document, nothing else); the baseline
// decodes the UTF-8 text and copies the chunks. Prints MB/s (UTF-8 input
// bytes per second) for both, their ratio, and the load time. Each figure is the
// best of several rounds, by wall-clock time and by the thread's processor
// time (the latter is less disturbed by other work on a shared machine).
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "deid/deidentifier.h"
#include "text/utf.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Processor time of the calling thread, in seconds.
double cpu_now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<std::u32string> chunks_of(const std::u32string& text, std::size_t size) {
  std::vector<std::u32string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = std::min(text.size(), pos + size);
    const std::size_t nl = text.find(U'\n', end);
    end = nl == std::u32string::npos ? text.size() : nl + 1;
    out.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_deid CORPUS.txt [CACHE_DIR]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string utf8 = ss.str();
  const double mb = static_cast<double>(utf8.size()) / 1e6;
  const std::filesystem::path cache =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::canonical("/proc/self/exe").parent_path() / "bundled_assets" /
                     "deduce_cache";

  auto t0 = Clock::now();
  double c0 = cpu_now();
  const deid::Deidentifier lib(cache);
  const double load = seconds_since(t0);
  const double load_cpu = cpu_now() - c0;

  // Baseline: decode the text and copy it chunk by chunk.
  const int rounds = 5;
  double best_base = 1e9, best_lib = 1e9, cpu_base = 1e9, cpu_lib = 1e9;
  std::size_t sink = 0, found = 0;
  for (int r = 0; r < rounds; ++r) {
    t0 = Clock::now();
    c0 = cpu_now();
    const std::u32string text = text::utf8_to_u32(utf8);
    for (const auto& c : chunks_of(text, 50000)) {
      std::u32string copy = c;
      sink += copy.size();
    }
    best_base = std::min(best_base, seconds_since(t0));
    cpu_base = std::min(cpu_base, cpu_now() - c0);

    // The library alone, on the decoded chunks (as the pipeline hands them over).
    const std::vector<std::u32string> chunks = chunks_of(text::utf8_to_u32(utf8), 50000);
    t0 = Clock::now();
    c0 = cpu_now();
    found = 0;
    for (const auto& c : chunks) {
      const deid::Document d = lib.deidentify(c);
      found += d.annotations.size();
      sink += d.deidentified_text.size();
    }
    best_lib = std::min(best_lib, seconds_since(t0));
    cpu_lib = std::min(cpu_lib, cpu_now() - c0);
  }
  std::printf("corpus            %.2f MB, %zu annotations\n", mb, found);
  std::printf("cache load        %.1f ms (processor %.1f ms)\n", load * 1000, load_cpu * 1000);
  std::printf("                  wall clock     processor time\n");
  std::printf("decode+copy       %6.1f MB/s    %6.1f MB/s\n", mb / best_base, mb / cpu_base);
  std::printf("deidentify        %6.1f MB/s    %6.1f MB/s\n", mb / best_lib, mb / cpu_lib);
  std::printf("library/baseline  %6.3f         %6.3f  (speed ratio)\n", best_base / best_lib,
              cpu_base / cpu_lib);
  std::printf("vs 0.2 MB/s       %6.0fx        %6.0fx\n", (mb / best_lib) / 0.2,
              (mb / cpu_lib) / 0.2);
  return sink == 0 ? 1 : 0;
}

// Time per MB of the de-identification library on hostile text shapes
// (long chains on one line, long lines), as a ratio to normal notes.
//
// Usage: bench_hostile CORPUS.txt [SIZES_KB] [CACHE_DIR] [SHAPE]
//   CORPUS.txt  normal notes, UTF-8 (e.g. bench/quality/gen_notes.py --dense
//               /tmp/dense.txt --size-mb 4); repeated when shorter than a size
//   SIZES_KB    comma-separated sizes in KB (default 64,1024,4096)
//   CACHE_DIR   default: bundled_assets/deduce_cache beside this executable
//               ("-" for the default)
//   SHAPE       only the shapes whose name contains this (and normal notes)
// Every shape is handed to the library as one text of the given size, all
// filter groups on, on one thread, and timed by the thread's processor time
// (best of a few rounds for the small sizes). The figure that matters is the
// ratio to normal text of the same size: a scan that is linear in the text
// keeps it small and the same at every size; a quadratic one grows it with
// the size.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "deid/deidentifier.h"
#include "text/utf.h"

namespace {

double cpu_now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// `unit` repeated up to `size` characters (ASCII units: bytes = characters).
std::u32string repeat(std::u32string_view unit, std::size_t size) {
  std::u32string out;
  out.reserve(size + unit.size());
  while (out.size() < size) out += unit;
  out.resize(size);
  return out;
}

// Lines of `line_len` characters made of `unit`, up to `size` characters.
std::u32string long_lines(std::u32string_view unit, std::size_t line_len, std::size_t size) {
  std::u32string line = repeat(unit, line_len);
  line.back() = U'\n';
  return repeat(line, size);
}

struct Shape {
  const char* name;
  std::function<std::u32string(std::size_t)> make;  // text of about `size` UTF-8 bytes
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_hostile CORPUS.txt [SIZES_KB] [CACHE_DIR]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string corpus = ss.str();
  if (corpus.empty()) {
    std::fprintf(stderr, "bench_hostile: empty corpus\n");
    return 2;
  }
  std::vector<std::size_t> sizes_kb;
  {
    std::stringstream list(argc > 2 ? argv[2] : "64,1024,4096");
    std::string item;
    while (std::getline(list, item, ',')) sizes_kb.push_back(std::stoul(item));
  }
  const std::filesystem::path cache =
      argc > 3 && std::string(argv[3]) != "-"
          ? std::filesystem::path(argv[3])
          : std::filesystem::canonical("/proc/self/exe").parent_path() / "bundled_assets" /
                "deduce_cache";
  const deid::Deidentifier lib(cache);
  const deid::FilterGroupSet all = deid::FilterGroupSet().complement();

  const std::vector<Shape> shapes = {
      {"normal notes",
       [&](std::size_t size) {
         std::string utf8;
         while (utf8.size() < size) utf8 += corpus;
         // Cut at a line end so that no character is split.
         const std::size_t nl = utf8.find('\n', size);
         if (nl != std::string::npos) utf8.resize(nl + 1);
         return text::utf8_to_u32(utf8);
       }},
      {"Jan-Piet-Kees- one line", [](std::size_t n) { return repeat(U"Jan-Piet-Kees-", n); }},
      {"06- one line", [](std::size_t n) { return repeat(U"06-", n); }},
      {"06- lines of 50000", [](std::size_t n) { return long_lines(U"06-", 50000, n); }},
      {"dhr. one line", [](std::size_t n) { return repeat(U"dhr. ", n); }},
      {"mevr. J. one line", [](std::size_t n) { return repeat(U"mevr. J. ", n); }},
      {"dots", [](std::size_t n) { return repeat(U".", n); }},
      {"digits", [](std::size_t n) { return repeat(U"0123456789", n); }},
      {"digits spaced", [](std::size_t n) { return repeat(U"12 ", n); }},
      {"initials J.P.", [](std::size_t n) { return repeat(U"J.P.", n); }},
      {"initials J. spaced", [](std::size_t n) { return repeat(U"J. ", n); }},
      {"Van Der De one line", [](std::size_t n) { return repeat(U"Van Der De ", n); }},
      {"JANSEN caps one line", [](std::size_t n) { return repeat(U"JANSEN ", n); }},
      {"1-2-3 one line", [](std::size_t n) { return repeat(U"1-2-3-", n); }},
      {"a.b.c one line", [](std::size_t n) { return repeat(U"zorg.", n); }},
      {"JANSEN- one line", [](std::size_t n) { return repeat(U"JANSEN-", n); }},
      {"Bakker-de- one line", [](std::size_t n) { return repeat(U"Bakker-de-", n); }},
      {"x- one line", [](std::size_t n) { return repeat(U"x-", n); }},
      {"1.2.3. one line", [](std::size_t n) { return repeat(U"1.", n); }},
      {"12:30 one line", [](std::size_t n) { return repeat(U"12:30 ", n); }},
      {"06 12 one line", [](std::size_t n) { return repeat(U"06 12 ", n); }},
      {"a@b. one line", [](std::size_t n) { return repeat(U"a@b.", n); }},
      {"www. one line", [](std::size_t n) { return repeat(U"www.", n); }},
      {"a@zorg. one line", [](std::size_t n) { return U"a@" + repeat(U"zorg.", n - 2); }},
      {"a.a.a@ one line", [](std::size_t n) { return repeat(U"a.", n - 4) + U"a@nl"; }},
      {"http:// path one line", [](std::size_t n) { return U"http://" + repeat(U"a/", n - 7); }},
      {"van de one line", [](std::size_t n) { return repeat(U"van de ", n); }},
      {"Jan Jansen one line", [](std::size_t n) { return repeat(U"Jan Jansen ", n); }},
      {"( one line", [](std::size_t n) { return repeat(U"(", n); }},
      {"Jansen, one line", [](std::size_t n) { return repeat(U"Jansen, ", n); }},
      {"1234 AB one line", [](std::size_t n) { return repeat(U"1234 AB ", n); }},
  };

  std::printf("%-24s", "shape / size");
  for (const std::size_t kb : sizes_kb) std::printf(" %14zu KB", kb);
  std::printf("\n");
  std::vector<double> normal(sizes_kb.size(), 0);
  double worst = 0;
  const std::string only = argc > 4 ? argv[4] : "";
  for (const Shape& shape : shapes) {
    if (&shape != &shapes.front() && std::string(shape.name).find(only) == std::string::npos)
      continue;
    std::printf("%-24s", shape.name);
    for (std::size_t k = 0; k < sizes_kb.size(); ++k) {
      const std::u32string text = shape.make(sizes_kb[k] * 1024);
      const double mb = static_cast<double>(text::u32_to_utf8(text).size()) / 1e6;
      const int rounds = sizes_kb[k] <= 1024 ? 3 : 1;
      double best = 1e30;
      for (int r = 0; r < rounds; ++r) {
        const double c0 = cpu_now();
        const auto found = lib.annotate(text, all);
        best = std::min(best, cpu_now() - c0);
        if (found.size() > text.size()) return 1;  // keeps the call
      }
      const double per_mb = best / mb;
      if (normal[k] == 0) {
        normal[k] = per_mb;
        std::printf(" %8.3f s/MB   ", per_mb);
      } else {
        worst = std::max(worst, per_mb / normal[k]);
        std::printf(" %8.2fx normal", per_mb / normal[k]);
      }
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  std::printf("worst ratio to normal text: %.2fx\n", worst);
  return 0;
}

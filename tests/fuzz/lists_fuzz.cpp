// Fuzz target of the list and whitelist readers: the input is the bytes of
// one list file. Checks that reading fails only after a byte-order mark and
// then with a Dutch message of ASCII and line number only; that every
// cleaned line is non-empty, clean and a fixed point of cleaning; that term
// keys are stable; and that hiding whitelist terms in the list's own lines
// and putting them back gives the lines again, the tokens private-use.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/extra_lists.h"
#include "engine/list_terms.h"
#include "io/errors.h"
#include "io/sniff.h"
#include "text/lines.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "lists_fuzz: %s\n", what);
  std::abort();
}

bool is_line_boundary(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || (c >= 0x1C && c <= 0x1E) ||
         c == 0x85 || c == 0x2028 || c == 0x2029;
}

void check_lines(const std::filesystem::path& path, std::string_view bytes) {
  std::vector<std::u32string> lines;
  try {
    lines = engine::read_lines_smart(path);
  } catch (const io::FileDecodeError& e) {
    check(io::sniff_bom(bytes).has_value(), "decode error without a byte-order mark");
    check(e.line() >= 1 && e.line() <= bytes.size() + 1, "line number out of range");
    for (const char c : std::string_view(e.what()))
      check(static_cast<unsigned char>(c) < 0x80, "message holds more than ASCII");
    return;
  }
  for (const auto& line : lines) {
    check(!line.empty(), "an empty cleaned line");
    for (const char32_t c : line) check(!is_line_boundary(c), "a line boundary inside a line");
    check(engine::clean_list_line(line) == line, "cleaning a clean line changes it");
    const std::u32string key = engine::term_key(line);
    check(engine::term_key(key) == key, "term key of a term key differs");
  }

  const auto whitelist = engine::build_whitelist_pattern(path, nullptr);
  check((whitelist != nullptr) == !lines.empty(), "whitelist pattern and lines disagree");
  if (!whitelist) return;
  for (std::size_t i = 0; i < lines.size() && i < 32; ++i) {
    const auto [hidden, map] = engine::protect_whitelist_terms(lines[i], whitelist.get());
    for (const auto& [token, original] : map) {
      for (const char32_t c : token) check(c >= 0xE000 && c <= 0xE0FF, "token not private-use");
      check(!original.empty(), "a token that hides nothing");
    }
    check(engine::restore_whitelist_terms(hidden, map) == lines[i],
          "hiding and restoring changes a line");
  }
  // The location pattern of the same lines finds matches within the text.
  if (const auto locations = engine::build_namen_pattern_from_lines(lines)) {
    for (std::size_t i = 0; i < lines.size() && i < 32; ++i) {
      if (const auto m = locations->search(lines[i])) {
        check(m->start <= m->end && m->end <= lines[i].size(), "match out of range");
      }
    }
  }
}

const std::filesystem::path& scratch_path() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("cl_lists_fuzz_" + std::to_string(getpid()) + ".txt");
  return path;
}

void remove_scratch_file() {
  std::error_code ec;
  std::filesystem::remove(scratch_path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& path = [] {
    std::atexit(&remove_scratch_file);
    return scratch_path();
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr, "cannot create the scratch file");
  check(std::fwrite(data, 1, size, f) == size, "cannot write the scratch file");
  std::fclose(f);
  check_lines(path, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

// deid-annotate: prints what the built-in de-identification library finds.
//
// Reads JSON Lines from standard input, one object {"id": ..., "text": "..."}
// per line, and writes one line {"id": <same>, "annotations": [{"start": s,
// "end": e, "tag": "...", "text": "..."}]} per input line, offsets in code
// points. Options:
//   --disable GROUP[,GROUP...]  switch filter groups off (an unknown key is an
//                               error that lists the valid ones)
//   --cache DIR                 the cache folder (default: the bundled cache
//                               beside this executable)
// A bad input line gives an error on standard error naming its line number
// (never its text) and the tool goes on; exit status 1 if any line failed,
// 2 when the options or the cache are wrong.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "deid/deidentifier.h"
#include "text/utf.h"

namespace {

std::filesystem::path executable_dir(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path cache = executable_dir(argv[0]) / "bundled_assets" / "deduce_cache";
  deid::FilterGroupSet disabled;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--disable" || arg == "--cache") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--cache") {
        cache = value;
      } else {
        try {
          deid::parse_filter_groups(value, disabled);
        } catch (const deid::UnknownFilterGroup& e) {
          std::fprintf(stderr, "deid-annotate: %s\n", e.what());
          return 2;
        }
      }
    } else {
      std::fprintf(stderr, "usage: deid-annotate [--disable GROUP[,GROUP...]] [--cache DIR]\n");
      return 2;
    }
  }
  std::unique_ptr<deid::Deidentifier> lib;
  try {
    lib = std::make_unique<deid::Deidentifier>(cache);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "deid-annotate: %s\n", e.what());
    return 2;
  }
  std::ios::sync_with_stdio(false);
  bool failed = false;
  std::string line;
  std::size_t number = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      const nlohmann::json in = nlohmann::json::parse(line);
      if (!in.is_object() || !in.contains("text") || !in["text"].is_string()) {
        throw std::runtime_error("expected an object with a string \"text\"");
      }
      const std::string& utf8 = in["text"].get_ref<const std::string&>();
      if (!text::is_valid_utf8(utf8)) throw std::runtime_error("text is not valid UTF-8");
      const std::vector<deid::Annotation> annotations =
          lib->annotate(text::utf8_to_u32(utf8), disabled.complement());
      nlohmann::json out;
      out["id"] = in.contains("id") ? in["id"] : nlohmann::json();
      out["annotations"] = nlohmann::json::array();
      for (const auto& a : annotations) {
        out["annotations"].push_back({{"start", a.start_char},
                                      {"end", a.end_char},
                                      {"tag", text::u32_to_utf8(a.tag)},
                                      {"text", text::u32_to_utf8(a.text)}});
      }
      std::cout << out.dump() << '\n';
    } catch (const nlohmann::json::exception& e) {
      failed = true;
      std::cerr << "deid-annotate: line " << number << ": invalid JSON (" << e.id << ")\n";
    } catch (const std::exception& e) {
      failed = true;
      std::cerr << "deid-annotate: line " << number << ": " << e.what() << '\n';
    }
  }
  std::cout.flush();
  return failed ? 1 : 0;
}

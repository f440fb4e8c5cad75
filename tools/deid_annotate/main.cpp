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
// A bad input line (not JSON, no string "text", invalid UTF-8, or nested
// deeper than MAX_DEPTH) gives an error on standard error naming its line
// number (never its text) and the tool goes on; exit status 1 if any line
// failed, 2 when the options or the cache are wrong.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Deeper nesting is refused before parsing: the parsed value is copied and
// written by recursion, and a line of 200,000 brackets would overflow the
// stack and end the whole batch.
constexpr std::size_t MAX_DEPTH = 64;

// Nesting of arrays and objects in `line` (outside strings) goes beyond `limit`.
bool nested_deeper_than(std::string_view line, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// `text` as the body of a JSON string, escaped as the JSON library writes
// it (UTF-8 kept, control characters as \u00xx but the short forms).
void append_json_string(std::string& out, std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // start of the run not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += HEX[c >> 4];
        out += HEX[c & 0xF];
    }
  }
  out.append(text, plain, text.size() - plain);
  out += '"';
}

// One output line: {"annotations":[...],"id":...}, keys in the order the
// JSON library sorts them.
void append_result(std::string& out, const std::vector<deid::Annotation>& annotations,
                   const std::string& id_json) {
  out += "{\"annotations\":[";
  std::string scratch;
  for (std::size_t k = 0; k < annotations.size(); ++k) {
    const deid::Annotation& a = annotations[k];
    if (k > 0) out += ',';
    out += "{\"end\":";
    out += std::to_string(a.end_char);
    out += ",\"start\":";
    out += std::to_string(a.start_char);
    out += ",\"tag\":";
    scratch.clear();
    text::append_utf8(scratch, a.tag);
    append_json_string(out, scratch);
    out += ",\"text\":";
    scratch.clear();
    text::append_utf8(scratch, a.text);
    append_json_string(out, scratch);
    out += '}';
  }
  out += "],\"id\":";
  out += id_json;
  out += "}\n";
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
  std::string out;  // one result line, reused
  std::size_t number = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      if (nested_deeper_than(line, MAX_DEPTH)) {
        throw std::runtime_error("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
      }
      const nlohmann::json in = nlohmann::json::parse(line);
      if (!in.is_object() || !in.contains("text") || !in["text"].is_string()) {
        throw std::runtime_error("expected an object with a string \"text\"");
      }
      const std::string& utf8 = in["text"].get_ref<const std::string&>();
      if (!text::is_valid_utf8(utf8)) throw std::runtime_error("text is not valid UTF-8");
      const std::vector<deid::Annotation> annotations =
          lib->annotate(text::utf8_to_u32(utf8), disabled.complement());
      const auto id = in.find("id");
      out.clear();
      append_result(out, annotations, id == in.end() ? std::string("null") : id->dump());
      std::cout << out;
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

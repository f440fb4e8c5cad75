// Fuzz target for the pipeline's redaction (engine::Anonymizer on the
// library of the build's lookup cache). Random text, with '[' and ']' turned
// into '(' and ')' so that every bracket in the output is the pipeline's own,
// goes through one stream; the options of the input (fuzz_input.h) choose
// the filter groups switched off, small chunks (option 1) and a pipeline with
// person and location lists and a whitelist (option 2).
//
// Checks on every run:
// - each '[' opens a code "[" TAG "-" n "]" of a known tag with n >= 1 and
//   no leading zero, and each ']' closes one;
// - the private-use characters of a chunk's output are a subsequence of
//   those of the chunk (protection tokens never leak);
// - per tag, the numbers in the output are exactly 1..max, and the counts
//   of the run equal the number of codes per tag;
// - one output per chunk of whole lines, then nothing.
// Without lists, the chunk the library sees is the chunk itself, so the
// library is run on it too: every annotation becomes a code of its tag at
// its place, the same (tag, text) always gets the same code and different
// texts different codes, and nothing else changes, apart from the codes of
// the pipeline's own postcode and date detectors (LOCATIE, DATUM), which
// only ever replace plain text. With the whitelist, every whitelisted term
// comes out as written.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core.h"
#include "engine/term_matcher.h"
#include "fuzz_input.h"
#include "text/unicode.h"

namespace {

using fuzzing::check;

struct Code {
  std::u32string tag;  // upper case, as written
  std::size_t number = 0;
  std::size_t start = 0;  // position of '[' in the output
  std::size_t end = 0;    // one past ']'
};

const std::set<std::u32string>& upper_tags() {
  static const std::set<std::u32string> tags = [] {
    std::set<std::u32string> out;
    for (const fuzzing::Group& g : fuzzing::GROUPS) {
      for (std::u32string_view t : g.tags) {
        if (!t.empty()) out.insert(text::to_upper(t));
      }
    }
    return out;
  }();
  return tags;
}

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Every code of `out`, in order; aborts on a malformed one.
std::vector<Code> parse_codes(std::u32string_view out) {
  std::vector<Code> codes;
  for (std::size_t i = 0; i < out.size(); ++i) {
    check(out[i] != U']', "']' outside a code");
    if (out[i] != U'[') continue;
    const std::size_t dash = out.find(U'-', i);
    check(dash != std::u32string_view::npos, "code without '-'");
    Code code;
    code.tag = std::u32string(out.substr(i + 1, dash - i - 1));
    check(upper_tags().contains(code.tag), "code with an unknown tag");
    std::size_t j = dash + 1;
    check(j < out.size() && is_ascii_digit(out[j]) && out[j] != U'0',
          "code number missing or with a leading zero");
    for (; j < out.size() && is_ascii_digit(out[j]); ++j) {
      check(code.number < 1'000'000'000, "code number too large");
      code.number = code.number * 10 + static_cast<std::size_t>(out[j] - U'0');
    }
    check(j < out.size() && out[j] == U']', "code without ']'");
    code.start = i;
    code.end = j + 1;
    codes.push_back(std::move(code));
    i = j;
  }
  return codes;
}

// `text` without the spans [start, end) of `spans` (in order, disjoint).
template <typename Spans, typename Start, typename End>
std::u32string without(std::u32string_view text, const Spans& spans, Start start, End end) {
  std::u32string out;
  std::size_t pos = 0;
  for (const auto& s : spans) {
    out += text.substr(pos, start(s) - pos);
    pos = end(s);
  }
  out += text.substr(pos);
  return out;
}

bool is_subsequence(std::u32string_view part, std::u32string_view whole) {
  std::size_t i = 0;
  for (char32_t c : whole) {
    if (i < part.size() && part[i] == c) ++i;
  }
  return i == part.size();
}

std::u32string private_use_of(std::u32string_view s) {
  std::u32string out;
  for (char32_t c : s) {
    if (fuzzing::is_private_use(c)) out.push_back(c);
  }
  return out;
}

// Non-overlapping occurrences of `needle` in `hay`, leftmost first.
std::size_t occurrences(std::u32string_view hay, std::u32string_view needle) {
  std::size_t n = 0;
  for (std::size_t pos = hay.find(needle); pos != std::u32string_view::npos;
       pos = hay.find(needle, pos + needle.size())) {
    ++n;
  }
  return n;
}

// What one stream has handed out so far.
struct StreamCodes {
  std::map<std::u32string, std::set<std::size_t>> numbers;  // upper tag -> numbers seen
  std::map<std::u32string, std::size_t> count;              // upper tag -> codes seen
  // Codes of library annotations: (upper tag, text) -> number and back.
  std::map<std::pair<std::u32string, std::u32string>, std::size_t> by_text;
  std::map<std::pair<std::u32string, std::size_t>, std::u32string> by_number;

  void saw(const std::vector<Code>& codes) {
    for (const Code& c : codes) {
      numbers[c.tag].insert(c.number);
      ++count[c.tag];
    }
  }
  void pair(const std::u32string& tag, std::size_t number, const std::u32string& text) {
    const auto [it, added] = by_text.try_emplace({tag, text}, number);
    check(it->second == number, "the same finding got two codes");
    const auto [back, added_back] = by_number.try_emplace({tag, number}, text);
    check(back->second == text, "two findings share one code");
  }
};

// The library's annotations of `chunk` against the pipeline's output.
void check_against_library(std::u32string_view chunk, std::u32string_view out,
                           const std::vector<Code>& codes, deid::FilterGroupSet disabled,
                           StreamCodes& seen) {
  const deid::Document doc = fuzzing::library().deidentify(chunk, std::nullopt, disabled);
  std::set<std::u32string> own_tags;  // tags the own detectors may add here
  if (!disabled.contains(deid::FilterGroup::Locations)) own_tags.insert(U"LOCATIE");
  if (!disabled.contains(deid::FilterGroup::Dates)) own_tags.insert(U"DATUM");

  std::vector<const deid::Annotation*> annotations;
  std::vector<const Code*> library_codes;
  std::size_t own_annotations = 0;
  std::size_t own_codes = 0;
  for (const auto& a : doc.annotations) {
    if (own_tags.contains(text::to_upper(a.tag))) {
      ++own_annotations;
    } else {
      annotations.push_back(&a);
    }
  }
  for (const Code& c : codes) {
    if (own_tags.contains(c.tag)) {
      ++own_codes;
    } else {
      library_codes.push_back(&c);
    }
  }
  check(library_codes.size() == annotations.size(), "codes and annotations differ in number");
  check(own_codes >= own_annotations, "fewer own-tag codes than annotations");
  for (std::size_t k = 0; k < annotations.size(); ++k) {
    check(library_codes[k]->tag == text::to_upper(annotations[k]->tag), "code of another tag");
    seen.pair(library_codes[k]->tag, library_codes[k]->number, annotations[k]->text);
  }

  if (own_tags.empty()) {
    // Nothing else may change: the text between the codes is the text
    // between the annotations, piece by piece.
    std::size_t in_pos = 0;
    std::size_t out_pos = 0;
    for (std::size_t k = 0; k < annotations.size(); ++k) {
      check(chunk.substr(in_pos, annotations[k]->start_char - in_pos) ==
                out.substr(out_pos, library_codes[k]->start - out_pos),
            "text between codes changed");
      in_pos = annotations[k]->end_char;
      out_pos = library_codes[k]->end;
    }
    check(chunk.substr(in_pos) == out.substr(out_pos), "text after the last code changed");
  } else {
    // The own detectors only turn plain text into codes.
    const std::u32string plain_in = without(
        chunk, doc.annotations, [](const auto& a) { return a.start_char; },
        [](const auto& a) { return a.end_char; });
    const std::u32string plain_out = without(
        out, codes, [](const Code& c) { return c.start; }, [](const Code& c) { return c.end; });
    check(is_subsequence(plain_out, plain_in), "text outside codes that was not in the input");
  }
}

// The synthetic lists and whitelist of the option-2 pipeline.
const engine::Anonymizer& listed_pipeline() {
  static const engine::Anonymizer* anon = [] {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("cl_pipeline_fuzz_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const char* content) {
      std::ofstream(dir / name, std::ios::binary) << content;
      return dir / name;
    };
    const engine::ListPaths lists = {
        {U"patient", write("patients.txt", "Fenna Kloosterboer\nTies van Oordt\nJoke\n")},
        {U"medewerker", write("staff.txt", "Ruud Hagendijk\nS. Verwoerd-Lammers\n")},
        {U"locatie", write("places.txt", "De Klaverweide\nZonnehof\n")},
    };
    const fs::path whitelist = write("whitelist.txt", "Parkinson\nzwolle\n9 mei\nDe Linde\nmark\n");
    auto* made = new engine::Anonymizer(fuzzing::library(), std::nullopt, std::nullopt,
                                        std::nullopt, lists, whitelist);
    std::error_code ignored;
    fs::remove_all(dir, ignored);  // read once, at construction
    return made;
  }();
  return *anon;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input in = fuzzing::read_input(data, size);
  for (char32_t& c : in.text) {
    if (c == U'[') c = U'(';
    if (c == U']') c = U')';
  }
  const bool small_chunks = (in.options & 1U) != 0;
  const bool with_lists = (in.options & 2U) != 0;
  const std::size_t max_chars = small_chunks ? 1 + in.text.size() / 4 : engine::CHUNK_CHARS;

  std::optional<engine::Anonymizer> plain;
  if (!with_lists) plain.emplace(fuzzing::library(), std::nullopt, in.disabled);
  const engine::Anonymizer& anon = with_lists ? listed_pipeline() : *plain;

  const std::vector<std::u32string> chunks = engine::detail::iter_chunks(in.text, max_chars);
  const auto lines = engine::detail::split_lines_keepends(in.text);
  std::size_t next_line = 0;
  engine::RunStats stats;
  auto stream = anon.anonymize_stream(
      [&]() -> std::optional<std::u32string> {
        if (next_line == lines.size()) return std::nullopt;
        return std::u32string(lines[next_line++]);
      },
      stats, max_chars);

  StreamCodes seen;
  for (const std::u32string& chunk : chunks) {
    const std::optional<std::u32string> out = stream.next();
    check(out.has_value(), "a chunk without output");
    const std::vector<Code> codes = parse_codes(*out);
    seen.saw(codes);
    check(is_subsequence(private_use_of(*out), private_use_of(chunk)),
          "private-use characters in the output that the input does not hold");
    if (!with_lists) {
      check_against_library(chunk, *out, codes, in.disabled, seen);
    } else if (const engine::TermMatcher* whitelist = anon.whitelist_pattern()) {
      std::map<std::u32string, std::size_t> terms;
      engine::for_each_match(*whitelist, chunk, [&](const text::Match& m) {
        ++terms[std::u32string(chunk.substr(m.start, m.end - m.start))];
        return true;
      });
      for (const auto& [term, n] : terms) {
        check(occurrences(*out, term) >= n, "a whitelisted term did not come out as written");
      }
    }
  }
  check(!stream.next().has_value(), "output after the last chunk");

  for (const auto& [tag, numbers] : seen.numbers) {
    check(*numbers.rbegin() == numbers.size(), "code numbers with a gap");
  }
  for (const std::u32string& tag : upper_tags()) {
    const auto it = seen.count.find(tag);
    const std::size_t codes = it == seen.count.end() ? 0 : it->second;
    check(stats.count(text::to_lower(tag)) == codes, "counts differ from the codes written");
  }
  return 0;
}

// build_lookup_cache: turns the lookup lists into the one cache file that a
// deid::Deidentifier loads.
//
// Usage: build_lookup_cache --out FILE --lists DIR --frog DIR --wordlist FILE
//   --lists     the project's own lists (data/lookup/*.txt)
//   --frog      the folder of frogdata's Dutch gazetteers (*.ner)
//   --wordlist  the OpenTaal word list (wdutch)
// Every list is UTF-8 text with one entry per line; "#" starts a comment in
// the project's own lists. Exit status 0 on success, 1 with a message on
// standard error when an input is missing or the output cannot be written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "deid/cache_builder.h"
#include "text/utf.h"

namespace {

struct Options {
  std::filesystem::path out, lists, frog, wordlist;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::filesystem::path value = argv[i + 1];
    if (key == "--out")
      o.out = value;
    else if (key == "--lists")
      o.lists = value;
    else if (key == "--frog")
      o.frog = value;
    else if (key == "--wordlist")
      o.wordlist = value;
    else
      throw std::runtime_error("unknown option " + key);
  }
  if (o.out.empty() || o.lists.empty() || o.frog.empty() || o.wordlist.empty()) {
    throw std::runtime_error(
        "usage: build_lookup_cache --out FILE --lists DIR --frog DIR --wordlist FILE");
  }
  return o;
}

std::vector<std::u32string> read_lines(const std::filesystem::path& file, bool comments) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<std::u32string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (comments && line[0] == '#')) continue;
    out.push_back(text::utf8_to_u32(line));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = parse(argc, argv);
    deid::CacheBuilder b;
    namespace f = deid::flag;
    const auto frog = [&](const char* name) { return read_lines(o.frog / name, false); };
    b.add_first_names(frog("voornamen.ner"));
    b.add_surnames(frog("familienamen.ner"));
    b.add_entries(frog("straten-nld.ner"), f::STREET, f::PREFIX_STREET);
    b.add_entries(frog("plaatsen-nld.ner"), f::PLACE, f::PREFIX_PLACE);
    b.add_entries(deid::strip_word_prefix(frog("gemeenten-nld.ner"), U"Gemeente "), f::PLACE,
                  f::PREFIX_PLACE);
    b.add_entries(deid::strip_word_prefix(frog("provincies-nld.ner"), U"Provincie "), f::PLACE,
                  f::PREFIX_PLACE);
    b.add_entries(frog("geonames-nl.ner"), f::PLACE_MINOR, f::PREFIX_PLACE);
    b.add_common_words(read_lines(o.wordlist, false),
                       read_lines(o.lists / "first_names_not_words.txt", true));
    const std::map<std::string, std::pair<deid::Flags, deid::Flags>> own = {
        {"titles.txt", {f::TITLE, 0}},
        {"tussenvoegsels.txt", {f::TUSSEN, 0}},
        {"stopwords.txt", {f::STOPWORD, 0}},
        {"medical_terms.txt", {f::MEDICAL, 0}},
        {"months.txt", {f::MONTH, 0}},
        {"weekdays.txt", {f::WEEKDAY, 0}},
        {"not_names.txt", {f::NOT_NAME, 0}},
        {"english_words.txt", {f::COMMON, 0}},
        {"person_words.txt", {f::PERSON_WORD, 0}},
        {"id_keywords.txt", {f::ID_KEYWORD, 0}},
        {"hospital_words.txt", {f::HOSPITAL_WORD, 0}},
        {"care_words.txt", {f::CARE_WORD, 0}},
        {"location_prepositions.txt", {f::LOC_PREP, 0}},
        {"countries.txt", {f::COUNTRY, 0}},
        {"places.txt", {f::PLACE, f::PREFIX_PLACE}},
        {"hospitals.txt", {f::HOSPITAL, f::PREFIX_INSTITUTION}},
        {"care_organisations.txt", {f::CARE_ORG, f::PREFIX_INSTITUTION}},
    };
    for (const auto& [name, bits] : own) {
      b.add_entries(read_lines(o.lists / name, true), bits.first, bits.second);
    }
    std::filesystem::create_directories(o.out.parent_path());
    const deid::LookupTable table = b.build();
    table.save(o.out);
    std::printf("build_lookup_cache: %zu entries written to %s\n", table.entry_count(),
                o.out.string().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "build_lookup_cache: %s\n", e.what());
    return 1;
  }
}

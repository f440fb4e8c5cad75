// Build time and scan speed of the list matchers on long synthetic lists:
// 20,000 Dutch person names and 5,000 locations, scanned over a synthetic
// care-note text, beside a one-big-alternation regex of 1,000 of the same
// aliases (the form the lists would otherwise take) in the same run.
//
// Usage: lists_bench [text_megabytes=4]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/alias_pattern.h"
#include "engine/list_terms.h"
#include "engine/term_trie.h"
#include "text/regex.h"
#include "text/utf.h"

namespace {

using Clock = std::chrono::steady_clock;

// Uses the monotonic steady clock, so adjustments to the system clock cannot distort a measured
// interval.
double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Includes hyphenated and accented given names, so the lists contain hyphens and non-ASCII code
// points.
const std::vector<std::u32string> FIRST = {
    U"Lotte",      U"Bram",  U"Noor",    U"Teun",  U"Sanne",  U"Ruud",  U"Anna",      U"Pieter",
    U"Femke",      U"Joost", U"Marieke", U"Sjors", U"Ilse",   U"Daan",  U"Eva",       U"Sem",
    U"Julia",      U"Lucas", U"Emma",    U"Finn",  U"Tess",   U"Milan", U"Sophie",    U"Levi",
    U"Zoë",        U"Thijs", U"Fleur",   U"Jesse", U"Roos",   U"Bas",   U"Willemijn", U"Gert-Jan",
    U"Anne-Marie", U"Koen",  U"Lieke",   U"Mees",  U"Noah",   U"Isa",   U"Luuk",      U"Floor",
    U"Stijn",      U"Nina",  U"Wouter",  U"Iris",  U"Jeroen", U"Merel", U"Hanneke",   U"Rik",
    U"Gijs",       U"Esmée"};
// Three of the ten entries are empty, so about 30% of names get no particle; every non-empty
// particle ends in a space and is concatenated straight onto the surname.
const std::vector<std::u32string> TUSSEN = {
    U"", U"", U"", U"van ", U"de ", U"van der ", U"van den ", U"ter ", U"in 't ", U"van de "};
// Surnames and some locations join one entry of this table with one entry of the next, giving at
// most 30 × 30 = 900 stems.
const std::vector<std::u32string> SURNAME_PARTS_A = {
    U"Brak", U"Verm", U"Dals", U"Oud",   U"Mor",   U"Hov", U"Jans", U"Bakk", U"Vis", U"Smit",
    U"Mul",  U"Dijk", U"Bos",  U"Hend",  U"Wit",   U"Kok", U"Ber",  U"Dek",  U"Lee", U"Bru",
    U"Haa",  U"Stee", U"Kui",  U"Schou", U"Molen", U"Vel", U"Ho",   U"Zand", U"Gro", U"Kre"};
const std::vector<std::u32string> SURNAME_PARTS_B = {
    U"el",   U"eij",     U"em",   U"hof",  U"gen", U"en", U"sen",    U"er",    U"ser",   U"h",
    U"der",  U"kstra",   U"ch",   U"riks", U"te",  U"s",  U"man",    U"ker",   U"uw",    U"ijn",
    U"stra", U"nbergen", U"pers", U"ten",  U"aar", U"de", U"ogland", U"voort", U"eveld", U"mer"};
const std::vector<std::u32string> STREET_STEMS = {
    U"Dorps",  U"Kerk",   U"Molen",   U"School", U"Stations", U"Hoofd",   U"Lange",  U"Korte",
    U"Nieuwe", U"Oude",   U"Beuken",  U"Eiken",  U"Linden",   U"Wilgen",  U"Berken", U"Rozen",
    U"Tulpen", U"Zuider", U"Noorder", U"Ooster", U"Wester",   U"Prinsen", U"Heeren", U"Keizers",
    U"Markt",  U"Haven",  U"Sluis",   U"Brug",   U"Veld",     U"Bos"};
const std::vector<std::u32string> STREET_SUFFIX = {
    U"straat", U"weg", U"laan",  U"singel", U"plein", U"kade", U"gracht", U"dijk",
    U"pad",    U"hof", U"dreef", U"steeg",  U"park",  U"wal",  U"markt"};
// Tokens carry their own punctuation and include times and measurements, so the scanned text has
// digits and punctuation next to word boundaries.
const std::vector<std::u32string> FILLER = {U"cliënt",    U"heeft",
                                            U"vandaag",   U"goed",
                                            U"gegeten",   U"en",
                                            U"gedronken", U"De",
                                            U"medicatie", U"is",
                                            U"om",        U"10.30",
                                            U"uur",       U"gegeven.",
                                            U"Mevrouw",   U"was",
                                            U"onrustig",  U"tijdens",
                                            U"de",        U"nacht,",
                                            U"sliep",     U"slecht.",
                                            U"Familie",   U"belde",
                                            U"over",      U"het",
                                            U"bezoek",    U"van",
                                            U"morgen.",   U"Wondverzorging",
                                            U"volgens",   U"plan;",
                                            U"geen",      U"bijzonderheden.",
                                            U"Zie",       U"rapportage",
                                            U"(dossier)", U"met",
                                            U"arts",      U"besproken:",
                                            U"bloeddruk", U"135/85",
                                            U"mmHg,",     U"pols",
                                            U"72.",       U"Dhr.",
                                            U"liep",      U"naar",
                                            U"buiten",    U"op",
                                            U"straat",    U"weer",
                                            U"terug."};

// Draws until `n` distinct names exist, so `n` must stay below the number of reachable names or
// the loop never ends; without a second surname that is at most 50 first names × 8 distinct
// particles × 900 stems = 360,000.
std::vector<std::u32string> person_names(std::size_t n, std::mt19937& rng) {
  std::set<std::u32string> seen;
  std::vector<std::u32string> out;
  auto pick = [&](const std::vector<std::u32string>& v) { return v[rng() % v.size()]; };
  while (out.size() < n) {
    std::u32string name =
        pick(FIRST) + U" " + pick(TUSSEN) + pick(SURNAME_PARTS_A) + pick(SURNAME_PARTS_B);
    // About one name in five gets a hyphenated second surname.
    if (rng() % 5 == 0) name += U"-" + pick(SURNAME_PARTS_A) + pick(SURNAME_PARTS_B);
    // insert(...).second is true only for a new string, so `out` keeps first-draw order and holds
    // no duplicates.
    if (seen.insert(name).second) out.push_back(std::move(name));
  }
  return out;
}

std::vector<std::u32string> locations(std::size_t n, std::mt19937& rng) {
  std::set<std::u32string> seen;
  std::vector<std::u32string> out;
  auto pick = [&](const std::vector<std::u32string>& v) { return v[rng() % v.size()]; };
  while (out.size() < n) {
    std::u32string loc;
    // Each of the four location shapes is chosen with equal chance.
    switch (rng() % 4) {
      case 0:
        loc = pick(STREET_STEMS) + pick(STREET_SUFFIX);
        break;
      case 1:
        loc = pick(SURNAME_PARTS_A) + pick(SURNAME_PARTS_B) + pick(STREET_SUFFIX);
        break;
      case 2:
        loc = U"de " + pick(SURNAME_PARTS_A) + pick(SURNAME_PARTS_B);
        break;
      default:
        // Joins two stems into a two-word street, e.g. "Dorps" + "en" + " " + "Kerk" + "weg" gives
        // "Dorpsen Kerkweg".
        loc = pick(STREET_STEMS) + pick(SURNAME_PARTS_B) + U" " + pick(STREET_STEMS) + U"weg";
    }
    if (seen.insert(loc).second) out.push_back(std::move(loc));
  }
  return out;
}

// Appends whole tokens until the text reaches `code_points`, so it ends slightly longer; the extra
// 200 reserved code points cover that last token.
std::u32string care_notes(std::size_t code_points, const std::vector<std::u32string>& names,
                          const std::vector<std::u32string>& locs, std::mt19937& rng) {
  std::u32string t;
  t.reserve(code_points + 200);
  // Returns a reference into the table, so picking does not copy the string.
  auto pick = [&](const std::vector<std::u32string>& v) -> const std::u32string& {
    return v[rng() % v.size()];
  };
  while (t.size() < code_points) {
    // Of every 100 tokens, about 3 are full names, 2 are name fragments, 1 is a location with a
    // house number and 94 are filler words.
    const unsigned r = rng() % 100;
    if (r < 3)
      t += pick(names);
    else if (r < 5)
      t += pick(names).substr(0, pick(names).find(U' '));
    else if (r < 6)
      t += pick(locs) + U" " + std::u32string(1, U'1' + rng() % 9) + U"a";
    else
      t += pick(FILLER);
    // About one separator in twelve is a line break.
    t += (rng() % 12 == 0) ? U"\n" : U" ";
  }
  return t;
}

struct Scan {
  double mb_per_s;
  std::size_t hits;
};

// Counts each match passed to the callback; the rate divides the UTF-8 megabytes passed in, not
// the code-point count, so all stages are compared per encoded byte.
Scan scan(const engine::TermMatcher& m, std::u32string_view t, double megabytes) {
  std::size_t hits = 0;
  const auto t0 = Clock::now();
  engine::for_each_match(m, t, [&](const text::Match&) {
    ++hits;
    return true;
  });
  return {megabytes / seconds_since(t0), hits};
}

}  // namespace

int main(int argc, char** argv) {
  // atof returns 0 for non-numeric input, which makes the text empty.
  const double want_mb = argc > 1 ? std::atof(argv[1]) : 4.0;
  // The names, the locations and then the notes all draw from this one fixed-seed generator, so
  // changing the order of these calls changes every list and text.
  std::mt19937 rng(12345);
  const auto names = person_names(20'000, rng);
  const auto locs = locations(5'000, rng);

  auto t0 = Clock::now();
  const auto persons = engine::build_name_alias_pattern_from_names(names);
  const double build_persons = seconds_since(t0);
  t0 = Clock::now();
  const auto places = engine::build_namen_pattern_from_lines(locs);
  const double build_places = seconds_since(t0);
  // A dynamic_cast to a reference throws std::bad_cast if the person pattern is not a TermTrie.
  const auto& trie = dynamic_cast<const engine::TermTrie&>(*persons->pattern);

  const std::u32string notes =
      care_notes(static_cast<std::size_t>(want_mb * 1'000'000 / 1.02), names, locs, rng);
  // Measures the actual UTF-8 size, in which each accented letter such as "ë" counts as two bytes.
  const double mb = static_cast<double>(text::u32_to_utf8(notes).size()) / 1e6;

  // Baseline: the alternation of the 1,000 longest aliases, and the trie of
  // the very same 1,000, over the same text.
  std::vector<engine::FlexibleTerm> first_thousand;
  // Stops early if the trie holds fewer than 1,000 terms; the regex and the small trie below get
  // this same list, so their hit counts must agree.
  for (std::size_t i = 0; i < 1000 && i < trie.term_count(); ++i)
    first_thousand.push_back({trie.term(i).text, false});
  t0 = Clock::now();
  const engine::RegexMatcher alternation(text::Regex(
      engine::flexible_alternation_regex(first_thousand, false), text::Regex::Case::Insensitive));
  const double build_regex = seconds_since(t0);
  // Not timed; only its scan speed is reported.
  const auto small_trie = engine::build_flexible_matcher(first_thousand);

  // Machine baseline: one plain pass that counts word starts.
  t0 = Clock::now();
  std::size_t word_starts = 0;
  bool prev = false;
  for (char32_t c : notes) {
    const bool w = engine::is_regex_word(c);
    // Counts each run of word characters once, at the transition from a non-word character.
    word_starts += (w && !prev) ? 1 : 0;
    prev = w;
  }
  const double plain_mb_s = mb / seconds_since(t0);
  const Scan s_regex = scan(alternation, notes, mb);
  const Scan s_small = scan(*small_trie, notes, mb);
  const Scan s_persons = scan(*persons->pattern, notes, mb);
  const Scan s_places = scan(*places, notes, mb);

  std::printf("lists: %zu person names -> %zu aliases (%zu trie nodes); %zu locations\n",
              names.size(), trie.term_count(), trie.node_count(), locs.size());
  std::printf("text: %.2f MB UTF-8 (%zu code points)\n\n", mb, notes.size());
  std::printf("%-42s %10s %10s %8s\n", "stage", "build s", "MB/s", "hits");
  std::printf("%-42s %10s %10.1f %8zu\n", "baseline: plain pass counting word starts", "",
              plain_mb_s, word_starts);
  std::printf("%-42s %10.3f %10.1f %8zu\n", "baseline: PCRE2 alternation, 1,000 aliases",
              build_regex, s_regex.mb_per_s, s_regex.hits);
  std::printf("%-42s %10s %10.1f %8zu\n", "trie, the same 1,000 aliases", "", s_small.mb_per_s,
              s_small.hits);
  std::printf("%-42s %10.3f %10.1f %8zu\n", "trie, persons (all aliases)", build_persons,
              s_persons.mb_per_s, s_persons.hits);
  std::printf("%-42s %10.3f %10.1f %8zu\n", "trie, locations with house numbers", build_places,
              s_places.mb_per_s, s_places.hits);
  // Scanning both lists in turn adds their times per megabyte; at 40 and 60 MB/s this gives 1 /
  // (1/40 + 1/60) = 24 MB/s.
  const double both = 1.0 / (1.0 / s_persons.mb_per_s + 1.0 / s_places.mb_per_s);
  std::printf("\nboth lists in sequence: %.1f MB/s; build %.2f s (target < 5 s, >= 20 MB/s)\n",
              both, build_persons + build_places);
  std::printf("ratio persons trie / 1,000-term alternation: %.1fx\n",
              s_persons.mb_per_s / s_regex.mb_per_s);
  // A nonzero exit code makes the run fail when the two matchers of the same aliases report
  // different hit counts.
  if (s_small.hits != s_regex.hits) {
    std::printf("MISMATCH: trie and alternation disagree on the same 1,000 aliases\n");
    return 1;
  }
  return 0;
}

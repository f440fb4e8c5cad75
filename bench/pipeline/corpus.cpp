/*
 * Builds the benchmark corpus line by line from small fixed word tables, drawing every choice from
 * an mt19937 seeded with `seed`, so the same size and seed always give the same text. Each line is
 * one note: a dated conversation naming a patient and a daughter, a filler sentence, a follow-up
 * appointment with a place and an "MG" postcode, a mobile number and an e-mail address, sometimes
 * a BSN, and a closing filler sentence.
 */
#include "corpus.h"

#include <array>
#include <random>
#include <string_view>

namespace bench {
namespace {

constexpr std::array<std::string_view, 12> FIRST = {"Sanne", "Jan",     "Fatima", "Pieter",
                                                    "Anouk", "Mohamed", "Els",    "Daan",
                                                    "Inge",  "Kees",    "Noor",   "Bram"};
constexpr std::array<std::string_view, 12> LAST = {"Jansen", "de Vries", "Bakker",  "Visser",
                                                   "Smit",   "Meijer",   "de Boer", "Mulder",
                                                   "Bos",    "Vos",      "Peters",  "Hendriks"};
constexpr std::array<std::string_view, 8> PLACE = {"Zwolle",   "Utrecht",  "Amsterdam", "Groningen",
                                                   "Deventer", "Enschede", "Haarlem",   "Leiden"};
constexpr std::array<std::string_view, 12> MONTH = {
    "januari", "februari", "maart",     "april",   "mei",      "juni",
    "juli",    "augustus", "september", "oktober", "november", "december"};
constexpr std::array<std::string_view, 6> FILLER = {
    "Patiënt sliep onrustig en had weinig eetlust.",
    "Wondverzorging volgens plan uitgevoerd, geen bijzonderheden.",
    "Medicatie om 1000 mg paracetamol gegeven, pijnscore daarna 3.",
    "Familie is op de hoogte gebracht van de voortgang.",
    "Mobilisatie met rollator lukte goed op de afdeling.",
    "Bloeddruk en pols binnen de normaalwaarden."};

}  // namespace

std::string make_note_corpus(std::size_t bytes, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](const auto& arr) { return arr[rng() % arr.size()]; };
  // Draws uniformly from the inclusive range lo..hi and returns it as decimal text; num(10, 24)
  // yields "10" to "24", which the year prefix turns into 2010 to 2024.
  auto num = [&](unsigned lo, unsigned hi) { return std::to_string(lo + rng() % (hi - lo + 1)); };
  std::string out;
  // The extra 512 bytes leave room for the last line, which is appended whole and can run past
  // `bytes`.
  out.reserve(bytes + 512);
  // The size is checked only before each line, so the result is at least `bytes` long and
  // overshoots by less than one line; a zero size gives an empty string.
  while (out.size() < bytes) {
    const auto first = pick(FIRST);
    const auto last = pick(LAST);
    std::string line;
    line += "Op " + num(1, 28) + " " + std::string(pick(MONTH)) + " 20" + num(10, 24) + " sprak ";
    line += std::string(first) + " " + std::string(last) + " met dochter " +
            std::string(pick(FIRST)) + ". ";
    line += std::string(pick(FILLER)) + " ";
    line += "Nieuwe afspraak op " + num(1, 31) + " " + std::string(pick(MONTH)) + " in " +
            std::string(pick(PLACE)) + ", " + num(1000, 9999) + (rng() % 2 ? " MG" : "MG") + ". ";
    // The e-mail reuses the patient's first name from the same line, so a name also turns up
    // inside an address.
    line += "Bereikbaar via 06" + num(10000000, 99999999) + " of " + std::string(first) +
            "@voorbeeld.nl. ";
    // Appended to about one line in four, always with the same number.
    if (rng() % 4 == 0) line += "BSN 123456782 gecontroleerd. ";
    line += std::string(pick(FILLER)) + "\n";
    out += line;
  }
  return out;
}

}  // namespace bench

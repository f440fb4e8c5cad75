// e2e_measure: the helper of bench/e2e/run.sh.
//
//   e2e_measure notes FILE MEGABYTES   writes synthetic Dutch care notes
//   e2e_measure unique FILE MEGABYTES  the same kind of notes, but every note
//                                      names new people, streets and numbers
//   e2e_measure sparse FILE MEGABYTES  long paragraphs with few personal items
//   e2e_measure patients FILE COUNT [SEED]
//                                      a person list of COUNT names, among them
//                                      the people of the dense notes
//   e2e_measure locations FILE COUNT   a location list of COUNT streets and
//                                      places, among them those of the notes
//   e2e_measure whitelist FILE         a whitelist of care words, a few of
//                                      which the notes use
//   e2e_measure copy IN OUT            decode-and-copy baseline: streams IN
//                                      through the line reader and writes it
//                                      back as UTF-8; prints seconds and MB/s
//   e2e_measure run CMD ARGS...        runs CMD; prints wall seconds, the
//                                      child's processor seconds (user + system)
//                                      and its peak resident memory in MB
//
// Output lines are "key value" pairs for the script to read.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "io/text_io.h"
#include "text/utf.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Notes with varied names, places, dates and numbers from bounded pools, as
// in a real export, where the same clients and relatives come back: the
// code tables of a run grow with the number of distinct findings, not with
// the size of the file.
int write_notes(const char* path, double megabytes) {
  static const std::vector<std::string> first = {"Anna",    "Pieter", "Fatima", "Johan", "Sanne",
                                                 "Mohamed", "Eva",    "Kees",   "Lotte", "Daan"};
  static const std::vector<std::string> last = {"Jansen",    "de Vries", "van den Berg", "Bakker",
                                                "El Amrani", "Visser",   "Smit",         "de Jong"};
  static const std::vector<std::string> place = {"Utrecht",   "Amersfoort", "Zwolle",  "Leiden",
                                                 "Groningen", "Tilburg",    "Deventer"};
  static const std::vector<std::string> month = {"januari", "maart", "mei", "juli", "oktober"};
  std::mt19937 rng(12345);
  const auto pick = [&rng](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
  std::ofstream out(path, std::ios::binary);
  const auto target = static_cast<std::uint64_t>(megabytes * 1048576.0);
  std::uint64_t written = 0;
  std::string note;
  while (written < target) {
    note = "Rapportage " + std::to_string(1 + rng() % 28) + " " + pick(month) +
           " 2023: " + "mevrouw " + pick(first) + " " + pick(last) + " (" +
           std::to_string(60 + rng() % 35) + " jaar) uit " + pick(place) +
           " had een rustige nacht. Medicatie volgens schema, "
           "bloeddruk gemeten en genoteerd. Dochter belde vanaf 06-" +
           std::to_string(10000000 + (rng() % 500) * 179317) +
           " en komt morgen op bezoek.\n"
           "Overleg met collega " +
           pick(first) +
           " over de wondzorg; verband verwisseld, "
           "wond ziet er schoon uit. Cliënt at goed en heeft gewandeld in de tuin.\n";
    out << note;
    written += note.size();
  }
  return out ? 0 : 1;
}

// A name no list holds, different for every `n`: syllables chosen by the
// digits of `n` in base 24, capitalised.
std::string made_up_name(std::uint64_t n, const char* ending) {
  static const char* const syllables[24] = {"ka", "lo",  "mi",  "re",  "du", "va", "ne", "so",
                                            "ti", "bra", "gel", "mor", "fi", "za", "hu", "pe",
                                            "wo", "dri", "sel", "tam", "jo", "ru", "ve", "xan"};
  std::string name;
  do {
    name += syllables[n % 24];
    n /= 24;
  } while (n != 0);
  name += ending;
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Dense notes without pools of names: each note brings a new client,
// relative and colleague and a new phone number, so the code table grows
// with the file, as in a long export of many clients.
int write_unique_notes(const char* path, double megabytes) {
  static const std::vector<std::string> month = {"januari", "maart", "mei", "juli", "oktober"};
  std::mt19937 rng(4242);
  std::ofstream out(path, std::ios::binary);
  const auto target = static_cast<std::uint64_t>(megabytes * 1048576.0);
  std::uint64_t written = 0;
  std::uint64_t n = 1000;
  std::string note;
  while (written < target) {
    std::string names[4];
    for (auto& name : names) name = made_up_name(n++, "");
    note = "Rapportage " + std::to_string(1 + rng() % 28) + " " + month[rng() % month.size()] +
           " 2023: mevrouw " + names[0] + " " + names[1] + "ink (" +
           std::to_string(60 + rng() % 35) + " jaar), " + made_up_name(rng() % 500, "laan") + " " +
           std::to_string(1 + rng() % 200) +
           ", had een rustige nacht. Medicatie volgens schema, bloeddruk gemeten en "
           "genoteerd. Dochter " +
           names[2] + " belde vanaf 06-" + std::to_string(10000000 + rng() % 89999999) +
           " en komt morgen op bezoek.\nOverleg met collega " + names[3] +
           " over de wondzorg; verband verwisseld, wond ziet er schoon uit. Cliënt at goed en "
           "heeft gewandeld in de tuin.\n";
    out << note;
    written += note.size();
  }
  return out ? 0 : 1;
}

// Sparse text: long paragraphs of care language with a personal item now
// and then.
int write_sparse_notes(const char* path, double megabytes) {
  static const std::vector<std::string> sentences = {
      "De cliënt heeft vandaag goed gegeten en voldoende gedronken.",
      "Tijdens de ochtendzorg was zij rustig en coöperatief.",
      "De wond aan het linker onderbeen is verzorgd volgens het wondplan.",
      "Er zijn geen bijzonderheden gemeld door de nachtdienst.",
      "Mobiliseren met de rollator ging beter dan gisteren.",
      "De medicatie is volgens schema uitgereikt en ingenomen.",
      "Zij gaf aan wat pijn in de rug te hebben, pijnscore vier.",
      "Het zorgplan is besproken in het multidisciplinair overleg.",
      "De vochtbalans is bijgehouden en valt binnen de norm.",
      "Bij het avondeten was er sprake van verminderde eetlust."};
  static const std::vector<std::string> people = {"mevrouw Jansen", "dhr. de Vries", "dochter Anna",
                                                  "huisarts Bakker"};
  std::mt19937 rng(777);
  std::ofstream out(path, std::ios::binary);
  const auto target = static_cast<std::uint64_t>(megabytes * 1048576.0);
  std::uint64_t written = 0;
  std::string paragraph;
  while (written < target) {
    paragraph.clear();
    for (int i = 0; i < 12; ++i) {
      paragraph += sentences[rng() % sentences.size()];
      paragraph += ' ';
    }
    paragraph += "Contact gehad met " + people[rng() % people.size()] + ".\n\n";
    out << paragraph;
    written += paragraph.size();
  }
  return out ? 0 : 1;
}

// A patient list of `count` names as a care organisation keeps it: the
// clients of the dense notes (so the list step has hits to judge and
// replace) and made-up names for the rest, with particles, double surnames
// and initials now and then.
int write_patients(const char* path, std::size_t count, unsigned seed) {
  static const std::vector<std::string> clients = {
      "Anna Jansen",  "Pieter de Vries", "Fatima El Amrani",  "Johan Bakker", "Sanne Visser",
      "Mohamed Smit", "Eva de Jong",     "Kees van den Berg", "Lotte Jansen", "Daan Visser"};
  static const std::vector<std::string> particle = {"", "", "", "van ", "de ", "van der ", "ter "};
  std::mt19937 rng(seed);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < count; ++i) {
    if (i < clients.size()) {
      out << clients[i] << '\n';
      continue;
    }
    std::string surname = made_up_name(rng() % 200000, i % 4 == 0 ? "ink" : "");
    if (i % 3 == 0) surname += "-" + made_up_name(rng() % 5000, "");
    const std::string given = i % 5 == 0 ? std::string(1, "ABCDEFGHJKLMNPRSTW"[rng() % 18]) + "."
                                         : made_up_name(rng() % 3000, "");
    out << given << ' ' << particle[rng() % particle.size()] << surname << '\n';
  }
  return out ? 0 : 1;
}

// A location list of `count` entries: the places of the dense notes and
// made-up streets, some with a house number.
int write_locations(const char* path, std::size_t count) {
  static const std::vector<std::string> places = {"Utrecht", "Amersfoort", "Zwolle", "Leiden"};
  std::mt19937 rng(3030);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < count; ++i) {
    if (i < places.size()) {
      out << places[i] << '\n';
      continue;
    }
    out << made_up_name(rng() % 100000, i % 2 == 0 ? "straat" : "laan");
    if (i % 3 == 0) out << ' ' << 1 + rng() % 200;
    out << '\n';
  }
  return out ? 0 : 1;
}

// A whitelist of care words, a few of which the notes use.
int write_whitelist(const char* path) {
  static const char* const words[] = {"wondzorg",    "bloeddruk", "medicatie", "verband",
                                      "rollator",    "dialyse",   "zorgplan",  "vochtbalans",
                                      "nachtdienst", "pijnscore", "Tuin",      "collega"};
  std::ofstream out(path, std::ios::binary);
  for (const char* w : words) out << w << '\n';
  return out ? 0 : 1;
}

int copy(const char* in, const char* out_path) {
  const auto start = Clock::now();
  std::FILE* out = std::fopen(out_path, "wb");
  if (!out) return 1;
  io::LineStream lines = io::iter_lines_smart(in, [](std::uint64_t, std::uint64_t) {});
  std::uint64_t bytes = 0;
  while (auto line = lines.next()) {
    const std::string utf8 = text::u32_to_utf8(*line);
    std::fwrite(utf8.data(), 1, utf8.size(), out);
    bytes += utf8.size();
  }
  std::fclose(out);
  const double s = seconds_since(start);
  std::printf("seconds %.3f\nmb_per_s %.1f\n", s, static_cast<double>(bytes) / 1048576.0 / s);
  return 0;
}

int run(char** argv) {
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execvp(argv[0], argv);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double s = seconds_since(start);
  const auto secs = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  std::printf("seconds %.3f\ncpu_seconds %.3f\npeak_rss_mb %.1f\nexit %d\n", s,
              secs(usage.ru_utime) + secs(usage.ru_stime),
              static_cast<double>(usage.ru_maxrss) / 1024.0,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "notes" && argc == 4) return write_notes(argv[2], std::atof(argv[3]));
  if (mode == "unique" && argc == 4) return write_unique_notes(argv[2], std::atof(argv[3]));
  if (mode == "sparse" && argc == 4) return write_sparse_notes(argv[2], std::atof(argv[3]));
  if (mode == "patients" && (argc == 4 || argc == 5))
    return write_patients(
        argv[2], std::strtoull(argv[3], nullptr, 10),
        argc == 5 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 2020);
  if (mode == "locations" && argc == 4)
    return write_locations(argv[2], std::strtoull(argv[3], nullptr, 10));
  if (mode == "whitelist" && argc == 3) return write_whitelist(argv[2]);
  if (mode == "copy" && argc == 4) return copy(argv[2], argv[3]);
  if (mode == "run" && argc > 2) return run(argv + 2);
  std::fprintf(stderr,
               "gebruik: e2e_measure notes|unique|sparse FILE MB | patients FILE N [SEED] | "
               "locations FILE N | "
               "whitelist FILE | copy IN OUT | run CMD ARGS...\n");
  return 2;
}

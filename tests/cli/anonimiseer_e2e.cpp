// Runs the built `anonimiseer` as a child process on real files, with the
// build's lookup cache seeded into a temporary LOCALAPPDATA.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "app/temp_dir.h"  // tests/app

namespace {

using app_test::list_dir;
using app_test::read_file;
using app_test::TempDir;
using Strings = std::vector<std::string>;

// The limit for every wait below: a child that has not ended by then is killed.
constexpr int TIMEOUT_SECONDS = 300;

// One LOCALAPPDATA for the whole binary, so the cache is seeded once.
const std::filesystem::path& local_app_data() {
  // Made on the first call and removed by its destructor when the test binary exits; forked
  // children only inherit its path.
  static TempDir dir;
  return dir.path();
}

struct Child {
  pid_t pid = -1;
  std::filesystem::path out_file, err_file;
};

// `stdin_file`: what the child reads as standard input (empty: nothing).
Child spawn(const Strings& args, const std::filesystem::path& io_dir,
            const std::filesystem::path& stdin_file = {}) {
  // The pid stays -1 until the fork; both output files go into the caller's io_dir.
  Child c{-1, io_dir / "stdout.txt", io_dir / "stderr.txt"};
  // Built before the fork because putenv keeps the pointer, so this string must stay alive in the
  // child until execv replaces it.
  const std::string lad = "LOCALAPPDATA=" + local_app_data().string();
  c.pid = ::fork();
  if (c.pid == 0) {
    // Truncated on open, so each run starts with empty capture files; they are readable only by
    // the owner.
    const int out = ::open(c.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(c.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Without a stdin file the child keeps the test's own standard input.
    if (!stdin_file.empty()) ::dup2(::open(stdin_file.c_str(), O_RDONLY), 0);
    ::putenv(const_cast<char*>(lad.c_str()));
    // argv[0] is the binary's path, followed by the arguments and the closing null that execv
    // requires.
    std::vector<char*> argv{const_cast<char*>(CL_ANONIMISEER)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(CL_ANONIMISEER, argv.data());
    ::_exit(127);
  }
  // Only the parent reaches this point; the child has either become the binary or ended with 127.
  return c;
}

// The exit status, or -1 when the child did not exit normally in time.
int wait_for(const Child& c) {
  // Polls instead of blocking so that a hung child can be killed once the deadline passes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TIMEOUT_SECONDS);
  int status = 0;
  while (::waitpid(c.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(c.pid, SIGKILL);
      ::waitpid(c.pid, &status, 0);
      // After SIGKILL the child is reaped so it does not stay a zombie; -1 is the same value a
      // death by signal gives.
      return -1;
    }
    // A 20 ms pause between polls keeps the loop from spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Outcome {
  int status;
  std::string out, err;
};

// Starts the binary, waits for it, and returns its exit status with everything it wrote to stdout
// and stderr.
Outcome run_cli(const Strings& args, const TempDir& dir, const std::string& stdin_bytes = {}) {
  std::filesystem::path stdin_file;
  // Empty stdin_bytes means no stdin file at all, so the child inherits standard input instead of
  // reading an empty file.
  if (!stdin_bytes.empty()) {
    // Written into the test's folder, so it shows up in that folder's listing.
    stdin_file = dir / "stdin.bin";
    app_test::write_file(stdin_file, stdin_bytes);
  }
  const Child c = spawn(args, dir.path(), stdin_file);
  const int status = wait_for(c);
  // The capture files are read only after the child has ended, so they hold its complete output.
  return {status, read_file(c.out_file), read_file(c.err_file)};
}

// Contains a date, a person, a place, a phone number and an e-mail address, so most filter groups
// have something to replace.
const std::string NOTE =
    "Op 12 maart 2023 sprak ik met mevrouw Anna Jansen in Utrecht over haar medicatie.\n"
    "Zij is bereikbaar op 06-12345678 of anna.jansen@example.nl.\n";

// A notes file of about `bytes` bytes.
void write_notes(const std::filesystem::path& p, std::size_t bytes) {
  // NOTE is repeated until the size is at least `bytes`, so the file ends on a whole note and can
  // be slightly larger.
  std::string s;
  while (s.size() < bytes) s += NOTE;
  app_test::write_file(p, s);
}

// `count` lines of about `line_bytes` bytes each: every chunk is one long
// line, so one chunk keeps the library busy for a while.
void write_long_lines(const std::filesystem::path& p, std::size_t count, std::size_t line_bytes) {
  // The sentence is repeated until the line reaches `line_bytes`; only then is the newline added,
  // so each line has no break inside it.
  std::string line;
  while (line.size() < line_bytes) line += "Anna Jansen kwam op 12 maart 2023 in Utrecht. ";
  line += "\n";
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += line;
  app_test::write_file(p, s);
}

// Polls the folder listing every 20 ms until a name starting with `prefix` appears; false after
// TIMEOUT_SECONDS.
bool wait_for_hidden_file(const std::filesystem::path& dir, const std::string& prefix) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TIMEOUT_SECONDS);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& name : list_dir(dir))
      if (name.starts_with(prefix)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Waits until the process has taken a SIGINT sent to it: two signals that
// are pending at the same moment count as one.
void wait_until_sigint_taken(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TIMEOUT_SECONDS);
  // In /proc/<pid>/status the pending sets are hexadecimal masks in which signal n is bit n-1.
  const unsigned long long bit = 1ULL << (SIGINT - 1);
  while (std::chrono::steady_clock::now() < deadline) {
    // Opened again on each pass so the file is read fresh every time.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool pending = false;
    // SigPnd is the thread's pending set and ShdPnd the set shared by the process; both prefixes
    // are 7 characters long, and stoull skips the whitespace after them.
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:"))
        pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
    }
    // Returns as soon as neither set holds SIGINT; when the deadline passes it simply returns as
    // well.
    if (!pending) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(Anonimiseer, HelpExitsZero) {
  TempDir dir;
  const Outcome o = run_cli({"--help"}, dir);
  EXPECT_EQ(o.status, 0);
  // The help text must mention email_addresses and the Dutch usage line.
  EXPECT_NE(o.out.find("email_addresses"), std::string::npos);
  EXPECT_NE(o.out.find("Gebruik: anonimiseer"), std::string::npos);
}

TEST(Anonimiseer, UsageAndPreflightErrorsExitTwoAndCreateNothing) {
  struct Case {
    const char* name;
    // Replaced only at the start of an argument, so "@/in.txt" becomes the temporary folder's path
    // followed by "/in.txt".
    Strings args;  // "@" is replaced by the temporary folder
    std::string message;
  };
  const std::vector<Case> cases = {
      {"unknown group", {"@/in.txt", "-o", "@/out", "--uit", "naam"}, "Onbekende filtergroep"},
      {"unknown option", {"@/in.txt", "-o", "@/out", "--snel"}, "Onbekende optie: --snel"},
      {"no input", {"-o", "@/out"}, "Invoerbestand: selecteer een bestand."},
      {"missing input",
       {"@/weg.txt", "-o", "@/out"},
       "Invoerbestand: bestand bestaat niet of is geen bestand."},
      {"missing list",
       {"@/in.txt", "-o", "@/out", "--patienten", "@/weg.txt"},
       "Patiëntenlijst: bestand bestaat niet of is geen bestand."},
      {"list that is not .txt",
       {"@/in.txt", "-o", "@/out", "--locaties", "@/l.csv"},
       "Locatielijst: alleen .txt-bestanden worden ondersteund."},
      {"missing output folder",
       {"@/in.txt", "-o", "@/nope"},
       "Uitvoermap: selecteer een bestaande map."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder with a valid input and an empty output folder, so only the
    // faulty argument can cause the error.
    TempDir dir;
    app_test::write_file(dir / "in.txt", NOTE);
    std::filesystem::create_directories(dir / "out");
    Strings args;
    for (std::string a : c.args) {
      if (a.starts_with("@")) a = dir.path().string() + a.substr(1);
      args.push_back(a);
    }
    // No stdin bytes are passed, so run_cli writes no stdin.bin and the listing below stays exact.
    const Outcome o = run_cli(args, dir);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());
    // Nothing is written to the output folder, not even a log.
    EXPECT_TRUE(list_dir(dir / "out").empty());
    // The folder holds only what the test prepared plus the two capture files, so the run created
    // nothing anywhere else either.
    EXPECT_EQ(list_dir(dir.path()), (Strings{"in.txt", "out", "stderr.txt", "stdout.txt"}));
  }
}

TEST(Anonimiseer, SuccessPrintsOnlyThePaths) {
  TempDir dir;
  app_test::write_file(dir / "in/notes.txt", NOTE);
  app_test::write_file(dir / "white.txt", "medicatie\n");
  std::filesystem::create_directories(dir / "out");
  std::filesystem::create_directories(dir / "logs");
  // Output and log go to separate folders, so each must end up holding exactly one file.
  const Outcome o = run_cli(
      {(dir / "in/notes.txt").string(), "-o", (dir / "out").string(), "--log-dir",
       (dir / "logs").string(), "--whitelist", (dir / "white.txt").string(), "--uit", "urls"},
      dir);
  ASSERT_EQ(o.status, 0) << o.err;
  const Strings outputs = list_dir(dir / "out");
  const Strings logs = list_dir(dir / "logs");
  ASSERT_EQ(outputs.size(), 1u);
  ASSERT_EQ(logs.size(), 1u);
  // Stdout holds only the two full paths, each on its own line.
  EXPECT_EQ(o.out, "Uitvoer: " + (dir / "out" / outputs[0]).string() +
                       "\nLog: " + (dir / "logs" / logs[0]).string() + "\n");
  EXPECT_TRUE(o.err.empty()) << o.err;  // not a terminal: no progress line
  const std::string output = read_file(dir / "out" / outputs[0]);
  // The person's name is replaced, while "medicatie", which is on the whitelist, stays.
  EXPECT_EQ(output.find("Anna Jansen"), std::string::npos) << output;
  EXPECT_NE(output.find("medicatie"), std::string::npos) << output;
  const std::string log = read_file(dir / "logs" / logs[0]);
  EXPECT_NE(log.find("Status: Geslaagd\n"), std::string::npos);
  EXPECT_NE(log.find("Whitelist gebruikt: Ja\n"), std::string::npos);
  // `--uit urls` is recorded in the log under the group's display name.
  EXPECT_NE(log.find("Uitgeschakelde filtergroepen:\n  - URL\u2019s / websites\n"),
            std::string::npos);
}

TEST(Anonimiseer, FailedRunExitsOne) {
  TempDir dir;
  app_test::write_file(dir / "in.txt", NOTE);
  app_test::write_file(dir / "pat.txt", "\xEF\xBB\xBF\xFF\xFE kapot\n");
  std::filesystem::create_directories(dir / "out");
  const Outcome o = run_cli({(dir / "in.txt").string(), "-o", (dir / "out").string(), "--patients",
                             (dir / "pat.txt").string()},
                            dir);
  // Exit status 1 means a run that started and failed, as opposed to 2 for usage and preflight
  // errors.
  EXPECT_EQ(o.status, 1);
  // The list is named by its role and the place of the bad bytes by line.
  const std::string message =
      "Patiëntenlijst kan niet worden gelezen: ongeldige UTF-8-tekst op regel 1.";
  EXPECT_NE(o.err.find("Anonimiseren mislukt: " + message), std::string::npos) << o.err;
  const Strings files = list_dir(dir / "out");
  // With no --log-dir the log goes to the output folder, so the log alone shows that no output was
  // published.
  ASSERT_EQ(files.size(), 1u);  // only the log
  const std::string log = read_file(dir / "out" / files[0]);
  EXPECT_NE(log.find("Status: Mislukt\n"), std::string::npos);
  EXPECT_NE(log.find("Foutmelding: " + message + "\n"), std::string::npos) << log;
  // The unreadable content of the list does not reach the log.
  EXPECT_EQ(log.find("kapot"), std::string::npos);
  // The name from the input does not show up on either stream.
  EXPECT_EQ(o.out.find("Jansen"), std::string::npos);
  EXPECT_EQ(o.err.find("Jansen"), std::string::npos);
}

// Ctrl-C, a kill and a closed terminal all cancel the same way: after the
// current chunk, with a log and nothing else left behind.
TEST(Anonimiseer, CtrlCTermAndHangupCancelAfterTheCurrentChunk) {
  // Each signal gets its own fresh folder and process.
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    // 40 MiB of notes, so the run is still busy when the signal arrives.
    write_notes(dir / "notes.txt", 40u << 20);
    std::filesystem::create_directories(dir / "out");
    std::filesystem::create_directories(dir / "logs");
    const Child c = spawn({(dir / "notes.txt").string(), "-o", (dir / "out").string(), "--log-dir",
                           (dir / "logs").string()},
                          dir.path());
    // The hidden temporary output exists once the run has started.
    ASSERT_TRUE(wait_for_hidden_file(dir / "out", ".notes_anonymized_"));
    ::kill(c.pid, sig);
    // Every one of these signals ends the process with exit status 130 rather than a death by
    // signal, which wait_for would report as -1.
    EXPECT_EQ(wait_for(c), 130);
    EXPECT_NE(read_file(c.err_file).find("Geannuleerd"), std::string::npos);
    // The hidden temporary output is gone as well, so the folder is empty.
    EXPECT_TRUE(list_dir(dir / "out").empty());
    const Strings logs = list_dir(dir / "logs");
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = read_file(dir / "logs" / logs[0]);
    EXPECT_NE(log.find("Status: Geannuleerd\n"), std::string::npos);
    // No output or log paths are printed for a cancelled run.
    EXPECT_TRUE(read_file(c.out_file).empty());
  }
}

// A signal while a long patient list is being built cancels the run there,
// with nothing but the log left behind.
TEST(Anonimiseer, TermWhileTheListIsBuiltCancels) {
  // The notes are small; the long patient list makes the run slow.
  TempDir dir;
  write_notes(dir / "notes.txt", 4096);
  std::string names;
  // 300000 entries, with surnames cycling through 977 variants.
  for (int i = 0; i < 300000; ++i)
    names += "Naam" + std::to_string(i) + " van Achter" + std::to_string(i % 977) + "\n";
  app_test::write_file(dir / "patienten.txt", names);
  std::filesystem::create_directories(dir / "out");
  std::filesystem::create_directories(dir / "logs");
  const Child c = spawn({(dir / "notes.txt").string(), "-o", (dir / "out").string(), "--log-dir",
                         (dir / "logs").string(), "--patienten", (dir / "patienten.txt").string()},
                        dir.path());
  // The run has already made its temporary output before the signal is sent.
  ASSERT_TRUE(wait_for_hidden_file(dir / "out", ".notes_anonymized_"));
  ::kill(c.pid, SIGTERM);
  EXPECT_EQ(wait_for(c), 130);
  EXPECT_NE(read_file(c.err_file).find("Geannuleerd"), std::string::npos);
  EXPECT_TRUE(list_dir(dir / "out").empty());
  const Strings logs = list_dir(dir / "logs");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(read_file(dir / "logs" / logs[0]).find("Status: Geannuleerd\n"), std::string::npos);
}

TEST(Anonimiseer, SecondCtrlCEndsAtOnce) {
  TempDir dir;
  // Ten lines of about 4 MiB each, so the first SIGINT arrives while a chunk is still being worked
  // on.
  write_long_lines(dir / "notes.txt", 10, 4u << 20);
  std::filesystem::create_directories(dir / "out");
  const Child c = spawn({(dir / "notes.txt").string(), "-o", (dir / "out").string()}, dir.path());
  ASSERT_TRUE(wait_for_hidden_file(dir / "out", ".notes_anonymized_"));
  ::kill(c.pid, SIGINT);
  // Without this wait the second SIGINT could merge with the first while both are pending, and the
  // binary would see only one.
  wait_until_sigint_taken(c.pid);
  ::kill(c.pid, SIGINT);
  EXPECT_EQ(wait_for(c), 130);
  // The message for the second Ctrl-C differs from that of a normal cancel.
  EXPECT_NE(read_file(c.err_file).find("Direct gestopt"), std::string::npos);
  // Not even the temporary output stays.
  EXPECT_EQ(list_dir(dir / "out"), Strings{});
}

TEST(Anonimiseer, BinaryInputIsRefusedBeforeAnythingIsMade) {
  // Binary fixtures saved with a .txt name, so the extension alone does not reveal them.
  for (const char* fixture : {"notes_zip.txt", "photo_png.txt"}) {
    SCOPED_TRACE(fixture);
    TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(CL_SOURCE_DIR) / "tests/io/fixtures" / fixture,
                               dir / "export.txt");
    // The output folder is never created, yet the error named is the binary input, so the input is
    // checked first.
    const Outcome o = run_cli({(dir / "export.txt").string(), "-o", (dir / "out").string()}, dir);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("Invoerbestand: bevat binaire gegevens"), std::string::npos) << o.err;
    // No output folder and no stdin.bin appear: the run created nothing.
    EXPECT_EQ(list_dir(dir.path()), (Strings{"export.txt", "stderr.txt", "stdout.txt"}));
  }
}

// A UTF-8 export with a few Windows-1252 bytes pasted in keeps its UTF-8
// text; the repair is reported as a warning and in the log, without text.
TEST(Anonimiseer, StrayBytesAreRepairedAndReported) {
  TempDir dir;
  std::string notes;
  // Fifty valid UTF-8 lines, then one line holding three bytes that are not valid UTF-8.
  for (int i = 0; i < 50; ++i) notes += "Cli\xC3\xABnt mevrouw Anna Jansen kwam binnen.\n";
  notes += "Rekening \x80 12 voor Anna \xD6zt\xFCrk\n";  // three stray bytes
  app_test::write_file(dir / "mixed.txt", notes);
  std::filesystem::create_directories(dir / "out");
  const Outcome o = run_cli({(dir / "mixed.txt").string(), "-o", (dir / "out").string()}, dir);
  ASSERT_EQ(o.status, 0) << o.err;
  // The warning gives the number of repaired bytes but none of the text.
  EXPECT_NE(o.err.find("Let op: 3 ongeldige bytes in het invoerbestand zijn gelezen als "
                       "Windows-1252 (de rest is UTF-8)."),
            std::string::npos)
      << o.err;
  std::string output, log;
  for (const auto& name : list_dir(dir / "out")) {
    (name.find("_log_") != std::string::npos ? log : output) = read_file(dir / "out" / name);
  }
  EXPECT_NE(output.find("Cli\xC3\xABnt"), std::string::npos);
  // The stray byte is expected to come out as this multi-byte sequence in the output.
  EXPECT_NE(output.find("Rekening \xE2\x82\xAC 12"), std::string::npos);
  EXPECT_EQ(output.find("Jansen"), std::string::npos);
  EXPECT_NE(log.find("Codering invoer: UTF-8 (3 ongeldige bytes gelezen als Windows-1252)\n"),
            std::string::npos)
      << log;
}

TEST(Anonimiseer, InputShortenedDuringTheRunFails) {
  TempDir dir;
  write_notes(dir / "notes.txt", 40u << 20);
  std::filesystem::create_directories(dir / "out");
  const Child c = spawn({(dir / "notes.txt").string(), "-o", (dir / "out").string()}, dir.path());
  ASSERT_TRUE(wait_for_hidden_file(dir / "out", ".notes_anonymized_"));
  // Cuts the 40 MiB input down to 10 MiB while the run is reading it.
  std::filesystem::resize_file(dir / "notes.txt", 10u << 20);
  EXPECT_EQ(wait_for(c), 1);
  EXPECT_NE(read_file(c.err_file).find("Invoerbestand is tijdens het anonimiseren gewijzigd"),
            std::string::npos)
      << read_file(c.err_file);
  const Strings files = list_dir(dir / "out");
  // As with other failures the log is still written, without --log-dir into the output folder.
  ASSERT_EQ(files.size(), 1u);  // the log, nothing published
  const std::string log = read_file(dir / "out" / files[0]);
  EXPECT_NE(log.find("Status: Mislukt\n"), std::string::npos);
  EXPECT_NE(log.find("Uitvoerbestand: Niet aangemaakt\n"), std::string::npos);
}

// Runs anonimiseer with `args` in a mount namespace of its own in which
// `folder` is a new file system of `bytes` bytes (a tmpfs), then copies what
// the run left in `folder` to `copy_to`. The exit status, or SKIPPED when
// this machine allows no such namespace.
constexpr int SKIPPED = 77;
// Forks a helper that gives itself a private mount namespace, mounts the tmpfs, runs the binary
// inside it and copies the results out before exiting.
int run_on_small_disk(const Strings& args, const std::filesystem::path& folder, std::size_t bytes,
                      const std::filesystem::path& copy_to, const std::filesystem::path& io_dir) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The plain unshare needs the right to mount; the user namespace fallback is used when that is
    // missing.
    if (::unshare(CLONE_NEWNS) != 0) {
      // Without the right to mount: a user namespace gives it.
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(SKIPPED);
      // An unprivileged process must deny setgroups before it may write gid_map; the maps make the
      // caller's own uid and gid root inside the new namespace.
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    const std::string size = "size=" + std::to_string(bytes);
    // Marking every mount private first keeps the tmpfs from reaching the namespace of the test
    // itself.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
      ::_exit(SKIPPED);
    // The binary runs as a grandchild inside this namespace; io_dir lies outside the mounted
    // folder, so stdout and stderr are not limited by its size.
    const int status = wait_for(spawn(args, io_dir));
    std::error_code ec;
    // The tmpfs can only be seen inside this namespace, so its contents must be copied out before
    // the helper exits; a failed copy ends with 126.
    std::filesystem::copy(folder, copy_to, std::filesystem::copy_options::recursive, ec);
    ::_exit(ec ? 126 : status);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The helper's exit code is the binary's own status, 126, or SKIPPED; a helper killed by a
  // signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A disk that fills up while the output is written: the run fails with a
// clear message and publishes nothing, and its temporary output is removed
// before the failure log is written, so that the log finds room.
TEST(Anonimiseer, FullDiskFailsWithALogAndNothingElse) {
  TempDir dir;
  write_notes(dir / "notes.txt", 4u << 20);
  std::filesystem::create_directories(dir / "out");
  // A 1 MiB file system for the output folder and 4 MiB of notes, so the output cannot fit.
  const int status = run_on_small_disk({(dir / "notes.txt").string(), "-o", (dir / "out").string()},
                                       dir / "out", 1u << 20, dir / "left", dir.path());
  if (status == SKIPPED) GTEST_SKIP() << "no mount namespace for a small file system";
  EXPECT_EQ(status, 1);
  // The capture files were placed in dir.path() by run_on_small_disk, outside the small file
  // system.
  const std::string err = read_file(dir / "stderr.txt");
  EXPECT_NE(err.find("de schijf is vol"), std::string::npos) << err;
  EXPECT_EQ(err.find("Jansen"), std::string::npos);
  const Strings files = list_dir(dir / "left");
  // The only file left is the log, which fits only because the temporary output was removed first.
  ASSERT_EQ(files.size(), 1u);  // the log, no output and no temporary file
  EXPECT_TRUE(files[0].starts_with("notes_log_")) << files[0];
  const std::string log = read_file(dir / "left" / files[0]);
  EXPECT_NE(log.find("Status: Mislukt\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Uitvoerbestand: Niet aangemaakt\n"), std::string::npos);
  EXPECT_NE(log.find("de schijf is vol"), std::string::npos) << log;
}

TEST(Anonimiseer, ClosedStandardOutputKeepsSuccess) {
  TempDir dir;
  app_test::write_file(dir / "in.txt", NOTE);
  std::filesystem::create_directories(dir / "out");
  int fds[2];
  // The pipe becomes the child's stdout; the parent then closes both ends, so nothing is left to
  // read from it.
  ASSERT_EQ(::pipe(fds), 0);
  const std::string lad = "LOCALAPPDATA=" + local_app_data().string();
  const std::string in = (dir / "in.txt").string(), out = (dir / "out").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    ::putenv(const_cast<char*>(lad.c_str()));
    ::execl(CL_ANONIMISEER, CL_ANONIMISEER, in.c_str(), "-o", out.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(fds[0]);  // nobody reads: writing the paths meets a closed pipe
  ::close(fds[1]);
  // wait_for only uses the pid, so the capture paths stay empty.
  EXPECT_EQ(wait_for(Child{pid, {}, {}}), 0);
  // Output and log are both published despite the closed stdout.
  EXPECT_EQ(list_dir(dir / "out").size(), 2u);
}

// kill -9 at any moment: before, while and after writing. A published
// output is always complete; the next run in the folder removes what the
// killed runs left behind.
TEST(Anonimiseer, KilledRunsNeverPublishPartialOutput) {
  TempDir dir;
  write_notes(dir / "notes.txt", 4u << 20);
  std::filesystem::create_directories(dir / "ref");
  std::filesystem::create_directories(dir / "out");
  // An uninterrupted run into a separate folder gives the complete output that each published file
  // must match.
  const Outcome ref = run_cli({(dir / "notes.txt").string(), "-o", (dir / "ref").string()}, dir);
  ASSERT_EQ(ref.status, 0) << ref.err;
  std::string expected;
  for (const auto& name : list_dir(dir / "ref"))
    if (name.find("_anonymized_") != std::string::npos) expected = read_file(dir / "ref" / name);
  ASSERT_FALSE(expected.empty());

  // A fixed seed makes the kill points the same on every run.
  std::mt19937 random(20240517);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Kill once the temporary output holds a random share of the output
    // (0: as soon as the process exists; past the end: at publishing).
    const std::size_t at = expected.size() / 16 * (random() % 18);
    const Child c = spawn({(dir / "notes.txt").string(), "-o", (dir / "out").string()}, dir.path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TIMEOUT_SECONDS);
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      std::size_t written = 0;
      std::error_code ec;
      // Sums the sizes of all hidden entries, leftovers from earlier killed rounds included;
      // errors are ignored because files can vanish while they are counted.
      for (const auto& e : std::filesystem::directory_iterator(dir / "out", ec))
        if (e.path().filename().string().starts_with(".")) written += e.file_size(ec);
      if (written >= at) break;
      // A child that ends before the threshold is reaped here and is not killed.
      ended = ::waitpid(c.pid, &status, WNOHANG) == c.pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ended) {
      ::kill(c.pid, SIGKILL);
      ::waitpid(c.pid, &status, 0);
    }
    for (const auto& name : list_dir(dir / "out")) {
      // Only published outputs are checked; hidden temporary files and logs are skipped.
      if (name.starts_with(".") || name.find("_anonymized_") == std::string::npos) continue;
      EXPECT_TRUE(read_file(dir / "out" / name) == expected) << name << " is partial";
    }
  }
  // One more run in the same folder leaves only published files.
  const Outcome last = run_cli({(dir / "notes.txt").string(), "-o", (dir / "out").string()}, dir);
  ASSERT_EQ(last.status, 0) << last.err;
  // The last run cleaned up every hidden leftover of the killed rounds.
  for (const auto& name : list_dir(dir / "out")) EXPECT_FALSE(name.starts_with(".")) << name;
}

// ---- tables, batches, pipes, names ------------------------------------

TEST(Anonimiseer, TablesRoundTrip) {
  struct Case {
    const char* name;
    const char* file;
    std::string input;
    // An empty expected string means the output must equal the input byte for byte.
    std::string expected;  // the output; empty: the input
  };
  const std::vector<Case> cases = {
      {"quoted line breaks and CRLF", "a.csv",
       "id,notitie\r\n1,\"Eerste regel\r\ntweede regel\"\r\n2,kort\r\n", ""},
      {"separators and quotes inside quotes", "b.csv", "id;notitie\n1;\"a;b, c \"\"d\"\"\"\n", ""},
      {"byte-order mark", "c.csv", "\xEF\xBB\xBFid,notitie\n1,rustig\n", "id,notitie\n1,rustig\n"},
      {"empty cells and no final line end", "d.csv", "id,notitie,extra\n1,,rustig\n2,,", ""},
      {"tabs", "e.tsv", "id\tnotitie\n1\t\"rustig\tdag\"\n", ""},
      {"identifier column coded whole", "f.csv", "bsn,notitie\n12,rustig\n",
       "bsn,notitie\n[BSN-1],rustig\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    app_test::write_file(dir / c.file, c.input);
    std::filesystem::create_directories(dir / "out");
    // --zonder-tijdstempel gives fixed names: the stem with "_anonymized" plus the original
    // extension, and the stem with "_log.txt".
    const Outcome o = run_cli(
        {(dir / c.file).string(), "-o", (dir / "out").string(), "--zonder-tijdstempel"}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::filesystem::path stem = std::filesystem::path(c.file).stem();
    const std::string output = read_file(
        dir / "out" /
        (stem.string() + "_anonymized" + std::filesystem::path(c.file).extension().string()));
    EXPECT_EQ(output, c.expected.empty() ? c.input : c.expected);
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / (stem.string() + "_log.txt")));
  }
}

TEST(Anonimiseer, TableNamesAreCodedAndBrokenQuotesPublishNothing) {
  TempDir dir;
  std::filesystem::create_directories(dir / "out");
  app_test::write_file(
      dir / "export.csv",
      "id,naam,notitie\n1,\"Jansen, A.\",\"Mevrouw Anna Jansen belde, rustig.\"\n");
  Outcome o = run_cli(
      {(dir / "export.csv").string(), "-o", (dir / "out").string(), "--uitvoernaam", "uit.csv"},
      dir);
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string output = read_file(dir / "out/uit.csv");
  // The quoted name cell keeps its quotes but holds a person code in place of the name.
  EXPECT_TRUE(output.starts_with("id,naam,notitie\n1,\"[PERSOON-")) << output;
  EXPECT_EQ(output.find("Jansen"), std::string::npos) << output;

  TempDir broken;
  std::filesystem::create_directories(broken / "out");
  app_test::write_file(broken / "export.csv", "id,notitie\n1,\"Anna Jansen\n2,niets\n");
  o = run_cli({(broken / "export.csv").string(), "-o", (broken / "out").string()}, broken);
  EXPECT_EQ(o.status, 1);
  // The error names the line but none of the text.
  EXPECT_NE(o.err.find("regel 2"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("Jansen"), std::string::npos) << o.err;
  // Only log files may remain after the broken table.
  for (const auto& name : list_dir(broken / "out"))
    EXPECT_TRUE(name.starts_with("export_log_")) << name;
}

TEST(Anonimiseer, FolderBatchWithOneLog) {
  TempDir dir;
  app_test::write_file(dir / "in/een.txt", NOTE);
  app_test::write_file(dir / "in/sub/twee.csv", "id,notitie\n1,\"Anna Jansen belde.\"\n");
  // Neither .txt nor .csv, so it is not processed.
  app_test::write_file(dir / "in/overig.pdf", "geen tekst");
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive ? "recursive" : "flat");
    const std::filesystem::path out = dir / (recursive ? "out_r" : "out");
    std::filesystem::create_directories(out);
    Strings args = {(dir / "in").string(), "-o", out.string(), "--zonder-tijdstempel"};
    if (recursive) args.emplace_back("--recursief");
    const Outcome o = run_cli(args, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    // Outputs keep the input's file name because of --zonder-tijdstempel.
    EXPECT_EQ(read_file(out / "een.txt").find("Jansen"), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(out / "sub/twee.csv"), recursive);
    EXPECT_FALSE(std::filesystem::exists(out / "overig.pdf"));
    // A batch writes a single log named after the input folder.
    const std::string log = read_file(out / "in_log.txt");
    EXPECT_NE(log.find("  - een.txt: Geslaagd"), std::string::npos) << log;
    EXPECT_EQ(log.find("  - sub/twee.csv: Geslaagd") != std::string::npos, recursive) << log;
    // The "sub" folder counts as one entry: one output and the log when flat; one output, the
    // "sub" folder and the log when recursive.
    EXPECT_EQ(list_dir(out).size(), recursive ? 3U : 2U);  // outputs and one log
  }
  // Using the input folder as the output folder is a usage error.
  const Outcome same = run_cli({(dir / "in").string(), "-o", (dir / "in").string()}, dir);
  EXPECT_EQ(same.status, 2);
  EXPECT_NE(same.err.find("mag niet de invoermap"), std::string::npos) << same.err;
}

TEST(Anonimiseer, PipesReadStandardInputAndWriteStandardOutput) {
  TempDir dir;
  // "-" for both input and output reads from the piped stdin.bin and writes to stdout.
  Outcome o = run_cli({"-", "-o", "-"}, dir, NOTE);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("[PERSOON-1]"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("Jansen"), std::string::npos);
  // Stdout starts with the converted text itself, with no header; the status line goes to stderr.
  EXPECT_TRUE(o.out.starts_with("Op [DATUM-1] sprak ik")) << "nothing but the text on stdout";
  EXPECT_NE(o.err.find("Geslaagd: "), std::string::npos) << o.err;

  std::filesystem::create_directories(dir / "logs");
  o = run_cli({"-", "-o", "-", "--log-dir", (dir / "logs").string(), "--zonder-tijdstempel"}, dir,
              "id;notitie\n1;Anna Jansen\n");
  ASSERT_EQ(o.status, 0) << o.err;
  // Input from stdin gets a log named after "stdin".
  EXPECT_EQ(list_dir(dir / "logs"), Strings{"stdin_log.txt"});
  EXPECT_NE(read_file(dir / "logs/stdin_log.txt").find("Invoerbestand: stdin.txt"),
            std::string::npos);
}

TEST(Anonimiseer, WarnsAboutNamesInFileNamesAndUnusedLists) {
  TempDir dir;
  std::filesystem::create_directories(dir / "out");
  app_test::write_file(dir / "verslag_Anna_Jansen.txt", NOTE);
  app_test::write_file(dir / "locaties.txt", "Utrecht\n");
  Outcome o = run_cli({(dir / "verslag_Anna_Jansen.txt").string(), "-o", (dir / "out").string(),
                       "--locaties", (dir / "locaties.txt").string(), "--uit", "locaties"},
                      dir);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("Waarschuwing: De Locatielijst wordt niet gebruikt, omdat de filtergroep "
                       "Locaties (plaats, straat, postcode, huisnummer) is uitgeschakeld."),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("Waarschuwing: De naam van het invoerbestand lijkt persoonsgegevens te "
                       "bevatten"),
            std::string::npos)
      << o.err;
  // The warning points to --uitvoernaam as the way out.
  EXPECT_NE(o.err.find("--uitvoernaam"), std::string::npos);
  EXPECT_EQ(o.err.find("Jansen"), std::string::npos) << "the warning names no name";

  TempDir renamed;
  std::filesystem::create_directories(renamed / "out");
  app_test::write_file(renamed / "verslag_Anna_Jansen.txt", NOTE);
  o = run_cli({(renamed / "verslag_Anna_Jansen.txt").string(), "-o", (renamed / "out").string(),
               "--uitvoernaam", "verslag.txt", "--zonder-tijdstempel"},
              renamed);
  ASSERT_EQ(o.status, 0) << o.err;
  // With an explicit output name no warning is given.
  EXPECT_EQ(o.err.find("Waarschuwing"), std::string::npos) << o.err;
  EXPECT_EQ(list_dir(renamed / "out"), (Strings{"verslag.txt", "verslag_log.txt"}));

  TempDir plain;
  std::filesystem::create_directories(plain / "out");
  app_test::write_file(plain / "verslag_week_12.txt", NOTE);
  // A file name without a person's name gives no warning.
  o = run_cli({(plain / "verslag_week_12.txt").string(), "-o", (plain / "out").string()}, plain);
  EXPECT_EQ(o.err.find("Waarschuwing"), std::string::npos) << o.err;
}

TEST(Anonimiseer, VersionExitsZero) {
  TempDir dir;
  const Outcome o = run_cli({"--versie"}, dir);
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.out.starts_with("anonimiseer ")) << o.out;
}

// The code that follows `before` in `text`, e.g. "[PERSOON-2]".
std::string code_after(const std::string& text, const std::string& before) {
  // For "mevrouw [PERSOON-2] belde" and "mevrouw " this returns "[PERSOON-2]"; the result is empty
  // when `before` or a closing ']' after it is missing.
  const auto at = text.find(before);
  if (at == std::string::npos) return {};
  const auto start = at + before.size();
  const auto end = text.find(']', start);
  return end == std::string::npos ? std::string() : text.substr(start, end + 1 - start);
}

TEST(Anonimiseer, SharedCodesLinkTheFilesOfABatch) {
  TempDir dir;
  // Anna Jansen is the second person named in a.txt and the first in b.txt, so codes numbered per
  // file would differ for her.
  app_test::write_file(dir / "in/a.txt", "Meneer Piet de Boer sprak met mevrouw Anna Jansen.\n");
  app_test::write_file(dir / "in/b.txt", "Vandaag belde mevrouw Anna Jansen.\n");
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared" : "per file");
    const std::filesystem::path out = dir / (shared ? "shared" : "own");
    std::filesystem::create_directories(out);
    Strings args = {(dir / "in").string(), "-o", out.string(), "--zonder-tijdstempel"};
    if (shared) args.emplace_back("--gedeelde-codes");
    const Outcome o = run_cli(args, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string a = code_after(read_file(out / "a.txt"), "mevrouw ");
    const std::string b = code_after(read_file(out / "b.txt"), "mevrouw ");
    ASSERT_TRUE(a.starts_with("[PERSOON-") && b.starts_with("[PERSOON-")) << a << " " << b;
    // The codes match only with --gedeelde-codes.
    EXPECT_EQ(a == b, shared) << a << " " << b;
    EXPECT_EQ(read_file(out / "in_log.txt").find("Codes: gedeeld") != std::string::npos, shared);
  }
}

TEST(Anonimiseer, KeyedCodesAreStableAcrossRunsAndDifferByKey) {
  TempDir dir;
  std::filesystem::create_directories(dir / "out");
  app_test::write_file(dir / "a.txt", "Vandaag belde mevrouw Anna Jansen.\n");
  // Runs with the key file `key` and returns the output written under `name`.
  const auto run_with = [&](const std::string& key, const std::string& name) {
    const Outcome o =
        run_cli({(dir / "a.txt").string(), "-o", (dir / "out").string(), "--codesleutel",
                 (dir / key).string(), "--uitvoernaam", name, "--zonder-tijdstempel"},
                dir);
    EXPECT_EQ(o.status, 0) << o.err;
    return read_file(dir / "out" / name);
  };
  const std::string first = run_with("sleutel.txt", "een.txt");
  struct stat st {};
  // The key file exists after the first run and may be read and written only by its owner.
  ASSERT_EQ(::stat((dir / "sleutel.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);
  const std::string code = code_after(first, "mevrouw ");
  // Only the length of the code is compared with the sample, not its content.
  EXPECT_EQ(code.size(), std::string("[PERSOON-7f3a9c]").size()) << first;
  // The same key gives identical output in a later run.
  EXPECT_EQ(run_with("sleutel.txt", "twee.txt"), first);
  // A different key file gives a different code for the same person.
  EXPECT_NE(code_after(run_with("andere.txt", "drie.txt"), "mevrouw "), code);

  const std::string log = read_file(dir / "out/een_log.txt");
  EXPECT_NE(log.find("Codes: met sleutel"), std::string::npos) << log;
  std::string key = read_file(dir / "sleutel.txt");
  // Removes the key file's final newline before its first 12 characters are searched for in the
  // log.
  key.pop_back();
  EXPECT_EQ(log.find(key.substr(0, 12)), std::string::npos) << "the key reached the log";
}

}  // namespace

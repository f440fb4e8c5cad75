// Runs the built `deid-annotate` as a child process: JSON Lines in, one
// result line per input line out, clear errors for bad lines and options.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/temp_dir.h"  // tests/app

namespace {

using app_test::read_file;
using app_test::TempDir;

// status stays -1 unless the child exited normally.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// deid-annotate with `args`, `input` on standard input.
Outcome annotate(const std::vector<std::string>& args, const std::string& input) {
  // Each call gets its own folder, removed after the output files are read.
  const TempDir dir;
  const auto in = dir.path() / "in.jsonl", out = dir.path() / "out.txt",
             err = dir.path() / "err.txt";
  app_test::write_file(in, input);
  const pid_t pid = ::fork();
  // In the child, standard input, output and error are swapped for the three files before exec;
  // 127 is the exit code if exec fails.
  if (pid == 0) {
    ::dup2(::open(in.c_str(), O_RDONLY), 0);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    // argv[0] is the program path, and the list ends with a null pointer as execv requires.
    std::vector<char*> argv{const_cast<char*>(CL_DEID_ANNOTATE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(CL_DEID_ANNOTATE, argv.data());
    ::_exit(127);
  }
  // The files are read only after waitpid, when the child has finished writing them.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
}

const std::string NOTE =
    R"({"id": 7, "text": "Op 12 maart 2021 belde mevrouw Anna Jansen (06-12345678) uit Zwolle."})"
    "\n";

TEST(DeidAnnotate, AnnotatesEachLineWithCodePointOffsets) {
  const Outcome o = annotate({}, NOTE + R"({"id": "b", "text": "Zoë Jansen"})"
                                        "\n");
  // Offsets count from 0 with end exclusive: "12 maart 2021" is 13 code points from 3 to 16.
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            R"({"annotations":[{"end":16,"start":3,"tag":"datum","text":"12 maart 2021"},)"
            R"({"end":42,"start":31,"tag":"persoon","text":"Anna Jansen"},)"
            R"({"end":55,"start":44,"tag":"telefoonnummer","text":"06-12345678"},)"
            R"({"end":67,"start":61,"tag":"locatie","text":"Zwolle"}],"id":7})"
            "\n"
            // "Zoë" is three code points, four bytes: the offsets count code points.
            R"({"annotations":[{"end":10,"start":0,"tag":"persoon","text":"Zoë Jansen"}],"id":"b"})"
            "\n");
}

TEST(DeidAnnotate, DisabledGroupsFindNothing) {
  const Outcome o = annotate({"--disable", "names,phone_numbers"}, NOTE);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.find("persoon"), std::string::npos);
  EXPECT_EQ(o.out.find("telefoonnummer"), std::string::npos);
  EXPECT_NE(o.out.find("datum"), std::string::npos);
}

TEST(DeidAnnotate, BadLinesAreNamedAndTheRestGoesOn) {
  const Outcome o = annotate({},
                             "not json\n"
                             R"({"id": 2})"
                             "\n" +
                                 NOTE);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("line 1"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("line 2"), std::string::npos) << o.err;
  EXPECT_NE(o.out.find(R"("id":7)"), std::string::npos) << o.out;
}

TEST(DeidAnnotate, DeepNestingFailsItsLineAndTheBatchGoesOn) {
  // 200,000 nested arrays once overflowed the stack and lost every later line.
  const std::string deep =
      R"({"id": )" + std::string(200000, '[') + std::string(200000, ']') + R"(, "text": "x"})";
  // Nesting within the bound, and brackets inside strings, are fine.
  const std::string shallow = R"({"id": [[[1]]], "text": "[[[[ {{{{ \"[[[[ Jansen"})";
  const Outcome o = annotate({}, deep + "\n" + shallow + "\n" + NOTE);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("line 1: nested deeper than"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("line 2"), std::string::npos) << o.err;
  EXPECT_NE(o.out.find(R"("id":[[[1]]]})"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(R"("id":7})"), std::string::npos) << o.out;
}

TEST(DeidAnnotate, FoundTextIsWrittenAsValidJson) {
  // NUL (a separator between name parts) and letters outside ASCII inside
  // findings: the line reads back as JSON with the same text.
  const Outcome o =
      annotate({}, R"({"id": {"a": [1, "x\"]"]}, "text": "Gesprek met dhr.\tde\u0000Vriës."})"
                   "\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "{\"annotations\":[{\"end\":25,\"start\":17,\"tag\":\"persoon\",\"text\":"
            "\"de\\u0000Vriës\"}],\"id\":{\"a\":[1,\"x\\\"]\"]}}\n");
}

TEST(DeidAnnotate, BadOptionsAndCachesStopWithStatusTwo) {
  // An unknown option, an unknown group name and an empty cache folder each give status 2 and no
  // output; the group error lists the valid choices and the cache error says something is missing.
  EXPECT_EQ(annotate({"--bogus"}, NOTE).status, 2);
  const Outcome unknown_group = annotate({"--disable", "names,name"}, NOTE);
  EXPECT_EQ(unknown_group.status, 2);
  EXPECT_NE(unknown_group.err.find("\"name\". Kies uit: names, locations,"), std::string::npos)
      << unknown_group.err;
  EXPECT_TRUE(unknown_group.out.empty());
  const TempDir empty;
  const Outcome o = annotate({"--cache", empty.path().string()}, NOTE);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("ontbreekt"), std::string::npos) << o.err;
  EXPECT_TRUE(o.out.empty());
}

}  // namespace

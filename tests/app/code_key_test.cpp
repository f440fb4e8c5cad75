/*
 * Tests load_or_create_code_key. The first call on a path writes a 32-byte key to an owner-only
 * file and reports it as created, and a later call reads the same bytes back. A file without a
 * valid key, or a path in a missing folder, raises CodeKeyError, and the message does not quote
 * the start of the file.
 */
#include "app/code_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_dir.h"

namespace {

using app_test::TempDir;

TEST(CodeKey, CreatesAnOwnerOnlyKeyOnceAndReadsItBack) {
  TempDir dir;
  const auto path = dir / "sleutel.txt";
  const app::CodeKey made = app::load_or_create_code_key(path);
  EXPECT_TRUE(made.created);
  EXPECT_EQ(made.bytes.size(), 32U);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Masking with 0777 drops the file-type bits, so only the owner's read and write bits may
  // remain.
  EXPECT_EQ(st.st_mode & 0777, 0600U);
  const app::CodeKey again = app::load_or_create_code_key(path);
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.bytes, made.bytes);
  EXPECT_NE(app::load_or_create_code_key(dir / "ander.txt").bytes, made.bytes);
}

TEST(CodeKey, RejectsFilesThatHoldNoKey) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"too short", "abcd\n"},
      {"not hexadecimal", std::string(63, 'a') + "z\n"},
      {"empty", ""},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    app_test::write_file(dir / "k.txt", content);
    try {
      app::load_or_create_code_key(dir / "k.txt");
      ADD_FAILURE() << "no error";
    } catch (const app::CodeKeyError& e) {
      // The message must not contain the first four characters of the file; the empty file has no
      // text to quote, so a different search string is used for it.
      EXPECT_EQ(std::string(e.what()).find(content.empty() ? "\x01" : content.substr(0, 4)),
                std::string::npos)
          << "the message quotes the file";
    }
  }
  TempDir dir;
  // The parent folder is not created, so a missing one is an error.
  EXPECT_THROW(app::load_or_create_code_key(dir / "geen-map/k.txt"), app::CodeKeyError);
}

}  // namespace

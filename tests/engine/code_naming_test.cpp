/*
 * Tests KeyedCodeNaming, which turns a tag and a finding's text into a bracket code through a hash
 * keyed by a secret string, and DeduceRedactor tables shared by several streams of one Anonymizer.
 * The first group checks the code's shape, that the number argument plays no part, that the key
 * and the tag change the code, case and white-space normalisation, distinct codes despite hash
 * collisions, and refusal of short keys. The second group feeds one-text streams through
 * run_stream, with a shared redactor or without one, to see numbering carry on across streams and
 * keyed codes stay stable.
 */
#include "engine/code_naming.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core.h"
#include "engine/fake_deid.h"
#include "text/utf.h"

namespace {

using engine::KeyedCodeNaming;

// Two 32-byte keys that differ; RefusesShortKeys shows that a 15-byte key is rejected.
const std::string KEY_A(32, 'a');
const std::string KEY_B(32, 'b');

TEST(KeyedCodeNaming, SameFindingSameCodeAcrossTablesAndKeysDiffer) {
  KeyedCodeNaming first(KEY_A);
  KeyedCodeNaming second(KEY_A);
  KeyedCodeNaming other_key(KEY_B);
  const std::u32string code = first.name(U"persoon", U"Anna Jansen", 1);
  // The code is the 9-character prefix "[PERSOON-", six characters and the closing bracket.
  EXPECT_EQ(code.size(), std::u32string(U"[PERSOON-123456]").size());
  EXPECT_TRUE(code.starts_with(U"[PERSOON-")) << text::u32_to_utf8(code);
  EXPECT_EQ(second.name(U"persoon", U"Anna Jansen", 7), code) << "the number plays no part";
  EXPECT_NE(other_key.name(U"persoon", U"Anna Jansen", 1), code);
  // Both prefixes are 9 characters long, so substr(9) compares only the hashed part.
  EXPECT_NE(first.name(U"locatie", U"Anna Jansen", 1).substr(9), code.substr(9))
      << "the tag is part of the hash";
}

TEST(KeyedCodeNaming, NormalisesCaseAndWhiteSpace) {
  KeyedCodeNaming naming(KEY_A);
  const std::u32string code = naming.name(U"persoon", U"Anna Jansen", 1);
  // Each variant differs from "Anna Jansen" only in case, surrounding white space, a tab or a
  // no-break space.
  for (const std::u32string text : {U"anna jansen", U"  ANNA \t Jansen\n", U"Anna\u00a0Jansen"}) {
    EXPECT_EQ(naming.name(U"persoon", text, 2), code) << text::u32_to_utf8(text);
  }
  EXPECT_NE(naming.name(U"persoon", U"Anna Janssen", 3), code);
  // Normalising trims, collapses inner white space to one space, lower-cases and turns "ß" into
  // "ss".
  EXPECT_EQ(KeyedCodeNaming::normalise(U" A  b\u00df "), U"a bss");
}

TEST(KeyedCodeNaming, CollisionsGetDistinctDeterministicCodes) {
  // 6 hex digits hold 16.7 million codes; among 20,000 texts a collision is
  // all but certain (about 1 - e^-12), so the resolution must be exercised.
  const auto codes_of = [](const std::string& key) {
    KeyedCodeNaming naming(key);
    std::vector<std::u32string> out;
    for (int i = 0; i < 20000; ++i)
      out.push_back(naming.name(U"id", text::utf8_to_u32("nr " + std::to_string(i)), 1));
    return out;
  };
  const auto codes = codes_of(KEY_A);
  EXPECT_EQ(std::set<std::u32string>(codes.begin(), codes.end()).size(), codes.size());
  // A fresh naming with the same key, given the same texts in the same order, settles the
  // collisions the same way.
  EXPECT_EQ(codes_of(KEY_A), codes);
}

TEST(KeyedCodeNaming, RefusesShortKeys) {
  EXPECT_THROW(KeyedCodeNaming(std::string(15, 'k')), std::invalid_argument);
}

}  // namespace

// ---- code tables with a naming, shared by streams -------------------------

namespace {

// Hands the whole text to the stream as a single item and then ends the source; a null codes
// pointer lets the stream number on its own.
std::u32string run_stream(const engine::Anonymizer& anonymizer, std::u32string text,
                          engine::DeduceRedactor* codes) {
  engine::RunStats stats;
  bool given = false;
  auto stream = anonymizer.anonymize_stream(
      [&]() -> std::optional<std::u32string> {
        if (given) return std::nullopt;
        given = true;
        return text;
      },
      stats, engine::CHUNK_CHARS, codes);
  std::u32string out;
  while (auto chunk = stream.next()) out += *chunk;
  return out;
}

TEST(SharedCodeTable, StreamsContinueOneNumbering) {
  const engine::testing::FakeLibrary library(
      {{U"Jan", U"persoon"}, {U"Piet", U"persoon"}, {U"Ede", U"locatie"}});
  const engine::Anonymizer anonymizer(library, std::nullopt, std::nullopt);
  engine::DeduceRedactor shared;
  // The second stream goes on with the shared table: "Piet" is new and gets 2, while "Jan" keeps
  // 1.
  EXPECT_EQ(run_stream(anonymizer, U"Jan in Ede\n", &shared), U"[PERSOON-1] in [LOCATIE-1]\n");
  EXPECT_EQ(run_stream(anonymizer, U"Piet en Jan\n", &shared), U"[PERSOON-2] en [PERSOON-1]\n");
  EXPECT_EQ(run_stream(anonymizer, U"Piet en Jan\n", nullptr), U"[PERSOON-1] en [PERSOON-2]\n")
      << "without a shared table each stream numbers on its own";
}

TEST(SharedCodeTable, KeyedTableNamesEveryFinding) {
  const engine::testing::FakeLibrary library({{U"Jan", U"persoon"}, {U"JAN", U"persoon"}});
  const engine::Anonymizer anonymizer(library, std::nullopt, std::nullopt);
  const auto keyed = [] {
    return engine::DeduceRedactor(std::make_shared<engine::KeyedCodeNaming>(KEY_A));
  };
  engine::DeduceRedactor first = keyed();
  engine::DeduceRedactor second = keyed();
  // Each code is 16 characters, and " en " puts the second one at offset 20.
  const std::u32string out = run_stream(anonymizer, U"Jan en JAN\n", &first);
  ASSERT_EQ(out.size(), std::u32string(U"[PERSOON-abcdef] en [PERSOON-abcdef]\n").size());
  EXPECT_EQ(out.substr(0, 16), out.substr(20, 16)) << "case does not change the code";
  EXPECT_EQ(run_stream(anonymizer, U"Jan en JAN\n", &second), out) << "same key, same codes";
  // The redactor still holds the pair after the stream, and code_for gives the code the stream
  // wrote.
  EXPECT_EQ(first.code_for(U"persoon", U"Jan"), out.substr(0, 16));
}

}  // namespace

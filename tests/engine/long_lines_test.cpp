/*
 * Checks that cut_long_lines splits lines longer than a bound into pieces and that
 * detail::choose_cut places each cut. pieces_of stands in for the line reader by handing out text
 * line by line in fixed-size pieces, and a SpanFinder reports the findings a cut must avoid. The
 * pieces joined back must equal the input, and every piece must stay within the bound. Cuts must
 * fall after white space and clear of findings. On the real library, anonymising the cut line must
 * give exactly the output of the uncut line.
 */
#include "engine/long_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "deid/deidentifier.h"
#include "engine/core.h"
#include "real_library.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// A source that hands out `text` as the line reader would with a piece
// size of `piece`: lines up to their ending, long ones in pieces.
LineSource pieces_of(std::u32string text, std::size_t piece) {
  // The text and the read position sit behind a shared_ptr, so every copy of the returned callable
  // reads on from the same position.
  auto state = std::make_shared<std::pair<std::u32string, std::size_t>>(std::move(text), 0);
  return [state, piece]() -> std::optional<std::u32string> {
    auto& [t, pos] = *state;
    if (pos >= t.size()) return std::nullopt;
    // The line ends just after the first CR or LF. A CR directly followed by an LF takes the LF
    // too. For example, in "bb\r\ncc" from 0, the CR is at 2, end becomes 3 and then 4, giving
    // "bb\r\n".
    std::size_t end = t.find_first_of(U"\r\n", pos);
    end = end == std::u32string::npos ? t.size() : end + 1;
    if (end < t.size() && t[end - 1] == U'\r' && t[end] == U'\n') ++end;
    // The line ending is settled before a long line is cut, so a piece of `piece` code points can
    // end in the middle of the text. With piece 7, 3000 'x' characters come out as pieces of 7.
    if (end - pos > piece) end = pos + piece;
    std::u32string out = t.substr(pos, end - pos);
    pos = end;
    return out;
  };
}

// Pulls until the source returns nullopt. It is used on finite test sources only.
std::vector<std::u32string> drain(const LineSource& source) {
  std::vector<std::u32string> out;
  while (auto l = source()) out.push_back(std::move(*l));
  return out;
}

// Every occurrence of "Jan Jansen" is a finding.
Spans find_names(std::u32string_view text) {
  // The search resumes at at + 1, so overlapping occurrences would also be reported. Each span is
  // 10 long, the length of "Jan Jansen".
  Spans spans;
  for (std::size_t at = text.find(U"Jan Jansen"); at != std::u32string_view::npos;
       at = text.find(U"Jan Jansen", at + 1))
    spans.emplace_back(at, at + 10);
  return spans;
}

// With 400 and 50 passed to cut_long_lines, no piece may exceed 450 plus the reader's piece size.
// Each case is run with three piece sizes.
TEST(CutLongLines, KeepsTheTextAndBoundsEveryLine) {
  std::u32string sentence = U"Gesprek met Jan Jansen over zijn medicatie. ";
  std::u32string long_line;
  while (long_line.size() < 5000) long_line += sentence;
  const struct {
    const char* name;
    std::u32string text;
  } cases[] = {
      {"short lines pass unchanged", U"a\nbb\r\nccc\r"},
      {"one long line", long_line},
      {"long line between short ones", U"kop\n" + long_line + U"\nstaart"},
      {"long line without white space", std::u32string(3000, U'x') + U"\n"},
      {"long line with CR LF", long_line + U"\r\n" + long_line},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {7, 100, 4096}) {
      SCOPED_TRACE(std::string(c.name) + " piece " + std::to_string(piece));
      const auto lines = drain(cut_long_lines(pieces_of(c.text, piece), find_names, 400, 50));
      std::u32string joined;
      for (const auto& l : lines) {
        EXPECT_LE(l.size(), 450U + piece);
        joined += l;
      }
      // Cutting may only split the text: the pieces joined back must equal the input, with nothing
      // dropped or added.
      EXPECT_TRUE(joined == c.text);
    }
  }
  const auto short_lines =
      drain(cut_long_lines(pieces_of(U"a\nbb\r\nccc", 7), find_names, 400, 50));
  // Short lines, including a last line with no ending, pass through exactly as the reader split
  // them.
  EXPECT_EQ(short_lines, (std::vector<std::u32string>{U"a\n", U"bb\r\n", U"ccc"}));
}

TEST(ChooseCut, KeepsClearOfFindingsAndCutsAfterWhiteSpace) {
  // Findings right around the bound: the cut moves to where none is near.
  std::u32string text;
  while (text.size() < 1000) text += U"Jan Jansen Jan Jansen rustig geslapen. ";
  // The text is findings packed around 500. The cut must land within 100 of it, right after a
  // space and not inside any "Jan Jansen" span.
  const std::size_t cut = detail::choose_cut(text, find_names, 500, 100);
  EXPECT_GE(cut, 400U);
  EXPECT_LE(cut, 600U);
  EXPECT_EQ(text[cut - 1], U' ');
  for (auto [s, e] : find_names(text)) EXPECT_FALSE(s < cut && cut < e) << cut;

  // No white space at all: never inside a finding (a run of 'y' here).
  std::u32string solid(1000, U'x');
  // The run of 'y' covers [480, 530), so the only cuts accepted are at or before 480, or at or
  // after 530.
  solid.replace(480, 50, 50, U'y');
  const SpanFinder runs_of_y = [](std::u32string_view t) {
    const auto s = t.find(U'y');
    return s == std::u32string_view::npos ? Spans{} : Spans{{s, t.find_last_of(U'y') + 1}};
  };
  const std::size_t solid_cut = detail::choose_cut(solid, runs_of_y, 500, 100);
  EXPECT_TRUE(solid_cut <= 480 || solid_cut >= 530) << solid_cut;

  // One finding over the whole window: the bound itself.
  EXPECT_EQ(detail::choose_cut(
                solid,
                [](std::u32string_view t) {
                  // A finding covering the whole text leaves no clear place, and the cut is then
                  // expected to be the bound, 500.
                  return Spans{{0, t.size()}};
                },
                500, 100),
            500U);
}

// One line of neutral care text with findings placed right where the
// bound falls: cut, it is anonymised to the very same text as uncut, every
// finding replaced whole.
TEST(CutLongLines, FindingsAtTheBoundAreFoundWholeAndTheOutputIsUnchanged) {
  // Skipped, not failed, when the build has not made the lookup cache.
  if (!fs::exists(testing::real_cache())) GTEST_SKIP() << "lookup cache not built";
  const deid::Deidentifier lib(testing::real_cache());
  const Anonymizer anon(lib, std::nullopt, std::nullopt);
  constexpr std::size_t BOUND = 16384;
  const std::u32string filler = U"Het gaat goed met de medicatie en de nachtrust is rustig. ";
  const std::u32string findings[] = {
      U"Gesprek met meneer Pieter van den Berg over zijn zorg. ",
      U"Geboren op 12 maart 1956 in het ziekenhuis. ",
      U"Bereikbaar op 06-12345678 of via pieter.berg@example.nl. ",
      U"Woont aan de Kerkstraat 12 in Amersfoort. ",
  };
  std::u32string line;
  for (std::size_t k = 1; k <= 8; ++k) {
    const std::u32string& f = findings[k % 4];
    while (line.size() + f.size() / 2 < k * BOUND) line += filler;
    line += f;
  }
  while (line.size() < 9 * BOUND) line += filler;

  auto run = [&](LineSource source) {
    RunStats stats;
    auto stream = anon.anonymize_stream(std::move(source), stats);
    std::u32string out;
    while (auto chunk = stream.next()) out += *chunk;
    return out;
  };
  // A piece size equal to the line length hands the whole line out in one piece.
  const std::u32string uncut = run(pieces_of(line, line.size()));
  const auto groups = deid::FilterGroupSet::all();
  // The findings a cut must avoid are the library's own annotations over all filter groups, so the
  // test cuts around real detections.
  SpanFinder spans = [&lib, groups](std::u32string_view t) {
    Spans found;
    for (const auto& a : lib.annotate(t, groups)) found.emplace_back(a.start_char, a.end_char);
    return found;
  };
  std::size_t pieces = 0;
  const LineSource cut = cut_long_lines(pieces_of(line, 4096), spans, BOUND, 4096);
  const std::u32string cut_out = run([&]() {
    auto l = cut();
    // Counts the pieces handed out, but not the final nullopt.
    pieces += l ? 1 : 0;
    return l;
  });
  // The line is at least 9 * BOUND long, so at least 8 pieces are expected.
  EXPECT_GE(pieces, 8U);
  for (const char32_t* secret : {U"Pieter", U"1956", U"12345678", U"Kerkstraat", U"Amersfoort"})
    EXPECT_EQ(cut_out.find(secret), std::u32string::npos) << text::u32_to_utf8(secret);
  // Sizes are compared first so that a mismatch fails with a short message before the full
  // comparison.
  ASSERT_EQ(cut_out.size(), uncut.size());
  EXPECT_TRUE(cut_out == uncut);
}

}  // namespace
}  // namespace engine

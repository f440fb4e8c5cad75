// Long lines cut for the pipeline: a line of any length becomes lines of
// about LONG_LINE_BOUND code points, so that memory and the work per chunk
// stay bounded on files without line breaks.
//
// The source hands out ordinary lines and, for a line longer than it will
// hold, pieces of it without a line ending (io::LineStream with
// limit_line_length). Pieces are gathered until the bound plus a window is
// reached, and the text is cut after white space near the bound: the window
// around the cut, CUT_WINDOW code points either side, is searched for
// findings first (names, dates, numbers), and the cut goes where no finding
// is near (at least CUT_MARGIN code points from one, where possible), so
// that a finding across the cut is still found whole and the anonymised
// text is the same as with the line uncut. Lines within the bound pass
// through unchanged; the lines handed out, joined, are the source's text.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core.h"

namespace engine {

inline constexpr std::size_t LONG_LINE_BOUND = std::size_t{1} << 20;
inline constexpr std::size_t CUT_WINDOW = 4096;
inline constexpr std::size_t CUT_MARGIN = 64;
// The piece size the source is asked for (see io::LineStream).
inline constexpr std::size_t LONG_LINE_PIECE = std::size_t{1} << 16;

// [start, end) code-point spans of findings in a text, in any order.
using SpanFinder =
    std::function<std::vector<std::pair<std::size_t, std::size_t>>(std::u32string_view)>;

// The lines of `source` with long lines cut as above. `bound` at least
// 2 * `window` + 1; `window` at least 1.
LineSource cut_long_lines(LineSource source, SpanFinder spans, std::size_t bound = LONG_LINE_BOUND,
                          std::size_t window = CUT_WINDOW);

// Internals, exposed for tests.
namespace detail {
// Where to cut `text` (longer than `bound` + `window`): an offset in
// [bound - window, bound + window] (see the top of this file).
std::size_t choose_cut(std::u32string_view text, const SpanFinder& spans, std::size_t bound,
                       std::size_t window);
}  // namespace detail

}  // namespace engine

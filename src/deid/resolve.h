// Settling candidate findings into the annotations of a Document.
//
// `resolve` picks non-overlapping candidates: the longer one wins, then the
// higher priority, then the earlier one. Names that touch (only whitespace
// or a hyphen between them on one line) merge into one name. No annotation
// contains a private-use character (U+E000..U+E0FF): a candidate is cut
// before the first one and dropped when nothing is left.
// `render` replaces each annotation by "[TAG-n]", numbering per tag in order
// of first appearance of the same text. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "deid/library.h"
#include "deid/scan.h"

namespace deid {

// `protected_runs`: the text may hold private-use characters; when the
// caller knows it holds none, the candidates are not searched for them.
std::vector<Annotation> resolve(std::u32string_view text, std::vector<Candidate> candidates,
                                bool protected_runs = true);
std::u32string render(std::u32string_view text, const std::vector<Annotation>& annotations);

}  // namespace deid

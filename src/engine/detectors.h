// The pipeline's own detectors around the de-identification library:
// street spans (found before list matching so that a person's name inside a
// street name is not taken for the person), postcodes ending in "MG" (which
// the library reads as milligrams) and dates without a year.
//
// Each is switched off by a filter group in `disabled`: street spans and
// postcodes by "locations", dates by "dates". The two code-writing detectors
// number their findings with the stream's redactor under the tags
// U"locatie" and U"datum", shared with the library's findings, and add one
// count per match to `stats`; they cannot fail. Street spans throw only what
// the library's lookup or `is_street` throws inside the scan.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deid/library.h"
#include "engine/core.h"
#include "engine/list_matching.h"
#include "engine/stats.h"
#include "text/regex.h"

namespace engine::detail {

// The two code-writing detectors take the text by value: without a match
// the same buffer comes back, uncopied.

// Spans [start, end) of the known streets in `text`: at every token of the
// library's "default" tokenizer, the longest street of its "street" lookup
// that the remaining words begin with, kept when `is_street` holds for the
// span's text. In order of first token; spans may nest or overlap. Empty when
// "locations" is disabled or the library lacks the lookup or the tokenizer.
std::vector<Span> street_spans(const deid::Library& deduce, std::u32string_view text,
                               deid::FilterGroupSet disabled);

// `text` with every postcode of four digits and "MG" replaced by a
// U"locatie" code.
std::u32string redact_mg_postcodes(std::u32string text, DeduceRedactor& redactor, RunStats& stats,
                                   deid::FilterGroupSet disabled);

// `text` with every date without a year replaced by a U"datum" code: a day
// and a Dutch or English month name, with a weekday, an ordinal ending or a
// second day of a range before the month ("di 7 mrt.", "12 op 13 januari");
// an English month before the day ("Dec 12"); a weekday and an ordinal day
// ("zaterdag de 16e"); and a numeric day and month ("18-10", "9/3") where
// a weekday, a time after it, its form or a word of time before it make it
// a date rather than a score, range or dose (detectors.cpp).
std::u32string redact_dates_without_year(std::u32string text, DeduceRedactor& redactor,
                                         RunStats& stats, deid::FilterGroupSet disabled);

// The spans [start, end) that the two detectors above replace, in order and
// not overlapping. Neither span contains a "[" or a "]", and what decides a
// span is read from the characters next to it, so in a text whose earlier
// findings are already codes (which begin with "[" and end with "]") a code
// stands for any other: the spans do not depend on the codes' numbers,
// length or spelling.
std::vector<Span> mg_postcode_spans(std::u32string_view text);
std::vector<Span> date_without_year_spans(std::u32string_view text);
// The pattern behind `date_without_year_spans`, and its leftmost match that
// starts at or after `pos`: the match `search` gives, found by trying the
// pattern only where a date can start.
const text::Regex& date_without_year_pattern();
std::optional<text::Match> next_date_without_year(std::u32string_view text, std::size_t pos);

// The two detectors in place, for a caller that keeps its buffers from
// chunk to chunk: afterwards `text` holds the result; `scratch` is working
// space whose content is unspecified (the two may have swapped buffers).
void redact_mg_postcodes_in(std::u32string& text, std::u32string& scratch, DeduceRedactor& redactor,
                            RunStats& stats, deid::FilterGroupSet disabled);
void redact_dates_without_year_in(std::u32string& text, std::u32string& scratch,
                                  DeduceRedactor& redactor, RunStats& stats,
                                  deid::FilterGroupSet disabled);

}  // namespace engine::detail

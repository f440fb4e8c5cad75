// The context patterns that list matching reads around a person hit,
// bounded-window searches for the two of them that look backwards, and a
// term key that reuses its buffer.
//
// The "before" patterns end in "$" and are searched over the whole text in
// front of a hit, taking the leftmost occurrence. Searching from the text
// start for every hit would make a chunk quadratic, so the searches here
// start at a window that is proven to give the same match: every character
// of an occurrence belongs to a small set (word characters, apostrophes,
// whitespace, or hyphens), and an occurrence holds at most one word that is
// not a particle, so no occurrence can start before the window.
//
// All functions are pure; the compiled patterns are process-wide constants,
// and any thread may call them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/regex.h"

namespace engine {

// Whether c is one of the hyphens and dashes U+002D, U+2010, U+2011, U+2013.
bool is_name_hyphen(char32_t c);

// term_key(hit) written into `key`, whose storage is reused: plain ASCII
// text is keyed directly, anything else goes through term_key.
void term_key_into(std::u32string_view hit, std::u32string& key);

// The compiled patterns. Case-sensitive unless noted.
const text::Regex& code_regex();         // a bracket code or a list pseudonym
const text::Regex& name_after_regex();   // caseless, initial capital exact
const text::Regex& name_before_regex();  // caseless, initial capital exact; ends in "$"
const text::Regex& hyphen_after_regex();
const text::Regex& hyphen_before_regex();  // ends in "$"

// The match of name_after_regex() that starts exactly at `end`, the same as
// name_after_regex().match_at(text, end); texts that cannot match are
// turned away before the regex runs.
std::optional<text::Match> match_name_after(std::u32string_view text, std::size_t end);
// The same for hyphen_after_regex().
std::optional<text::Match> match_hyphen_after(std::u32string_view text, std::size_t end);

// The leftmost match of name_before_regex() in text[0, start), the same as
// name_before_regex().search(text, 0, start) but without reading further
// back than the occurrence can reach.
std::optional<text::Match> search_name_before(std::u32string_view text, std::size_t start);
// The same for hyphen_before_regex().
std::optional<text::Match> search_hyphen_before(std::u32string_view text, std::size_t start);

}  // namespace engine

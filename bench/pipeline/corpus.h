// A dense synthetic corpus of Dutch care notes for benchmarks: names,
// full dates, dates without a year, phone numbers, e-mail addresses, BSNs,
// places and postcodes ending in "MG", from a fixed seed.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// About `bytes` bytes of UTF-8 notes, one note per line, LF line endings.
std::string make_note_corpus(std::size_t bytes, unsigned seed = 42);

}  // namespace bench

// What the lookup table knows about a folded word or word sequence.
//
// Each table entry carries a set of these bits; build_lookup_cache sets them
// from the lists, the detectors read them. A bit named PREFIX_* says that the
// key is a proper prefix (in words) of a longer entry of that kind, which lets
// multi-word lookups stop as soon as no longer entry can follow.
#pragma once

#include <cstdint>

namespace deid {

using Flags = std::uint32_t;

namespace flag {
inline constexpr Flags FIRST_NAME = 1U << 0;      // first-name list
inline constexpr Flags SURNAME = 1U << 1;         // surname list
inline constexpr Flags STREET = 1U << 2;          // street list (whole entry)
inline constexpr Flags PLACE = 1U << 3;           // places, municipalities, provinces
inline constexpr Flags PLACE_MINOR = 1U << 4;     // minor geographic names (needs context)
inline constexpr Flags COMMON = 1U << 5;          // ordinary Dutch word (lower-case in wdutch)
inline constexpr Flags STOPWORD = 1U << 6;        // function word
inline constexpr Flags MEDICAL = 1U << 7;         // medical term, eponym, drug
inline constexpr Flags TITLE = 1U << 8;           // title or form of address
inline constexpr Flags TUSSEN = 1U << 9;          // tussenvoegsel word
inline constexpr Flags MONTH = 1U << 10;          // month name or abbreviation
inline constexpr Flags WEEKDAY = 1U << 11;        // day name or abbreviation
inline constexpr Flags HOSPITAL = 1U << 12;       // hospital name (whole entry)
inline constexpr Flags CARE_ORG = 1U << 13;       // care organisation (whole entry)
inline constexpr Flags NOT_NAME = 1U << 14;       // never a name on its own
inline constexpr Flags PERSON_WORD = 1U << 15;    // man, vrouw, dame, patiënt ... (age context)
inline constexpr Flags ID_KEYWORD = 1U << 16;     // patiëntnummer, dossiernr ... (id context)
inline constexpr Flags HOSPITAL_WORD = 1U << 17;  // ziekenhuis, gasthuis, umc ...
inline constexpr Flags CARE_WORD = 1U << 18;      // verpleeghuis, huisartsenpraktijk ...
inline constexpr Flags LOC_PREP = 1U << 19;       // in, te, uit, naar ... (place context)
inline constexpr Flags COUNTRY = 1U << 20;        // country names (not annotated alone)

inline constexpr Flags PREFIX_STREET = 1U << 21;
inline constexpr Flags PREFIX_PLACE = 1U << 22;
inline constexpr Flags PREFIX_INSTITUTION = 1U << 23;
inline constexpr Flags PREFIX_NAME = 1U << 24;
// The key of two or more words (set on every such entry by the builder).
inline constexpr Flags SEQUENCE = 1U << 25;

// Every flag above.
inline constexpr Flags ALL = (1U << 26) - 1;

// Bits that make a one-word key a hit of the common-word lookup.
inline constexpr Flags COMMON_WORD_HIT = COMMON | STOPWORD | MEDICAL;
}  // namespace flag

}  // namespace deid

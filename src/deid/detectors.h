// The detector groups. Each function reads a Scan's tokens and text and adds
// candidate findings to it; none removes or changes what another added.
// Overlaps between them are settled afterwards (resolve.h).
//
// Groups and the tags they add:
//   find_dates         datum            (dates with a year)
//   find_phone_numbers telefoonnummer
//   find_emails        emailadres
//   find_urls          url
//   find_identifiers   bsn, id
//   find_ages          leeftijd
//   find_locations     locatie          (streets with house numbers, postcodes, places, Postbus)
//   find_institutions  ziekenhuis, zorginstelling
//   find_names         persoon
// All are pure functions of the Scan; any thread with its own Scan.
#pragma once

#include "deid/scan.h"

namespace deid {

void find_dates(Scan& s);
void find_phone_numbers(Scan& s);
void find_emails(Scan& s);
void find_urls(Scan& s);
void find_identifiers(Scan& s);
void find_ages(Scan& s);
void find_locations(Scan& s);
void find_institutions(Scan& s);
void find_names(Scan& s);

// Number of tokens of the name of a national body, insurer or register that
// starts at token i ("Leger des Heils", "Veilig Thuis", "Zilveren Kruis",
// "UWV"), or 0. Such names are neither institutions nor places.
std::size_t national_body_len(const Scan& s, std::size_t i);

// Eleven-test of a Dutch citizen service number (9 digits, first weighed 9,
// last weighed -1; the sum must be a multiple of 11 and not 0).
bool passes_eleven_test(std::u32string_view digits);

}  // namespace deid

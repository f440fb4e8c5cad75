#include "app/library_instance.h"

#include "app/cache.h"
#include "deid/deidentifier.h"

namespace app {

// Order: full date, name, place of the appointment, mobile number, e-mail
// address made of the name, BSN (123456782 passes the eleven-test).
const char32_t* const WARMUP_SAMPLE_TEXT =
    U"Op 14 maart 2023 had Sanne Jansen een afspraak in Zwolle. "
    U"Zij is bereikbaar op 0612345678 en via sanne.jansen@example.nl. "
    U"Haar BSN 123456782 staat in het dossier.";

std::unique_ptr<const deid::Library> load_deduce() {
  return std::make_unique<const deid::Deidentifier>(ensure_cache_seeded());
}

void warm_up(const deid::Library& deduce) {
  const deid::Document doc = deduce.deidentify(WARMUP_SAMPLE_TEXT);
  static_cast<void>(doc.deidentified_text.size());  // read once, then dropped
}

std::unique_ptr<const deid::Library> warmup_deducefy() {
  auto deduce = load_deduce();
  warm_up(*deduce);
  return deduce;
}

}  // namespace app

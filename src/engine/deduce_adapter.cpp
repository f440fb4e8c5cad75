#include "engine/deduce_adapter.h"

#include <utility>

#include "deid/deidentifier.h"
#include "engine/cache.h"

namespace engine {

// Order: full date, name, place of the appointment, mobile number, e-mail
// address made of the name, BSN (123456782 passes the eleven-test).
const char32_t* const WARMUP_SAMPLE_TEXT =
    U"Op 14 maart 2023 had Sanne Jansen een afspraak in Zwolle. "
    U"Zij is bereikbaar op 0612345678 en via sanne.jansen@example.nl. "
    U"Haar BSN 123456782 staat in het dossier.";

DeduceSlot::DeduceSlot(Factory factory) : factory_(std::move(factory)) {}

const deid::Library& DeduceSlot::get() {
  if (!instance_) {
    auto made = factory_();  // a throw stores nothing; the next call starts again
    if (!made) throw deid::CacheError("De de-identificatiebibliotheek kon niet worden geladen.");
    instance_ = std::move(made);
  }
  return *instance_;
}

void DeduceSlot::warmup() {
  if (warmed_up_) return;
  const deid::Library& deduce = get();
  const deid::Document doc =
      deduce.deidentify(WARMUP_SAMPLE_TEXT, std::nullopt, deid::FilterGroups{});
  static_cast<void>(doc.deidentified_text.size());  // read once, then dropped
  warmed_up_ = true;
}

namespace {

// The process-wide slot: the one piece of mutable state the engine keeps
// beyond a run (see the header for why it needs no lock).
DeduceSlot& process_slot() {
  static DeduceSlot slot([]() -> std::unique_ptr<deid::Library> {
    const auto cache = ensure_cache_seeded();
    return std::make_unique<deid::Deidentifier>(cache);
  });
  return slot;
}

}  // namespace

const deid::Library& get_deduce() { return process_slot().get(); }

void warmup_deducefy() { process_slot().warmup(); }

}  // namespace engine

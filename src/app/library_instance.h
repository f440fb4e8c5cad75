// The de-identification library instance of the process and its warm-up.
//
// A front end makes the instance once, on a worker thread, with
// warmup_deducefy(): it seeds the per-user lookup cache when needed
// (ensure_cache_seeded), loads the library from it and de-identifies the
// warm-up sample once. The front end keeps the instance for the life of the
// process and hands it to every run by reference (MainController); the
// instance is immutable and may serve several threads at once. Nothing here
// keeps state of its own. Failures of seeding, loading and de-identifying
// reach the caller unchanged.
#pragma once

#include <memory>

#include "deid/library.h"

namespace app {

// The warm-up sample: three short Dutch sentences with a full date, a name, a
// place, a mobile number, an e-mail address and a BSN.
extern const char32_t* const WARMUP_SAMPLE_TEXT;

// Seeds the per-user cache when needed and loads the library from it.
std::unique_ptr<const deid::Library> load_deduce();

// De-identifies the warm-up sample once with every filter group on.
void warm_up(const deid::Library& deduce);

// load_deduce() and then warm_up() on the instance; gives the instance.
std::unique_ptr<const deid::Library> warmup_deducefy();

}  // namespace app

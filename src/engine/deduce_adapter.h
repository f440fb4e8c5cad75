// The one de-identification library instance of the process, and the
// warm-up that creates it and runs it once before the first run.
//
// `DeduceSlot` holds the instance once a factory call succeeded; it is never
// emptied or replaced. A factory call that throws stores nothing, so the next
// get() starts again from the beginning. The slot also records one
// successful warm-up.
//
// get_deduce() and warmup_deducefy() use one process-wide slot whose factory
// seeds the per-user cache (ensure_cache_seeded) and constructs the library
// on it. This slot is the only process-wide mutable state of the engine. It
// takes no lock: the first call comes from the warm-up thread, and runs
// (which use the instance, one at a time) start only after the warm-up has
// succeeded. Failures of seeding, loading and de-identifying go to the
// caller unchanged.
#pragma once

#include <functional>
#include <memory>

#include "deid/library.h"

namespace engine {

class DeduceSlot {
 public:
  using Factory = std::function<std::unique_ptr<deid::Library>()>;

  explicit DeduceSlot(Factory factory);

  // The instance; the first successful call creates it with the factory.
  const deid::Library& get();
  [[nodiscard]] bool has_instance() const { return instance_ != nullptr; }

  // Takes the instance and de-identifies the warm-up sample once with every
  // filter group on; after one success later calls do nothing.
  void warmup();
  [[nodiscard]] bool warmed_up() const { return warmed_up_; }

 private:
  Factory factory_;
  std::unique_ptr<deid::Library> instance_;
  bool warmed_up_ = false;
};

// The warm-up sample: three short Dutch sentences with a full date, a name, a
// place, a mobile number, an e-mail address and a BSN.
extern const char32_t* const WARMUP_SAMPLE_TEXT;

// The process-wide instance (see above).
const deid::Library& get_deduce();

// Warms the process-wide instance up once (see above).
void warmup_deducefy();

}  // namespace engine

/*
 * Loads the lookup table once and keeps it, two lookup views over it and a tokenizer in a const
 * Impl shared by all calls. annotate_until tokenizes the text into a fresh Scan, computes its
 * token features, runs each active detector group in the order of GROUPS, and hands the collected
 * findings to resolve, which settles overlaps. The stop callback is polled before every group and
 * once after all of them, and any stop yields an empty result. lookup_struct and tokenizer give
 * out pointers into Impl by name.
 */
#include "deid/deidentifier.h"

#include <algorithm>
#include <array>
#include <vector>

#include "deid/detectors.h"
#include "deid/lookup_table.h"
#include "deid/lookups.h"
#include "deid/resolve.h"
#include "deid/scan.h"
#include "deid/tokenizer.h"

namespace deid {

namespace {

struct Group {
  FilterGroup group;
  void (*run)(Scan&);
};

// Detector groups in the order they run (the order does not change results).
constexpr std::array<Group, 9> GROUPS = {{
    {FilterGroup::Dates, find_dates},
    {FilterGroup::PhoneNumbers, find_phone_numbers},
    {FilterGroup::EmailAddresses, find_emails},
    {FilterGroup::Urls, find_urls},
    {FilterGroup::Identifiers, find_identifiers},
    {FilterGroup::Ages, find_ages},
    {FilterGroup::Locations, find_locations},
    {FilterGroup::Institutions, find_institutions},
    {FilterGroup::Names, find_names},
}};

}  // namespace

// Members initialize in declaration order, so table already holds the loaded data when
// common_words and street receive it; moving table below them would hand them an unconstructed
// table.
struct Deidentifier::Impl {
  LookupTable table;
  CommonWordLookup common_words{table};
  StreetTableLookup street{table};
  DefaultTokenizer tokenizer;
  explicit Impl(LookupTable t) : table(std::move(t)) {}
};

// An exception from LookupTable::load leaves no Deidentifier behind.
Deidentifier::Deidentifier(const std::filesystem::path& cache_path)
    : impl_(std::make_unique<const Impl>(
          LookupTable::load(cache_path / "cache" / std::string(CACHE_FILE_NAME)))) {}

Deidentifier::~Deidentifier() = default;

std::vector<Annotation> Deidentifier::annotate(std::u32string_view text,
                                               FilterGroupSet active) const {
  // An empty function means no stop is ever checked.
  return annotate_until(text, active, {});
}

std::vector<Annotation> Deidentifier::annotate_until(std::u32string_view text,
                                                     FilterGroupSet active,
                                                     const std::function<bool()>& stop) const {
  Scan s;
  s.text = text;
  s.table = &impl_->table;
  // The stop pointer is set only for a non-empty function, so an empty one is never called.
  if (stop) s.stop = &stop;
  scan_tokens_into(text, s.toks);
  s.prepare();
  for (const Group& g : GROUPS) {
    if (s.stop_now()) return {};
    if (active.contains(g.group)) g.run(s);
  }
  // Catches a stop raised while the last group ran, which the loop's check cannot see.
  if (s.stopped()) return {};
  // Private-use characters always make up protected tokens.
  return resolve(text, std::move(s.found), s.has_protected());
}

// The returned pointers live as long as this Deidentifier; an unknown name gives nullptr.
const LookupStruct* Deidentifier::lookup_struct(std::string_view name) const {
  if (name == COMMON_WORDS_LOOKUP) return &impl_->common_words;
  if (name == "street") return &impl_->street;
  return nullptr;
}

const Tokenizer* Deidentifier::tokenizer(std::string_view name) const {
  return name == "default" ? &impl_->tokenizer : nullptr;
}

}  // namespace deid

#include "deid/deidentifier.h"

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
  std::string_view key;
  void (*run)(Scan&);
};

// Detector groups in the order they run (the order does not change results).
constexpr std::array<Group, 9> GROUPS = {{
    {"dates", find_dates},
    {"phone_numbers", find_phone_numbers},
    {"email_addresses", find_emails},
    {"urls", find_urls},
    {"identifiers", find_identifiers},
    {"ages", find_ages},
    {"locations", find_locations},
    {"institutions", find_institutions},
    {"names", find_names},
}};

}  // namespace

struct Deidentifier::Impl {
  LookupTable table;
  WhitelistLookup whitelist{table};
  StreetTableLookup street{table};
  DefaultTokenizer tokenizer;
  explicit Impl(LookupTable t) : table(std::move(t)) {}
};

Deidentifier::Deidentifier(const std::filesystem::path& cache_path)
    : impl_(std::make_unique<const Impl>(
          LookupTable::load(cache_path / "cache" / std::string(CACHE_FILE_NAME)))) {}

Deidentifier::~Deidentifier() = default;

std::vector<Annotation> Deidentifier::annotate(std::u32string_view text,
                                               const FilterGroups& active) const {
  Scan s;
  s.text = text;
  s.table = &impl_->table;
  s.toks = scan_tokens(text);
  s.prepare();
  for (const Group& g : GROUPS) {
    if (active.contains(std::string(g.key))) g.run(s);
  }
  return resolve(text, std::move(s.found));
}

Document Deidentifier::deidentify(std::u32string_view text,
                                  const std::optional<FilterGroups>& enabled,
                                  const std::optional<FilterGroups>& disabled) const {
  FilterGroups active;
  for (const Group& g : GROUPS) {
    const std::string key(g.key);
    if (enabled && !enabled->contains(key)) continue;
    if (disabled && disabled->contains(key)) continue;
    active.insert(key);
  }
  Document doc;
  doc.annotations = annotate(text, active);
  doc.deidentified_text = render(text, doc.annotations);
  return doc;
}

const LookupStruct* Deidentifier::lookup_struct(std::string_view name) const {
  if (name == "whitelist") return &impl_->whitelist;
  if (name == "street") return &impl_->street;
  return nullptr;
}

const Tokenizer* Deidentifier::tokenizer(std::string_view name) const {
  return name == "default" ? &impl_->tokenizer : nullptr;
}

}  // namespace deid

#include "deid/deidentifier.h"

namespace deid {

struct Deidentifier::Impl {};

Deidentifier::Deidentifier(const std::filesystem::path& cache_path) {
  (void)cache_path;
  impl_ = std::make_unique<Impl>();
}
Deidentifier::~Deidentifier() = default;

Document Deidentifier::deidentify(std::u32string_view text, const std::optional<FilterGroups>&,
                                  const std::optional<FilterGroups>&) const {
  return Document{{}, std::u32string(text)};
}
std::vector<Annotation> Deidentifier::annotate(std::u32string_view, const FilterGroups&) const {
  return {};
}
const LookupStruct* Deidentifier::lookup_struct(std::string_view) const { return nullptr; }
const Tokenizer* Deidentifier::tokenizer(std::string_view) const { return nullptr; }

}  // namespace deid

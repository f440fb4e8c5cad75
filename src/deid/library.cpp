#include "deid/library.h"

#include "deid/resolve.h"

namespace deid {

FilterGroupSet Library::active_groups(const std::optional<FilterGroupSet>& enabled,
                                      const std::optional<FilterGroupSet>& disabled) {
  FilterGroupSet active = enabled.value_or(FilterGroupSet::all());
  if (disabled) {
    for (FilterGroup g : FILTER_GROUPS)
      if (disabled->contains(g)) active.erase(g);
  }
  return active;
}

Document Library::deidentify(std::u32string_view text, const std::optional<FilterGroupSet>& enabled,
                             const std::optional<FilterGroupSet>& disabled) const {
  Document doc;
  doc.annotations = annotate(text, active_groups(enabled, disabled));
  doc.deidentified_text = render(text, doc.annotations);
  return doc;
}

}  // namespace deid

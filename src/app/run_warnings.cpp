/*
 * Builds the Dutch warnings shown before a run: one sentence per extra list whose filter group is
 * disabled, a check whether the input file's stem reads as personal data to the library, and the
 * fixed file-name warnings. The name check only splits the stem into words and asks the library
 * for annotations with the groups left on. The single-file warning's remedy depends on the front
 * end; the batch warning's grammar depends on the count.
 */
#include "app/run_warnings.h"

#include "app/filter_labels.h"
#include "app/service.h"
#include "engine/list_kinds.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace app {
namespace {

std::string unused_list_warning(std::u32string_view kind, deid::FilterGroup group) {
  return "De " + detail::list_label(kind) + " wordt niet gebruikt, omdat de filtergroep " +
         std::string(filter_group_label(group)) + " is uitgeschakeld.";
}

// The stem as words: separators become spaces, letters and digits that
// touch are taken apart.
std::u32string stem_as_words(std::u32string_view stem) {
  std::u32string out;
  // Starting at 0, which is neither letter nor digit, means no space is inserted before the first
  // character.
  char32_t previous = 0;
  for (char32_t c : stem) {
    if (c == U'_' || c == U'-' || c == U'.' || c == U'+') c = U' ';
    // Compared after separators became spaces, so "BSN123" gives "BSN 123" and "a1b" gives "a 1
    // b".
    const bool boundary = (text::is_letter(previous) && text::is_decimal_digit(c)) ||
                          (text::is_decimal_digit(previous) && text::is_letter(c));
    if (boundary) out += U' ';
    out += c;
    previous = c;
  }
  return out;
}

}  // namespace

std::vector<std::string> unused_list_warnings(const Settings& settings) {
  engine::ListPaths lists = settings.extra_names_paths;
  // The single extra_names_path counts as a "patient" list only when extra_names_paths is empty,
  // as in derive_list_map.
  if (lists.empty() && settings.extra_names_path && !settings.extra_names_path->empty())
    lists.emplace_back(U"patient", *settings.extra_names_path);
  std::vector<std::string> out;
  for (const auto& [kind, path] : lists) {
    if (path.empty()) continue;
    // The else-if gives at most one warning per list; a kind that is neither person nor location
    // gives none.
    if (engine::is_person_key(kind) && settings.disabled_groups.contains(deid::FilterGroup::Names))
      out.push_back(unused_list_warning(kind, deid::FilterGroup::Names));
    else if (engine::is_location_key(kind) &&
             settings.disabled_groups.contains(deid::FilterGroup::Locations))
      out.push_back(unused_list_warning(kind, deid::FilterGroup::Locations));
  }
  return out;
}

bool name_has_personal_data(const deid::Library& deduce, const std::filesystem::path& file,
                            deid::FilterGroupSet disabled) {
  const std::u32string words = stem_as_words(text::utf8_to_u32(detail::file_stem(file)));
  // Any annotation at all counts as personal data.
  return !deduce.annotate(words, disabled.complement()).empty();
}

std::string file_name_warning(WarningFront front) {
  std::string out =
      "De naam van het invoerbestand lijkt persoonsgegevens te bevatten; die naam komt terug in "
      "de namen van het uitvoer- en logbestand.";
  if (front == WarningFront::CommandLine) {
    out += " Kies een andere naam met --uitvoernaam NAAM of hernoem het bestand.";
  } else {
    out += " Hernoem het bestand voordat u start.";
  }
  return out;
}

std::string batch_file_names_warning(std::size_t count) {
  // Only a count of exactly 1 takes the singular; 0 reads "0 invoerbestanden lijken".
  return "De namen van " + std::to_string(count) +
         (count == 1 ? " invoerbestand lijkt" : " invoerbestanden lijken") +
         " persoonsgegevens te bevatten; de uitvoerbestanden krijgen dezelfde namen. Hernoem die "
         "bestanden voordat u de map anonimiseert.";
}

}  // namespace app

// Fuzz target for the de-identification library on the shipped lookup cache:
// random text, with fuzzer-chosen filter groups switched off (see
// fuzz_input.h), through annotate and deidentify.
// Checks: every annotation lies in the text with start < end, they come in
// order of start without overlapping, each tag is one the library gives and
// belongs to a group that is on, the annotation's text is the slice it
// covers, and no annotation covers a private-use character (U+E000..U+E0FF);
// deidentify gives the same annotations whether the groups are named as
// enabled or as disabled; its text is the input with each annotation
// replaced by "[TAG-n]", n counting from 1 per tag in order of first
// appearance of the same text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "deid/deidentifier.h"
#include "fuzz_input.h"
#include "text/unicode.h"

namespace {

using fuzzing::check;

void check_annotations(std::u32string_view text, const std::vector<deid::Annotation>& found,
                       deid::FilterGroupSet disabled) {
  std::size_t previous_end = 0;
  for (const deid::Annotation& a : found) {
    check(a.start_char < a.end_char, "empty or reversed annotation");
    check(a.end_char <= text.size(), "annotation beyond the text");
    check(a.start_char >= previous_end, "annotations out of order or overlapping");
    previous_end = a.end_char;
    const fuzzing::Group* group = fuzzing::group_of(a.tag);
    check(group != nullptr, "unknown tag");
    check(!disabled.contains(group->group), "tag of a switched-off group");
    const std::u32string_view slice = text.substr(a.start_char, a.end_char - a.start_char);
    check(a.text == slice, "annotation text differs from its slice");
    check(std::none_of(slice.begin(), slice.end(), fuzzing::is_private_use),
          "annotation covers a private-use character");
  }
}

// The deidentified text as the contract describes it, written plainly.
std::u32string expected_rendering(std::u32string_view text,
                                  const std::vector<deid::Annotation>& found) {
  std::map<std::u32string, std::size_t> last_number;  // per tag
  std::map<std::pair<std::u32string, std::u32string>, std::size_t> numbers;
  std::u32string out;
  std::size_t pos = 0;
  for (const deid::Annotation& a : found) {
    out += text.substr(pos, a.start_char - pos);
    auto [it, added] = numbers.try_emplace({a.tag, a.text}, 0);
    if (added) it->second = ++last_number[a.tag];
    out +=
        U"[" + text::to_upper(a.tag) + U"-" + text::utf8_to_u32(std::to_string(it->second)) + U"]";
    pos = a.end_char;
  }
  out += text.substr(pos);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::Input in = fuzzing::read_input(data, size);
  const deid::Deidentifier& library = fuzzing::library();

  const deid::FilterGroupSet active = in.disabled.complement();
  const std::vector<deid::Annotation> found = library.annotate(in.text, active);
  check_annotations(in.text, found, in.disabled);

  // Option 1: the same groups given as the enabled ones instead.
  const deid::Document doc = (in.options & 1U) != 0
                                 ? library.deidentify(in.text, active, std::nullopt)
                                 : library.deidentify(in.text, std::nullopt, in.disabled);
  check(doc.annotations == found, "deidentify and annotate disagree");
  check(doc.deidentified_text == expected_rendering(in.text, found),
        "deidentified text differs from the annotations");
  return 0;
}

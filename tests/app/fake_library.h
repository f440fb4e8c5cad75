// A stand-in de-identification library for run-service tests: annotates
// every occurrence of a few fixed words, and lets a test act (set a cancel
// flag, throw) while a chunk is being de-identified.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "deid/library.h"

namespace app_test {

class FakeLibrary : public deid::Library {
 public:
  // (word, tag) pairs; every occurrence of the word is annotated.
  std::vector<std::pair<std::u32string, std::u32string>> words = {
      {U"Jansen", U"persoon"}, {U"Utrecht", U"locatie"}, {U"12-03-1980", U"datum"}};
  // Called at the start of each annotate with the text it gets, on the
  // pipeline's worker threads when it has more than one.
  std::function<void(std::u32string_view)> on_deidentify;
  mutable std::atomic<int> calls = 0;

  std::vector<deid::Annotation> annotate(std::u32string_view text,
                                         deid::FilterGroupSet) const override {
    ++calls;
    if (on_deidentify) on_deidentify(text);
    struct {
      std::vector<deid::Annotation> annotations;
    } doc;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      for (const auto& [word, tag] : words) {
        if (text.substr(pos, word.size()) == word) {
          doc.annotations.push_back({tag, word, pos, pos + word.size()});
          pos += word.size() - 1;
          break;
        }
      }
    }
    return doc.annotations;
  }
  const deid::LookupStruct* lookup_struct(std::string_view) const override { return nullptr; }
  const deid::Tokenizer* tokenizer(std::string_view) const override { return nullptr; }
};

}  // namespace app_test

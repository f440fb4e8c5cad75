// A de-identification library for tests: annotates fixed literal terms with
// fixed tags, records what it was given, and optionally offers a "whitelist"
// word lookup, a "street" lookup and a whitespace tokenizer. Safe to call
// from several threads at once, as the real one.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deid/library.h"
#include "engine/core.h"

namespace engine::testing {

class FakeWordLookup final : public deid::WordLookup {
 public:
  explicit FakeWordLookup(std::set<std::u32string, std::less<>> words) : words_(std::move(words)) {}
  [[nodiscard]] bool contains(std::u32string_view word) const override {
    return words_.find(word) != words_.end();
  }

 private:
  std::set<std::u32string, std::less<>> words_;
};

// Streets as word sequences.
class FakeStreetLookup final : public deid::StreetLookup {
 public:
  explicit FakeStreetLookup(std::vector<std::vector<std::u32string>> streets)
      : streets_(std::move(streets)) {}
  [[nodiscard]] std::size_t longest_matching_prefix(
      std::span<const std::u32string_view> words) const override {
    std::size_t best = 0;
    for (const auto& street : streets_) {
      if (street.size() > words.size() || street.size() <= best) continue;
      if (std::equal(street.begin(), street.end(), words.begin())) best = street.size();
    }
    return best;
  }

 private:
  std::vector<std::vector<std::u32string>> streets_;
};

// Tokens are runs of characters other than spaces and line breaks.
class SpaceTokenizer final : public deid::Tokenizer {
 public:
  [[nodiscard]] std::vector<deid::Token> tokenize(std::u32string_view text) const override {
    std::vector<deid::Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && is_sep(text[i])) ++i;
      const std::size_t start = i;
      while (i < text.size() && !is_sep(text[i])) ++i;
      if (i > start) tokens.push_back({std::u32string(text.substr(start, i - start)), start, i});
    }
    return tokens;
  }

 private:
  static bool is_sep(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r' || c == U'\t'; }
};

struct FakeTerm {
  std::u32string text;
  std::u32string tag;
};

class FakeLibrary final : public deid::Library {
 public:
  explicit FakeLibrary(std::vector<FakeTerm> terms = {}) : terms_(std::move(terms)) {}

  // Every non-overlapping occurrence of each term (earlier terms win ties).
  [[nodiscard]] std::vector<deid::Annotation> annotate(std::u32string_view text,
                                                       deid::FilterGroupSet active) const override {
    {
      const std::lock_guard lock(*record_mutex_);
      ++calls;
      seen_texts.emplace_back(text);
      seen_active.push_back(active);
      if (fail_on_call && calls == *fail_on_call) throw deid::CacheError("fake failure");
    }
    if (fail_on_text && text.find(*fail_on_text) != std::u32string_view::npos)
      throw deid::CacheError("fake failure");
    struct {
      std::vector<deid::Annotation> annotations;
    } doc;
    std::vector<bool> taken(text.size(), false);
    for (const auto& term : terms_) {
      for (std::size_t pos = text.find(term.text); pos != std::u32string_view::npos;
           pos = text.find(term.text, pos + 1)) {
        const std::size_t end = pos + term.text.size();
        if (std::any_of(taken.begin() + static_cast<std::ptrdiff_t>(pos),
                        taken.begin() + static_cast<std::ptrdiff_t>(end),
                        [](bool b) { return b; })) {
          continue;
        }
        std::fill(taken.begin() + static_cast<std::ptrdiff_t>(pos),
                  taken.begin() + static_cast<std::ptrdiff_t>(end), true);
        doc.annotations.push_back({term.tag, term.text, pos, end});
      }
    }
    // Deliberately not in text order: the pipeline must sort.
    std::reverse(doc.annotations.begin(), doc.annotations.end());
    return doc.annotations;
  }

  [[nodiscard]] const deid::LookupStruct* lookup_struct(std::string_view name) const override {
    if (name == "whitelist") return whitelist.get();
    if (name == "street") return streets.get();
    return nullptr;
  }
  [[nodiscard]] const deid::Tokenizer* tokenizer(std::string_view name) const override {
    return name == "default" ? tokenizer_.get() : nullptr;
  }

  void with_tokenizer() { tokenizer_ = std::make_unique<SpaceTokenizer>(); }

  std::unique_ptr<deid::LookupStruct> whitelist;
  std::unique_ptr<deid::LookupStruct> streets;
  std::optional<int> fail_on_call;             // the n-th annotate call throws
  std::optional<std::u32string> fail_on_text;  // a call with this in its text throws
  // What the calls were given, in the order they were made.
  mutable int calls = 0;
  mutable std::vector<std::u32string> seen_texts;
  mutable std::vector<deid::FilterGroupSet> seen_active;

 private:
  std::shared_ptr<std::mutex> record_mutex_ = std::make_shared<std::mutex>();  // movable
  std::vector<FakeTerm> terms_;
  std::unique_ptr<deid::Tokenizer> tokenizer_;
};

// A line source over fixed lines that counts how many lines were pulled.
struct CountingLines {
  std::vector<std::u32string> lines;
  std::size_t pulled = 0;

  LineSource source() {
    return [this]() -> std::optional<std::u32string> {
      if (pulled == lines.size()) return std::nullopt;
      return lines[pulled++];
    };
  }
};

}  // namespace engine::testing

#include "engine/alias_pattern.h"

#include <algorithm>

#include "engine/list_terms.h"
#include "engine/name_split.h"
#include "engine/term_trie.h"
#include "text/unicode.h"

namespace engine {
namespace {

// An alias key and the persons (canonical names) it can stand for.
struct Alias {
  std::u32string key;
  std::set<std::u32string> persons;
};

class AliasCollector {
 public:
  void add(std::u32string_view part, const std::u32string& canonical) {
    std::u32string key = term_key(part);
    if (key.empty()) return;
    auto [it, added] = index_.try_emplace(key, aliases_.size());
    if (added) aliases_.push_back({std::move(key), {}});
    aliases_[it->second].persons.insert(canonical);
  }
  [[nodiscard]] std::vector<Alias>& aliases() { return aliases_; }

 private:
  std::map<std::u32string, std::size_t> index_;
  std::vector<Alias> aliases_;
};

bool only_whitespace(std::u32string_view s) { return text::trim(s).empty(); }

// The persons of one alias: per term key the smallest written form.
std::vector<std::u32string> distinct_persons(const std::set<std::u32string>& persons) {
  if (persons.size() == 1) return {*persons.begin()};
  std::vector<std::u32string> out;
  const std::vector<std::u32string> all(persons.begin(), persons.end());
  for (const auto& [key, texts] : detail::group_by_key(all)) out.push_back(*texts.begin());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

const std::set<std::u32string>& common_words_set() {
  static const std::set<std::u32string> words = {
      U"achter",  U"andere",     U"beide",    U"beneden",  U"binnen",    U"boven",     U"bruine",
      U"buiten",  U"daarna",     U"eerste",   U"gisteren", U"goede",     U"groene",    U"groot",
      U"grote",   U"hoge",       U"klein",    U"kleine",   U"korte",     U"laatste",   U"lage",
      U"lange",   U"linker",     U"midden",   U"morgen",   U"nieuw",     U"nieuwe",    U"oude",
      U"rechter", U"rode",       U"vanavond", U"vandaag",  U"vanmiddag", U"vanmorgen", U"vannacht",
      U"verder",  U"vervolgens", U"volgende", U"voor",     U"vorige",    U"witte",     U"zwarte"};
  return words;
}

void NameAliasPattern::set_common_words(const CommonWordTest& is_common_word) {
  std::set<std::u32string> words;
  for (const std::u32string& key : capitalized_only) {
    if (key.find(U' ') != std::u32string::npos) continue;
    if (common_words_set().contains(key) ||
        (!first_names.contains(key) && is_common_word && is_common_word(key)))
      words.insert(key);
  }
  common_words = std::move(words);
}

namespace detail {

std::map<std::u32string, std::set<std::u32string>> group_by_key(
    const std::vector<std::u32string>& values) {
  std::map<std::u32string, std::set<std::u32string>> groups;
  for (const std::u32string& v : values) groups[term_key(v)].insert(v);
  return groups;
}

std::vector<std::u32string> core_words(std::u32string_view name) {
  std::vector<std::u32string> words;
  std::u32string cur;
  auto flush = [&] {
    if (!cur.empty() && !tussenvoegsels_cf().contains(text::casefold(cur))) words.push_back(cur);
    cur.clear();
  };
  for (char32_t c : text::trim(name)) {
    if (is_separator_char(c))
      flush();
    else
      cur.push_back(c);
  }
  flush();
  return words;
}

}  // namespace detail

bool has_capitalized_core(std::u32string_view raw) {
  const auto words = detail::core_words(raw);
  return std::any_of(words.begin(), words.end(),
                     [](const std::u32string& w) { return text::is_upper(w.front()); });
}

std::shared_ptr<NameAliasPattern> build_name_alias_pattern_from_names(
    const std::vector<std::u32string>& names, bool include_first, bool include_last,
    bool include_full, bool unique_only, std::size_t min_alias_len) {
  std::set<std::u32string> full_keys;
  std::set<std::u32string> first_keys;
  AliasCollector collector;
  for (const std::u32string& name : names) {
    if (only_whitespace(name)) continue;
    const NameParts parts = split_dutch_full_name(name);
    if (parts.full.empty()) continue;
    full_keys.insert(term_key(parts.full));
    if (!parts.first.empty() && !parts.last.empty()) first_keys.insert(term_key(parts.first));
    if (include_full && parts.full.size() >= min_alias_len) collector.add(parts.full, parts.full);
    if (include_first && !parts.first.empty() && parts.first.size() >= min_alias_len)
      collector.add(parts.first, parts.full);
    if (include_last && !parts.last.empty() && parts.last.size() >= min_alias_len)
      collector.add(parts.last, parts.full);
  }
  std::vector<Alias>& aliases = collector.aliases();
  if (aliases.empty()) return nullptr;

  auto result = std::make_shared<NameAliasPattern>();
  for (const Alias& alias : aliases) {
    const std::vector<std::u32string> persons = distinct_persons(alias.persons);
    if (unique_only && persons.size() > 1) {
      result->ambiguous_aliases.insert(alias.key);
      result->alias_to_canonical[alias.key] = alias.key;
    } else {
      result->alias_to_canonical[alias.key] = persons.front();
    }
    if (!full_keys.contains(alias.key) || detail::core_words(alias.key).size() <= 1)
      result->capitalized_only.insert(alias.key);
    if (first_keys.contains(alias.key)) result->first_names.insert(alias.key);
  }
  std::stable_sort(aliases.begin(), aliases.end(),
                   [](const Alias& a, const Alias& b) { return a.key.size() > b.key.size(); });
  std::vector<FlexibleTerm> terms;
  terms.reserve(aliases.size());
  for (const Alias& alias : aliases) terms.push_back({alias.key, false});
  result->pattern = build_flexible_matcher(terms);
  return result;
}

std::shared_ptr<NameAliasPattern> build_name_alias_pattern(
    const std::optional<std::filesystem::path>& pad, bool include_first, bool include_last,
    bool include_full, bool unique_only, std::size_t min_alias_len) {
  const std::vector<std::u32string> lines = read_lines_smart(pad);
  if (lines.empty()) return nullptr;
  return build_name_alias_pattern_from_names(lines, include_first, include_last, include_full,
                                             unique_only, min_alias_len);
}

}  // namespace engine

#include "engine/alias_pattern.h"

#include <algorithm>

#include "engine/list_terms.h"
#include "engine/list_windows.h"
#include "engine/name_split.h"
#include "engine/term_trie.h"
#include "text/unicode.h"

namespace engine {
namespace {

bool only_whitespace(std::u32string_view s) { return text::trim(s).empty(); }

std::size_t hash_key(std::u32string_view key) { return std::hash<std::u32string_view>{}(key); }

// The number of words of a term key that are not one-word tussenvoegsels,
// counted up to two.
std::size_t core_word_count(std::u32string_view key) {
  std::size_t n = 0;
  std::size_t from = 0;
  while (from <= key.size() && n < 2) {
    std::size_t to = key.find(U' ', from);
    if (to == std::u32string_view::npos) to = key.size();
    const std::u32string_view word = key.substr(from, to - from);
    if (!word.empty() && !tussenvoegsels_cf().contains(text::casefold(word))) ++n;
    from = to + 1;
  }
  return n;
}

// Open-addressing slots over records that know their key: `key_of(i)` is
// the key of record i. Slots hold record index + 1 (0 is free) and stay at
// most half full.
template <typename KeyOf>
std::uint32_t* find_slot(std::vector<std::uint32_t>& slots, std::u32string_view key,
                         const KeyOf& key_of) {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash_key(key) & mask;; i = (i + 1) & mask) {
    if (slots[i] == 0 || key_of(slots[i] - 1) == key) return &slots[i];
  }
}

template <typename KeyOf>
void rehash(std::vector<std::uint32_t>& slots, std::size_t records, const KeyOf& key_of) {
  std::size_t size = 16;
  while (size < records * 2 + 2) size *= 2;
  slots.assign(size, 0);
  for (std::size_t r = 0; r < records; ++r)
    *find_slot(slots, key_of(static_cast<std::uint32_t>(r)), key_of) =
        static_cast<std::uint32_t>(r + 1);
}

}  // namespace

// Builds one pattern: interns every term key once in the pattern's text
// arena, keeps per key whether it is some person's full name or given names
// and which alias it is, and per alias its first person and the smallest
// written full name among its persons.
class AliasPatternBuilder {
 public:
  explicit AliasPatternBuilder(NameAliasPattern& out) : out_(out) {}

  // Room for `names` names of `chars` code points in all: each is written
  // once and gives up to three keys (full name, given names, surname) of
  // about its length. Growing the arena by doubling instead copied it
  // again and again and touched fresh pages each time.
  void reserve(std::size_t names, std::size_t chars) {
    out_.text_.reserve(3 * chars);
    keys_.reserve(3 * names);
    pending_.reserve(3 * names);
  }

  void add_name(const NameParts& parts, bool include_first, bool include_last, bool include_full,
                std::size_t min_alias_len) {
    term_key_into(parts.full, key_);
    const std::uint32_t person = intern(key_);
    keys_[person].full = true;
    if (!parts.first.empty() && !parts.last.empty()) {
      term_key_into(parts.first, key_);
      keys_[intern(key_)].first = true;
    }
    const auto written_at = static_cast<std::uint32_t>(out_.text_.size());
    const auto written = Span32{written_at, static_cast<std::uint32_t>(parts.full.size())};
    out_.text_ += parts.full;
    if (include_full && parts.full.size() >= min_alias_len) add_alias(parts.full, person, written);
    if (include_first && !parts.first.empty() && parts.first.size() >= min_alias_len)
      add_alias(parts.first, person, written);
    if (include_last && !parts.last.empty() && parts.last.size() >= min_alias_len)
      add_alias(parts.last, person, written);
  }

  [[nodiscard]] bool empty() const { return pending_.empty(); }

  // Fills the pattern's aliases in pattern order and its slots; gives the
  // keys in pattern order, as views into the pattern's text.
  std::vector<TermTrie::TermView> finish(bool unique_only) {
    std::vector<std::uint32_t> order(pending_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return keys_[pending_[a].key].span.size > keys_[pending_[b].key].span.size;
    });
    out_.aliases_.reserve(order.size());
    for (const std::uint32_t i : order) {
      const Pending& p = pending_[i];
      const Key& k = keys_[p.key];
      NameAliasPattern::Alias a;
      a.key_at = k.span.at;
      a.key_size = k.span.size;
      const bool ambiguous = unique_only && p.several_persons;
      const Span32 canonical = ambiguous ? k.span : p.smallest;
      a.canonical_at = canonical.at;
      a.canonical_size = canonical.size;
      const std::u32string_view key = view(k.span);
      if (ambiguous) a.flags |= NameAliasPattern::AMBIGUOUS;
      if (!k.full || core_word_count(key) <= 1) a.flags |= NameAliasPattern::CAPITALIZED_ONLY;
      if (k.first) a.flags |= NameAliasPattern::FIRST_NAME;
      out_.aliases_.push_back(a);
    }
    pending_ = {};
    keys_ = {};
    key_slots_ = {};
    const auto alias_key = [this](std::uint32_t r) { return out_.key(out_.aliases_[r]); };
    rehash(out_.slots_, out_.aliases_.size(), alias_key);
    out_.text_.shrink_to_fit();
    std::vector<TermTrie::TermView> terms;
    terms.reserve(out_.aliases_.size());
    for (const NameAliasPattern::Alias& a : out_.aliases_) terms.push_back({out_.key(a), false});
    return terms;
  }

 private:
  struct Span32 {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  struct Key {
    Span32 span;
    std::uint32_t alias = NONE;
    bool full = false;   // the full-name key of some person
    bool first = false;  // the given-names key of some person with a surname
  };
  struct Pending {
    std::uint32_t key = 0;
    std::uint32_t person = 0;  // key index of the first person's full name
    Span32 smallest;           // smallest written full name among its persons
    bool several_persons = false;
  };
  static constexpr std::uint32_t NONE = 0xFFFFFFFFU;

  [[nodiscard]] std::u32string_view view(Span32 s) const {
    return std::u32string_view(out_.text_).substr(s.at, s.size);
  }

  std::uint32_t intern(const std::u32string& key) {
    const auto key_of = [this](std::uint32_t r) { return view(keys_[r].span); };
    if (keys_.size() * 2 + 2 > key_slots_.size()) rehash(key_slots_, keys_.size(), key_of);
    std::uint32_t* slot = find_slot(key_slots_, key, key_of);
    if (*slot != 0) return *slot - 1;
    Key k;
    k.span = {static_cast<std::uint32_t>(out_.text_.size()),
              static_cast<std::uint32_t>(key.size())};
    out_.text_ += key;
    keys_.push_back(k);
    *slot = static_cast<std::uint32_t>(keys_.size());
    return *slot - 1;
  }

  void add_alias(std::u32string_view part, std::uint32_t person, Span32 written) {
    term_key_into(part, key_);
    if (key_.empty()) return;
    const std::uint32_t k = intern(key_);
    if (keys_[k].alias == NONE) {
      keys_[k].alias = static_cast<std::uint32_t>(pending_.size());
      pending_.push_back({k, person, written, false});
      return;
    }
    Pending& p = pending_[keys_[k].alias];
    if (p.person != person) p.several_persons = true;
    if (view(written) < view(p.smallest)) p.smallest = written;
  }

  NameAliasPattern& out_;
  std::u32string key_;  // the key being interned (no string per name)
  std::vector<Key> keys_;
  std::vector<std::uint32_t> key_slots_;
  std::vector<Pending> pending_;  // first-seen order
};

const NameAliasPattern::Alias* NameAliasPattern::find(std::u32string_view key) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash_key(key) & mask; slots_[i] != 0; i = (i + 1) & mask) {
    const Alias& a = aliases_[slots_[i] - 1];
    if (this->key(a) == key) return &a;
  }
  return nullptr;
}

std::set<std::u32string> NameAliasPattern::keys_with(std::uint8_t flags) const {
  std::set<std::u32string> keys;
  for (const Alias& a : aliases_)
    if ((a.flags & flags) == flags) keys.emplace(key(a));
  return keys;
}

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
  for (Alias& a : aliases_) {
    a.flags &= static_cast<std::uint8_t>(~COMMON);
    if (!(a.flags & CAPITALIZED_ONLY)) continue;
    const std::u32string_view k = key(a);
    if (k.find(U' ') != std::u32string_view::npos) continue;
    if (common_words_set().contains(std::u32string(k)) ||
        (!(a.flags & FIRST_NAME) && is_common_word && is_common_word(k)))
      a.flags |= COMMON;
  }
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
  // The core words of `raw` without making them: only a word that begins
  // with a capital counts, and only one no longer than the longest particle
  // can be a particle (folding never shortens a word). Asked of every
  // person hit in a chunk.
  static const std::size_t longest_particle = [] {
    std::size_t n = 0;
    for (const auto& p : tussenvoegsels_cf()) n = std::max(n, p.size());
    return n;
  }();
  const std::u32string_view name = text::trim(raw);
  for (std::size_t i = 0; i < name.size();) {
    if (is_separator_char(name[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < name.size() && !is_separator_char(name[j])) ++j;
    const std::u32string_view word = name.substr(i, j - i);
    if (text::is_upper(word.front()) &&
        (word.size() > longest_particle || !tussenvoegsels_cf().contains(text::casefold(word))))
      return true;
    i = j;
  }
  return false;
}

std::shared_ptr<NameAliasPattern> build_name_alias_pattern_from_names(
    const std::vector<std::u32string>& names, bool include_first, bool include_last,
    bool include_full, bool unique_only, std::size_t min_alias_len, const StopCheck& stop) {
  auto result = std::make_shared<NameAliasPattern>();
  AliasPatternBuilder builder(*result);
  std::size_t chars = 0;
  for (const std::u32string& name : names) chars += name.size();
  builder.reserve(names.size(), chars);
  StopPoll poll(stop);
  for (const std::u32string& name : names) {
    poll.tick();
    if (only_whitespace(name)) continue;
    const NameParts parts = split_dutch_full_name(name);
    if (parts.full.empty()) continue;
    builder.add_name(parts, include_first, include_last, include_full, min_alias_len);
  }
  if (builder.empty()) return nullptr;
  const std::vector<TermTrie::TermView> terms = builder.finish(unique_only);
  poll.check();
  result->pattern = std::make_shared<const TermTrie>(
      TermTrie::Style::Flexible, std::span<const TermTrie::TermView>(terms), stop);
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

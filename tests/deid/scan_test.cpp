// Token flags and classes: Scan::next must find the same tokens as a walk over every
// token record, also across the 64-token words of the class bit sets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "deid/cache_builder.h"
#include "deid/scan.h"

namespace {

using deid::Scan;
using deid::TokenKind;
namespace cls = deid::cls;

TEST(Scan, NextFindsTheTokensOfEachClass) {
  // About 330 tokens: words, capitals, numbers, punctuation, a web address
  // and record keywords, in an order that does not repeat every 64 tokens.
  std::u32string text;
  for (int i = 0; i < 30; ++i) {
    text += U"De patiënt (" + std::u32string(1, static_cast<char32_t>(U'0' + i % 10)) +
            U"4 jr) zag dr. Jansen op zorg.nl @ 3e dag";
    text += i % 3 == 0 ? U", nr. 12345\n" : U". ";
  }
  deid::CacheBuilder lists;
  lists.add_entries({U"nr"}, deid::flag::ID_KEYWORD, 0);
  const deid::LookupTable table = lists.build();
  Scan s;
  s.text = text;
  s.table = &table;
  s.toks = deid::scan_tokens(text);
  s.prepare();
  ASSERT_GT(s.size(), 200U);

  auto digit_first = [&](std::size_t i) {
    const char32_t c = text[s.toks[i].start];
    return s.toks[i].is_alnum() && c >= U'0' && c <= U'9';
  };
  auto after_keyword = [&](std::size_t i) {
    for (std::size_t k = 1; k <= 4 && k <= i; ++k) {
      if (s.toks[i - k].flags & deid::flag::ID_KEYWORD) return true;
    }
    return false;
  };
  struct Class {
    const char* name;
    std::uint16_t mask;
    std::function<bool(std::size_t)> holds;
  };
  const Class classes[] = {
      {"word", cls::WORD, [&](std::size_t i) { return s.toks[i].kind == TokenKind::Word; }},
      {"number", cls::NUMBER, [&](std::size_t i) { return s.toks[i].kind == TokenKind::Number; }},
      {"digit first", cls::DIGIT_FIRST, digit_first},
      {"capital", cls::CAPITAL,
       [&](std::size_t i) {
         return s.toks[i].kind == TokenKind::Word && (s.toks[i].shape == deid::Shape::Capitalized ||
                                                      s.toks[i].shape == deid::Shape::Upper);
       }},
      {"mark", cls::MARK, [&](std::size_t i) { return s.punct(i, U'@') || s.punct(i, U'('); }},
      {"url start", cls::URL_START, [&](std::size_t i) { return s.tok_text(i) == U"zorg"; }},
      {"after a keyword", cls::ID_NEAR, after_keyword},
      {"number or capital", cls::NUMBER | cls::CAPITAL,
       [&](std::size_t i) {
         return s.toks[i].kind == TokenKind::Number ||
                (s.toks[i].kind == TokenKind::Word &&
                 (s.toks[i].shape == deid::Shape::Capitalized ||
                  s.toks[i].shape == deid::Shape::Upper));
       }},
  };
  for (const Class& c : classes) {
    for (std::size_t i = 0; i <= s.size(); ++i) {
      std::size_t expected = i;
      while (expected < s.size() && !c.holds(expected)) ++expected;
      ASSERT_EQ(s.next(i, c.mask), expected) << c.name << " from token " << i;
    }
  }
}

TEST(Scan, LookupsOfOneThreadKeepTablesApart) {
  // The lookup memo outlives a call: a word looked up in one table must not
  // answer for another table, also when the calls alternate.
  deid::CacheBuilder a_lists;
  a_lists.add_entries({U"jansen"}, deid::flag::SURNAME, 0);
  a_lists.add_entries({U"lange laan"}, deid::flag::STREET, deid::flag::PREFIX_STREET);
  deid::CacheBuilder b_lists;
  b_lists.add_entries({U"jansen"}, deid::flag::PLACE, 0);
  const deid::LookupTable a = a_lists.build();
  const deid::LookupTable b = b_lists.build();
  const deid::LookupTable a_copy = a;  // shares a's entries
  const std::u32string text = U"Jansen woont aan de Lange Laan";
  const auto flags_of_first = [&](const deid::LookupTable& table) {
    Scan s;
    s.text = text;
    s.table = &table;
    s.toks = deid::scan_tokens(text);
    s.prepare();
    const std::size_t street = s.longest(4, deid::flag::STREET, deid::flag::PREFIX_STREET);
    return std::pair{s.toks[0].flags, street};
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(flags_of_first(a).first, deid::flag::SURNAME);
    EXPECT_EQ(flags_of_first(b), (std::pair<deid::Flags, std::size_t>{deid::flag::PLACE, 0}));
    EXPECT_EQ(flags_of_first(a_copy).first, deid::flag::SURNAME);
  }
  EXPECT_EQ(flags_of_first(a).second, 2U);
}

TEST(Scan, ScansOfOneThreadShareNoState) {
  // A scan reuses the buffers of the one before it on its thread. What a
  // short text's scan holds must not depend on what an earlier, longer text
  // (with a protected run, capitals and folded words) left in them, nor on
  // whether it got the thread's buffers or fresh ones.
  deid::CacheBuilder lists;
  lists.add_entries({U"jansen"}, deid::flag::SURNAME, 0);
  lists.add_entries({U"lange laan"}, deid::flag::STREET, deid::flag::PREFIX_STREET);
  const deid::LookupTable table = lists.build();
  std::u32string earlier;
  for (int i = 0; i < 200; ++i) earlier += U"ÉÉN Lange Laan \uE000\uE001 JANSEN zag Zoë.\n";
  const std::u32string text = U"mw. jansen woont aan de Lange Laan 3";

  struct Seen {
    std::vector<std::tuple<std::size_t, std::size_t, std::uint64_t, deid::Flags>> toks;
    std::vector<std::tuple<std::u32string, std::uint32_t, std::uint16_t>> feats;
    std::vector<std::size_t> next_capital;
    bool has_protected = false;
    bool operator==(const Seen&) const = default;
  };
  const auto scan = [&](std::u32string_view t) {
    auto s = std::make_unique<Scan>();
    s->text = t;
    s->table = &table;
    deid::scan_tokens_into(t, s->toks);
    s->prepare();
    return s;
  };
  const auto seen = [](const Scan& s) {
    Seen out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      out.toks.emplace_back(s.toks[i].start, s.toks[i].end, s.toks[i].hash, s.toks[i].flags);
      out.feats.emplace_back(std::u32string(s.folded(i)), s.feats[i].words, s.feats[i].traits);
      out.next_capital.push_back(s.next(i, cls::CAPITAL));
    }
    out.has_protected = s.has_protected();
    return out;
  };

  scan(earlier).reset();  // leaves its buffers to the thread
  const Seen after_earlier = seen(*scan(text));
  const auto holder = scan(earlier);  // keeps the thread's buffers
  EXPECT_TRUE(holder->has_protected());
  const Seen fresh = seen(*scan(text));
  EXPECT_FALSE(fresh.has_protected);
  EXPECT_EQ(fresh.toks.size(), 9U);
  EXPECT_TRUE(after_earlier == fresh);
}

}  // namespace

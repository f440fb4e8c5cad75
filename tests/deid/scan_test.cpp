// Token flags and classes: Scan::next must find the same tokens as a walk over every
// token record, also across the 64-token words of the class bit sets.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

}  // namespace

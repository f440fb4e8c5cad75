// How a new finding gets its bracket code.
//
// `CodeNaming` is asked once per new (tag, text) pair of a code table;
// without one a table numbers codes per tag in order of first appearance
// ("[PERSOON-3]"). `KeyedCodeNaming` derives the code from a keyed hash
// instead, so that the same finding gets the same code in separate runs
// that use the same key, and no table of personal text has to be kept:
//
//   code = "[" + upper-case tag + "-" + the first 6 hexadecimal digits of
//          HMAC-SHA-256(key, tag + U+0000 + normalised text) + "]"
//
// The normalised text is the case-folded text with runs of white space as
// one space and no white space at either end, so "Anna  Jansen" and
// "anna jansen" share a code. Two different normalised texts whose codes
// collide within one table are told apart deterministically: the later one
// takes the code of HMAC(key, tag + U+0000 + text + U+0000 + n) for n = 1,
// 2, ... until the code is free (so it depends on which came first).
//
// What this protects and what it does not: without the key nobody can
// tell from a code which text it stands for. Anyone who holds the key and
// guesses a name can compute its code and confirm the guess. Keep the key
// as secret as the notes themselves.
//
// A naming object belongs to one code table at a time and one thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class CodeNaming {
 public:
  virtual ~CodeNaming() = default;
  // The code of a new pair; `number` is the tag's next number (from 1).
  virtual std::u32string name(std::u32string_view tag, std::u32string_view text,
                              std::size_t number) = 0;
};

// The numbered code "[" + upper-case tag + "-" + number + "]".
std::u32string numbered_code(std::u32string_view tag, std::size_t number);

class KeyedCodeNaming : public CodeNaming {
 public:
  // `key`: the secret, as raw bytes (at least 16).
  explicit KeyedCodeNaming(std::string key);
  std::u32string name(std::u32string_view tag, std::u32string_view text,
                      std::size_t number) override;

  // The comparison form of a finding (see the top of this file).
  static std::u32string normalise(std::u32string_view text);

 private:
  std::string key_;
  // Code to the normalised text it was given for.
  std::unordered_map<std::u32string, std::u32string> owners_;
};

}  // namespace engine

// Word endings: the rules that know a word by how it ends ("-school",
// "-itis", "-straat") test a folded word against a fixed set of endings.
// Most words end in a letter that no ending of the set ends in: the test
// reads that letter and compares only the endings that share it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace deid {

template <std::size_t N>
class Endings {
  static_assert(N <= 32);

 public:
  // Every ending is lower case and ends in a letter a..z.
  consteval explicit Endings(const std::array<std::u32string_view, N>& endings)
      : endings_(endings) {
    for (std::size_t k = 0; k < N; ++k) by_last_[endings[k].back() - U'a'] |= 1U << k;
  }

  // The folded word `w` ends in one of the endings, with at least
  // `min_before` characters before it.
  [[nodiscard]] bool match(std::u32string_view w, std::size_t min_before = 0) const {
    if (w.empty() || w.back() < U'a' || w.back() > U'z') return false;
    for (std::uint32_t m = by_last_[w.back() - U'a']; m != 0; m &= m - 1) {
      const std::u32string_view e = endings_[static_cast<std::size_t>(std::countr_zero(m))];
      if (w.size() >= e.size() + min_before && w.substr(w.size() - e.size()) == e) return true;
    }
    return false;
  }

 private:
  std::array<std::u32string_view, N> endings_;
  std::array<std::uint32_t, 26> by_last_{};
};

}  // namespace deid

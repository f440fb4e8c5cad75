#include "deid/scan.h"

#include <algorithm>
#include <array>
#include <bit>

namespace deid {

using namespace std::string_view_literals;

namespace {

// The buffers of the last scan that ended on this thread, kept for the next.
struct SpareBuffers {
  std::vector<Tok> toks;
  std::vector<TokFeat> feats;
  std::u32string folds;
  std::vector<std::uint64_t> class_bits;
  bool lent = false;
};

SpareBuffers& spare_buffers() {
  thread_local SpareBuffers spare;
  return spare;
}

// Buffers above this size (a text of several megabytes in one call) are
// freed rather than kept, so that a thread holds no more than a chunk's
// worth once its calls are done.
constexpr std::size_t KEEP_BYTES = std::size_t{4} << 20;

template <typename Buffer>
void keep(Buffer& from, Buffer& to) {
  from.clear();
  if (from.capacity() * sizeof(typename Buffer::value_type) <= KEEP_BYTES) to = std::move(from);
}

}  // namespace

Scan::Scan() {
  SpareBuffers& spare = spare_buffers();
  if (spare.lent) return;
  spare.lent = lent_ = true;
  toks = std::move(spare.toks);
  feats = std::move(spare.feats);
  folds = std::move(spare.folds);
  class_bits = std::move(spare.class_bits);
  toks.clear();
  feats.clear();
  folds.clear();
  class_bits.clear();
}

Scan::~Scan() {
  if (!lent_) return;
  SpareBuffers& spare = spare_buffers();
  keep(toks, spare.toks);
  keep(feats, spare.feats);
  keep(folds, spare.folds);
  keep(class_bits, spare.class_bits);
  spare.lent = false;
}

std::u32string_view tag_name(Tag tag) {
  switch (tag) {
    case Tag::Persoon:
      return U"persoon"sv;
    case Tag::Locatie:
      return U"locatie"sv;
    case Tag::Ziekenhuis:
      return U"ziekenhuis"sv;
    case Tag::Zorginstelling:
      return U"zorginstelling"sv;
    case Tag::Datum:
      return U"datum"sv;
    case Tag::Leeftijd:
      return U"leeftijd"sv;
    case Tag::Bsn:
      return U"bsn"sv;
    case Tag::Id:
      return U"id"sv;
    case Tag::Telefoonnummer:
      return U"telefoonnummer"sv;
    case Tag::Emailadres:
      return U"emailadres"sv;
    case Tag::Url:
      return U"url"sv;
  }
  return U"id"sv;
}

// A blank line stands between token i and the one before it.
bool Scan::blank_line_before(std::size_t i) const {
  if (i == 0 || !toks[i].newline_before) return false;
  const std::u32string_view gap = text.substr(toks[i - 1].end, toks[i].start - toks[i - 1].end);
  return std::count(gap.begin(), gap.end(), U'\n') >= 2;
}

void Scan::prepare() {
  n_ = toks.size();
  has_protected_ = false;
  const std::size_t n = n_;
  class_words = (n + 63) / 64;
  class_bits.assign(cls::COUNT * class_words, 0);
  for (std::size_t c = 0; c < cls::COUNT; ++c) class_rows_[c] = class_bits.data() + c * class_words;
  feats.assign(n, TokFeat{});
  folds.clear();
  folds.reserve(text.size() / 4 + 16);
  EnglishBlocks english;
  // The table is far larger than the processor caches: fetch the slots a
  // few tokens ahead so that the lookups overlap.
  constexpr std::size_t AHEAD = 8;
  for (std::size_t i = 0; i < n && i < AHEAD; ++i) prefetch_word(toks[i].hash);
  std::size_t id_near = 0;    // tokens left that may follow a record keyword
  std::size_t chain_end = 0;  // last part of the hyphen chain of the token before
  for (std::size_t w = 0; w < class_words; ++w) {
    std::array<std::uint64_t, cls::COUNT> block{};
    for (std::size_t i = w * 64; i < n && i < (w + 1) * 64; ++i) {
      if (i + AHEAD < n) prefetch_word(toks[i + AHEAD].hash);
      Tok& t = toks[i];
      TokFeat& f = feats[i];
      if (t.kind != TokenKind::Protected) {
        const MemoSlot& m = memo_word(t.hash);
        t.flags = m.flags;
        f.words = m.words;
      }
      // The folded form: a token without capitals in ASCII is its own, the
      // others are folded into `folds`.
      const bool capitals =
          t.shape == Shape::Capitalized || t.shape == Shape::Upper || t.shape == Shape::Mixed;
      if (t.kind == TokenKind::Protected || (t.ascii && !capitals)) {
        f.fold_at = t.start;
        f.fold_len = static_cast<std::uint32_t>(t.size());
      } else {
        f.own_fold = true;
        f.fold_at = folds.size();
        if (t.ascii) {
          folds.append(tok_text(i));
          for (std::size_t p = f.fold_at; p < folds.size(); ++p) {
            if (folds[p] >= U'A' && folds[p] <= U'Z') folds[p] += 32;
          }
        } else {
          fold_word_into(tok_text(i), scratch_fold);
          folds += scratch_fold;
        }
        f.fold_len = static_cast<std::uint32_t>(folds.size() - f.fold_at);
      }
      const char32_t c = text[t.start];
      const bool digit_first = t.is_alnum() && c >= U'0' && c <= U'9';
      std::uint16_t tr = (i == 0 || t.newline_before) ? trait::LINE_START : 0;
      std::uint16_t k = 0;
      switch (t.kind) {
        case TokenKind::Word:
          k |= cls::WORD;
          if (t.shape == Shape::Capitalized || t.shape == Shape::Upper) k |= cls::CAPITAL;
          if (t.flags & flag::MONTH) k |= cls::MONTH;
          if (!digit_first && (t.shape == Shape::Capitalized || t.shape == Shape::Mixed ||
                               (t.shape == Shape::Upper && t.size() >= 2)))
            tr |= trait::CAP;
          english.add_word(i, t.newline_before && blank_line_before(i),
                           t.size() <= 6 && t.shape != Shape::Upper, f.words);
          break;
        case TokenKind::Number:
          k |= cls::NUMBER;
          break;
        case TokenKind::Punct:
          k |= cls::PUNCT;
          if (c == U'@' || c == U'+' || c == U'(' || c == U'\'' || c == U'\u2019') k |= cls::MARK;
          break;
        case TokenKind::Protected:
          has_protected_ = true;
          break;
      }
      if (digit_first) {
        k |= cls::DIGIT_FIRST;
        tr |= trait::DIGIT_FIRST;
      }
      if (t.kind != TokenKind::Protected) f.traits = tr;
      if (t.is_alnum()) {
        // Glued hyphenated parts ("zorg-groep"), then a full stop and more.
        auto glued_mark = [&](std::size_t j, char32_t mark) {
          return punct(j, mark) && glued(j) && glued(j + 1);
        };
        // Every part of a chain ends where the chain ends: walk each chain
        // once, not once per part ("Jan-Piet-Kees-..." on one line).
        if (i >= chain_end) {
          chain_end = i;
          while (glued_mark(chain_end + 1, U'-') && toks[chain_end + 2].is_alnum()) chain_end += 2;
        }
        if ((f.words & word::URL_SCHEME) || glued_mark(chain_end + 1, U'.')) k |= cls::URL_START;
      }
      if (t.flags & (flag::STREET | flag::PREFIX_STREET)) k |= cls::STREETISH;
      if (id_near > 0) {
        k |= cls::ID_NEAR;
        --id_near;
      }
      if (t.flags & flag::ID_KEYWORD) id_near = 4;
      for (unsigned m = k; m != 0; m &= m - 1)
        block[static_cast<std::size_t>(std::countr_zero(m))] |= std::uint64_t{1} << (i % 64);
    }
    for (std::size_t c = 0; c < cls::COUNT; ++c) class_bits[c * class_words + w] = block[c];
  }
  english.finish(*this);
}

std::size_t Scan::longest_sequence(std::size_t i, Flags whole, Flags prefix,
                                   std::size_t max_tokens) const {
  std::size_t best = 0;
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < max_tokens && i + k < n_; ++k) {
    const Tok& t = toks[i + k];
    if (t.kind == TokenKind::Protected || (k > 0 && t.newline_before)) break;
    key = k == 0 ? t.hash : hash_extend(key, t.hash);
    const Flags f = k == 0 ? t.flags : find_sequence(key);
    if (f & whole) best = k + 1;
    if (!(f & prefix)) break;
  }
  return best;
}

Scan::MemoSlot* Scan::thread_memo() {
  thread_local std::vector<MemoSlot> memo(MEMO_SIZE);
  return memo.data();
}

std::size_t Scan::token_at(std::size_t pos) const {
  auto it = std::lower_bound(toks.begin(), toks.end(), pos,
                             [](const Tok& t, std::size_t p) { return t.start < p; });
  return static_cast<std::size_t>(it - toks.begin());
}

}  // namespace deid

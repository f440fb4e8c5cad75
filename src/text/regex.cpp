/*
 * Wraps PCRE2's 32-bit library so that a Regex compiled from UTF-32 text can search, match at a
 * position, match fully, iterate and replace. Each Regex shares an Impl. The Impl holds the
 * compiled pattern and an anchored twin, built on first use under a once_flag, which serves
 * match_at, full_match and the empty-match step of for_each_match. Every match goes through
 * Impl::run. run takes match data and a JIT stack from a per-thread Scratch, uses the JIT entry
 * point when there are no match-time options, and copies the output vector into a Match. find_all
 * and replace are built on for_each_match.
 */
#include "text/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <mutex>

#include "text/errors.h"
#include "text/utf.h"

namespace text {

namespace {

std::string pcre2_message(int code) {
  PCRE2_UCHAR32 buf[256];
  // A negative result falls back to a message with the bare code.
  const int n = pcre2_get_error_message(code, buf, 256);
  if (n < 0) return "unknown PCRE2 error " + std::to_string(code);
  return u32_to_utf8(
      std::u32string_view(reinterpret_cast<const char32_t*>(buf), static_cast<std::size_t>(n)));
}

pcre2_code* compile(const std::u32string& pattern, bool caseless, bool anchored) {
  // PCRE2_NO_UTF_CHECK skips validating the pattern, so it must hold valid code points. PCRE2_UCP
  // makes \d, \w and \s use Unicode properties.
  uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_NO_UTF_CHECK;
  if (caseless) options |= PCRE2_CASELESS;
  if (anchored) options |= PCRE2_ANCHORED;
  int err = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR32>(pattern.data()), pattern.size(),
                                   options, &err, &offset, nullptr);
  if (code == nullptr) {
    // `offset` is a position in code points, where compilation failed.
    throw RegexError("invalid pattern at position " + std::to_string(offset) + ": " +
                     pcre2_message(err));
  }
  // JIT failure (e.g. an unsupported platform) only costs speed.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  return code;
}

struct CodeDeleter {
  void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
using CodePtr = std::unique_ptr<pcre2_code, CodeDeleter>;

// Per-thread scratch space: match data large enough for the pattern, a match
// context and a JIT stack big enough for long alternations.
class Scratch {
 public:
  Scratch() {
    context_ = pcre2_match_context_create(nullptr);
    // The JIT stack starts at 32 KiB and may grow to 8 MiB. If either allocation fails, no stack
    // is assigned and PCRE2 uses its default.
    jit_stack_ =
        pcre2_jit_stack_create(std::size_t{32} * 1024, std::size_t{8} * 1024 * 1024, nullptr);
    if (context_ != nullptr && jit_stack_ != nullptr)
      pcre2_jit_stack_assign(context_, nullptr, jit_stack_);
  }
  ~Scratch() {
    if (data_ != nullptr) pcre2_match_data_free(data_);
    if (jit_stack_ != nullptr) pcre2_jit_stack_free(jit_stack_);
    if (context_ != nullptr) pcre2_match_context_free(context_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  pcre2_match_data* data_for(uint32_t pairs) {
    // Grows only. Match data is recreated when more pairs are needed than it holds, with at least
    // 16, so patterns with up to 15 groups reuse one block per thread.
    if (data_ == nullptr || capacity_ < pairs) {
      if (data_ != nullptr) pcre2_match_data_free(data_);
      capacity_ = std::max<uint32_t>(pairs, 16);
      data_ = pcre2_match_data_create(capacity_, nullptr);
      if (data_ == nullptr) throw std::bad_alloc();
    }
    return data_;
  }
  pcre2_match_context* context() { return context_; }

 private:
  pcre2_match_data* data_ = nullptr;
  uint32_t capacity_ = 0;
  pcre2_match_context* context_ = nullptr;
  pcre2_jit_stack* jit_stack_ = nullptr;
};

Scratch& scratch() {
  // thread_local gives each thread its own scratch, so concurrent matches never share match data.
  thread_local Scratch s;
  return s;
}

}  // namespace

struct Regex::Impl {
  std::u32string pattern;
  bool caseless = false;
  CodePtr code;
  uint32_t capture_count = 0;
  // An anchored twin for match_at: PCRE2's JIT ignores PCRE2_ANCHORED given
  // at match time, so anchored matching gets its own compiled code.
  mutable std::once_flag anchored_once;
  mutable CodePtr anchored;
  // Whether the JIT compiled `code` / `anchored`: their matches can then
  // skip pcre2_match's checks and go to the machine code directly.
  bool code_jit = false;
  mutable bool anchored_jit = false;

  const pcre2_code* anchored_code() const {
    // call_once lets several threads use match_at on one Regex: the first thread compiles and the
    // others wait. If compile throws, the flag stays unset and the next call tries again.
    std::call_once(anchored_once, [this] {
      anchored.reset(compile(pattern, caseless, true));
      anchored_jit = has_jit(anchored.get());
    });
    return anchored.get();
  }
  static bool has_jit(const pcre2_code* c) {
    std::size_t size = 0;
    // A JIT size above zero is how PCRE2 reports that JIT compilation succeeded for this code.
    return pcre2_pattern_info(c, PCRE2_INFO_JITSIZE, &size) == 0 && size > 0;
  }
  // Any code other than the main one is taken to be the anchored twin.
  bool jit_for(const pcre2_code* c) const { return c == code.get() ? code_jit : anchored_jit; }

  // Runs one match; returns false when there is none. Errors other than
  // "no match" (e.g. match limit) are thrown.
  bool run(const pcre2_code* c, std::u32string_view text, std::size_t pos, std::size_t endpos,
           uint32_t options, Match& m) const {
    // npos or an end past the text means the whole text. A start past the end is no match, not an
    // error.
    if (endpos == npos || endpos > text.size()) endpos = text.size();
    if (pos > endpos) return false;
    Scratch& s = scratch();
    // Room for group 0 plus every capture group.
    pcre2_match_data* md = s.data_for(capture_count + 1);
    const auto* subject = reinterpret_cast<PCRE2_SPTR32>(text.data());
    // Match-time options would make pcre2_match leave the JIT code; without
    // them the JIT entry point is the same match, minus the checks.
    const int rc =
        options == 0 && jit_for(c)
            ? pcre2_jit_match(c, subject, endpos, pos, 0, md, s.context())
            : pcre2_match(c, subject, endpos, pos, options | PCRE2_NO_UTF_CHECK, md, s.context());
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) throw RegexError("pattern matching failed: " + pcre2_message(rc));
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    m.start = ov[0];
    m.end = ov[1];
    m.groups.resize(capture_count + 1);
    for (std::size_t i = 0; i <= capture_count; ++i) {
      // rc counts pairs up to the highest group that matched, and higher or unset groups become
      // npos pairs. For example, (a)|(b) against "b" gives rc 3 with group 1 unset.
      if (static_cast<int>(i) < rc && ov[2 * i] != PCRE2_UNSET) {
        m.groups[i] = {ov[2 * i], ov[2 * i + 1]};
      } else {
        m.groups[i] = {Match::npos, Match::npos};
      }
    }
    return true;
  }
};

Regex::Regex(std::u32string_view pattern, Case c) {
  auto impl = std::make_shared<Impl>();
  impl->pattern = std::u32string(pattern);
  impl->caseless = (c == Case::Insensitive);
  impl->code.reset(compile(impl->pattern, impl->caseless, false));
  // The count excludes group 0.
  pcre2_pattern_info(impl->code.get(), PCRE2_INFO_CAPTURECOUNT, &impl->capture_count);
  impl->code_jit = Impl::has_jit(impl->code.get());
  impl_ = std::move(impl);
}

Regex::Regex(std::string_view utf8_pattern, Case c) : Regex(utf8_to_u32(utf8_pattern), c) {}

std::optional<Match> Regex::search(std::u32string_view text, std::size_t pos,
                                   std::size_t endpos) const {
  Match m;
  if (!impl_->run(impl_->code.get(), text, pos, endpos, 0, m)) return std::nullopt;
  return m;
}

std::optional<Match> Regex::match_at(std::u32string_view text, std::size_t pos,
                                     std::size_t endpos) const {
  Match m;
  if (!impl_->run(impl_->anchored_code(), text, pos, endpos, 0, m)) return std::nullopt;
  return m;
}

std::optional<Match> Regex::full_match(std::u32string_view text, std::size_t pos,
                                       std::size_t endpos) const {
  Match m;
  // PCRE2_ENDANCHORED is a match-time option, so full_match always goes through pcre2_match, not
  // the JIT entry point.
  if (!impl_->run(impl_->anchored_code(), text, pos, endpos, PCRE2_ENDANCHORED, m))
    return std::nullopt;
  return m;
}

void Regex::for_each_match(std::u32string_view text, const std::function<bool(const Match&)>& fn,
                           std::size_t pos, std::size_t endpos) const {
  // Clamped here as well, so the loop bound agrees with the one run uses.
  if (endpos == npos || endpos > text.size()) endpos = text.size();
  Match m;
  uint32_t options = 0;
  // pos equal to endpos still runs once, so an empty match at the very end is found.
  while (pos <= endpos) {
    const pcre2_code* c = (options != 0) ? impl_->anchored_code() : impl_->code.get();
    if (!impl_->run(c, text, pos, endpos, options, m)) {
      // A failed search without options means there is no match anywhere further on.
      if (options == 0) return;
      // No non-empty match at the position of an empty one: step on.
      options = 0;
      ++pos;
      continue;
    }
    // fn returning false stops the iteration at once.
    if (!fn(m)) return;
    // After an empty match, the retry at the same position must be non-empty and anchored there.
    // For example, a* on "ba" gives 0–0; the retry at 0 fails, so pos steps on, and then come 1–2
    // and 2–2.
    if (m.end == m.start) {
      options = PCRE2_NOTEMPTY_ATSTART;
      pos = m.end;
    } else {
      options = 0;
      pos = m.end;
    }
  }
}

std::vector<Match> Regex::find_all(std::u32string_view text, std::size_t pos,
                                   std::size_t endpos) const {
  std::vector<Match> out;
  for_each_match(
      text,
      [&](const Match& m) {
        out.push_back(m);
        return true;
      },
      pos, endpos);
  return out;
}

std::u32string Regex::replace(std::u32string_view text,
                              const std::function<std::u32string(const Match&)>& fn) const {
  std::u32string out;
  std::size_t last = 0;
  bool any = false;
  for_each_match(text, [&](const Match& m) {
    any = true;
    // Text between the previous match's end and this match's start is copied unchanged.
    out.append(text.substr(last, m.start - last));
    out.append(fn(m));
    last = m.end;
    return true;
  });
  // With no match, fn is never called and the text comes back as a copy.
  if (!any) return std::u32string(text);
  out.append(text.substr(last));
  return out;
}

std::u32string Regex::replace_all(std::u32string_view text, std::u32string_view replacement) const {
  // The replacement is inserted literally; group references in it are not expanded.
  return replace(text, [&](const Match&) { return std::u32string(replacement); });
}

const std::u32string& Regex::pattern() const { return impl_->pattern; }
bool Regex::case_insensitive() const { return impl_->caseless; }
std::size_t Regex::group_count() const { return impl_->capture_count; }

std::u32string regex_escape(std::u32string_view s) {
  std::u32string out;
  // Twice the length suffices when each character gets at most one backslash.
  out.reserve(s.size() * 2);
  for (char32_t c : s) {
    // Non-ASCII code points, digits, letters and underscore stay as they are. Every other ASCII
    // character gets a backslash, which PCRE2 reads as a literal for non-alphanumerics.
    const bool plain = c >= 0x80 || c == U'_' || (c >= U'0' && c <= U'9') ||
                       (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    if (!plain) {
      // NUL and LF are written as \x{0} and \n, so the escaped text contains neither character.
      if (c == 0) {
        out += U"\\x{0}";
        continue;
      }
      if (c == U'\n') {
        out += U"\\n";
        continue;
      }
      out.push_back(U'\\');
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace text

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "io/codecs.h"
#include "io/raw_file.h"
#include "io/sniff.h"
#include "io/text_io.h"
#include "text/utf.h"

namespace io {
namespace {

constexpr std::size_t READ_BLOCK = 1 << 16;
constexpr std::size_t MIN_READ_BLOCK = 1 << 12;
constexpr auto REPORT_INTERVAL = std::chrono::milliseconds(250);

std::uint64_t bom_allowance(StreamEncoding e) {
  switch (e) {
    case StreamEncoding::Utf8Bom: return 3;
    case StreamEncoding::Utf16: return 2;
    case StreamEncoding::Utf32: return 4;
    case StreamEncoding::Utf8:
    case StreamEncoding::Windows1252: return 0;
  }
  return 0;
}

// Bytes that `line` takes in encoding `e`, without any BOM. Every character
// Windows-1252 cannot hold counts as one substitute byte.
std::uint64_t encoded_length(std::u32string_view line, StreamEncoding e) {
  switch (e) {
    case StreamEncoding::Utf8Bom:
    case StreamEncoding::Utf8: {
      std::uint64_t n = 0;
      for (char32_t c : line) n += c < 0x80 ? 1 : text::utf8_length(c);
      return n;
    }
    case StreamEncoding::Utf16: {
      std::uint64_t n = 2 * line.size();
      for (char32_t c : line) n += c > 0xFFFF ? 2 : 0;
      return n;
    }
    case StreamEncoding::Utf32: return 4 * static_cast<std::uint64_t>(line.size());
    case StreamEncoding::Windows1252: return line.size();
  }
  return 0;
}

// The fixed-order codec of a stream, and how many leading bytes (a BOM) to
// skip, from the first bytes of the file.
std::pair<Codec, std::size_t> stream_codec(StreamEncoding e, std::string_view head) {
  const auto bom = sniff_bom(head);
  switch (e) {
    case StreamEncoding::Utf8Bom:
    case StreamEncoding::Utf8:
      return {Codec::Utf8, bom && bom->codec == Codec::Utf8 ? 3 : 0};
    case StreamEncoding::Utf16:
      if (bom && (bom->codec == Codec::Utf16LE || bom->codec == Codec::Utf16BE)) {
        return {bom->codec, 2};
      }
      return {Codec::Utf16LE, 0};
    case StreamEncoding::Utf32:
      if (bom && (bom->codec == Codec::Utf32LE || bom->codec == Codec::Utf32BE)) {
        return {bom->codec, 4};
      }
      return {Codec::Utf32LE, 0};
    case StreamEncoding::Windows1252: return {Codec::Windows1252, 0};
  }
  return {Codec::Utf8, 0};
}

}  // namespace

struct LineStream::State {
  std::filesystem::path path;
  ProgressCallback progress;
  MonotonicClock clock;

  bool started = false;
  bool finished = false;
  StreamEncoding encoding = StreamEncoding::Utf8;
  std::uint64_t total = 0;
  std::uint64_t processed = 0;
  std::chrono::steady_clock::time_point last_report{};

  std::optional<RawFile> file;
  std::optional<Decoder> decoder;
  bool eof = false;
  std::size_t block_size = 0;
  std::unique_ptr<unsigned char[]> block;  // one read block of raw bytes
  std::unique_ptr<char32_t[]> chars;       // its decoded characters
  std::size_t nchars = 0;
  std::size_t pos = 0;         // next unread character in `chars`
  std::u32string line;         // a line that spans read blocks
  bool pending_cr = false;     // `line` ends in a CR that ended a block

  void start();
  bool refill();
  std::optional<std::u32string> take(const char32_t* begin, const char32_t* end);
  void account(std::u32string_view text);
  void finish();
};

void LineStream::State::start() {
  encoding = detail::detect_encoding(path);
  total = file_size_of(path);
  processed = std::min(total, bom_allowance(encoding));
  if (progress) last_report = clock();
  file.emplace(path);
  // Small files get small buffers; a file that grows is still read whole.
  block_size = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(total + 1, MIN_READ_BLOCK, READ_BLOCK));
  block = std::make_unique_for_overwrite<unsigned char[]>(block_size);
  chars = std::make_unique_for_overwrite<char32_t[]>(Decoder::max_output(block_size));
  started = true;
}

// Reads and decodes the next block; false at the end of the file.
bool LineStream::State::refill() {
  pos = 0;
  nchars = 0;
  while (nchars == 0) {
    if (eof) return false;
    const std::size_t got = file->read(block.get(), block_size);
    std::size_t skip = 0;
    if (!decoder) {
      const auto [codec, bom] = stream_codec(
          encoding, std::string_view(reinterpret_cast<const char*>(block.get()), got));
      decoder.emplace(codec, OnError::Replace);
      skip = std::min(bom, got);
    }
    if (got == 0) {
      eof = true;
      nchars = decoder->finish(chars.get());
    } else {
      nchars = decoder->decode(block.get() + skip, got - skip, chars.get());
    }
  }
  return true;
}

std::optional<std::u32string> LineStream::State::take(const char32_t* begin, const char32_t* end) {
  std::u32string out;
  if (line.empty()) {
    out.assign(begin, end);
  } else {
    line.append(begin, end);
    out = std::move(line);
    line.clear();
  }
  if (progress) account(out);
  return out;
}

void LineStream::State::account(std::u32string_view text) {
  processed = std::min(total, processed + encoded_length(text, encoding));
  const auto now = clock();
  if (now - last_report >= REPORT_INTERVAL) {
    progress(processed, total);
    last_report = now;
  }
}

void LineStream::State::finish() {
  finished = true;
  file.reset();
  block.reset();
  chars.reset();
  line = std::u32string();
  if (progress) progress(total, total);
}

LineStream::LineStream(std::filesystem::path path, ProgressCallback progress, MonotonicClock clock)
    : state_(std::make_unique<State>()) {
  state_->path = std::move(path);
  state_->progress = std::move(progress);
  state_->clock = clock ? std::move(clock) : MonotonicClock(&std::chrono::steady_clock::now);
}

LineStream::~LineStream() = default;
LineStream::LineStream(LineStream&&) noexcept = default;
LineStream& LineStream::operator=(LineStream&&) noexcept = default;

std::optional<StreamEncoding> LineStream::encoding() const {
  if (!state_ || !state_->started) return std::nullopt;
  return state_->encoding;
}

std::optional<std::u32string> LineStream::next() {
  if (!state_) return std::nullopt;
  State& s = *state_;
  if (!s.started) s.start();
  if (s.finished) return std::nullopt;

  for (;;) {
    if (s.pos == s.nchars) {
      if (!s.refill()) break;
      if (s.pending_cr) {
        // A CR ended the last block: it pairs with an LF that opens this one.
        s.pending_cr = false;
        if (s.chars[0] == U'\n') s.pos = 1;
        return s.take(s.chars.get(), s.chars.get() + s.pos);
      }
    }
    const char32_t* b = s.chars.get() + s.pos;
    const char32_t* e = s.chars.get() + s.nchars;
    const char32_t* q = std::find_if(b, e, [](char32_t c) { return c <= U'\r' && (c == U'\n' || c == U'\r'); });
    if (q == e) {
      s.line.append(b, e);
      s.pos = s.nchars;
      continue;
    }
    const char32_t* end = q + 1;
    if (*q == U'\r') {
      if (end == e) {
        s.line.append(b, end);
        s.pos = s.nchars;
        s.pending_cr = true;
        continue;
      }
      if (*end == U'\n') ++end;
    }
    s.pos = static_cast<std::size_t>(end - s.chars.get());
    return s.take(b, end);
  }
  if (!s.line.empty()) return s.take(nullptr, nullptr);
  s.finish();
  return std::nullopt;
}

}  // namespace io

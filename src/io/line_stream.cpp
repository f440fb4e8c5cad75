#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "io/codecs.h"
#include "io/errors.h"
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
    case StreamEncoding::Utf8Bom:
      return 3;
    case StreamEncoding::Utf16:
    case StreamEncoding::Utf16BE:
      return 2;
    case StreamEncoding::Utf32:
    case StreamEncoding::Utf32BE:
      return 4;
    case StreamEncoding::Utf8:
    case StreamEncoding::Utf8Repaired:
    case StreamEncoding::Windows1252:
      return 0;
  }
  return 0;
}

// Bytes that `line` takes in encoding `e`, without any BOM. Every character
// Windows-1252 cannot hold counts as one substitute byte. Decoded text holds
// no surrogates and nothing above U+10FFFF, so the UTF-8 count needs no
// special case (branch-free so that it vectorises).
std::uint64_t encoded_length(std::u32string_view line, StreamEncoding e) {
  switch (e) {
    case StreamEncoding::Utf8Bom:
    case StreamEncoding::Utf8:
    case StreamEncoding::Utf8Repaired: {
      std::uint64_t n = line.size();
      for (char32_t c : line) n += (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
      return n;
    }
    case StreamEncoding::Utf16:
    case StreamEncoding::Utf16BE: {
      std::uint64_t n = 2 * line.size();
      for (char32_t c : line) n += 2 * static_cast<std::uint64_t>(c > 0xFFFF);
      return n;
    }
    case StreamEncoding::Utf32:
    case StreamEncoding::Utf32BE:
      return 4 * static_cast<std::uint64_t>(line.size());
    case StreamEncoding::Windows1252:
      return line.size();
  }
  return 0;
}

// The first CR or LF byte in [p, e), or e. Eight bytes at a time look for
// any byte below 0x0E; only such words are searched byte by byte.
const unsigned char* find_line_end(const unsigned char* p, const unsigned char* e) {
  constexpr std::uint64_t ONES = 0x0101010101010101ULL;
  constexpr std::uint64_t HIGH = 0x8080808080808080ULL;
  for (;;) {
    while (e - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if ((w - ONES * 0x0E) & ~w & HIGH) break;
      p += 8;
    }
    const unsigned char* stop = std::min(e, p + 8);
    for (; p < stop; ++p) {
      if (*p == '\n' || *p == '\r') return p;
    }
    if (p == e) return e;
  }
}

// The fixed-order codec of a stream, and how many leading bytes (a BOM) to
// skip, from the first bytes of the file.
std::pair<Codec, std::size_t> stream_codec(StreamEncoding e, std::string_view head) {
  const auto bom = sniff_bom(head);
  switch (e) {
    case StreamEncoding::Utf8Bom:
    case StreamEncoding::Utf8:
    case StreamEncoding::Utf8Repaired:
      return {Codec::Utf8, bom && bom->codec == Codec::Utf8 ? 3 : 0};
    case StreamEncoding::Utf16BE:
      return {Codec::Utf16BE, 0};
    case StreamEncoding::Utf32BE:
      return {Codec::Utf32BE, 0};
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
    case StreamEncoding::Windows1252:
      return {Codec::Windows1252, 0};
  }
  return {Codec::Utf8, 0};
}

}  // namespace

// Two ways through a file: UTF-8 and Windows-1252 keep CR and LF as single
// bytes that no other character contains, so their lines are cut in the raw
// bytes and each piece is decoded straight into the line. UTF-16 and UTF-32
// blocks are decoded first and cut in the decoded characters. Both feed the
// one decoder in file order, so the lines joined equal one decoding pass.
struct LineStream::State {
  std::filesystem::path path;
  ProgressCallback progress;
  MonotonicClock clock;
  std::size_t max_block = READ_BLOCK;
  std::size_t max_line = 0;  // 0: lines are handed out whole

  bool started = false;
  bool finished = false;
  StreamEncoding encoding = StreamEncoding::Utf8;
  std::uint64_t total = 0;
  std::uint64_t processed = 0;
  std::uint64_t bytes_read = 0;  // raw bytes taken from the file, BOM included
  std::chrono::steady_clock::time_point last_report{};

  std::optional<RawFile> file;
  std::optional<Decoder> decoder;
  bool cut_bytes = false;  // the byte-level way
  bool eof = false;
  std::size_t block_size = 0;
  std::unique_ptr<unsigned char[]> block;  // one read block of raw bytes
  std::size_t nbytes = 0;
  std::size_t bpos = 0;               // next unread byte in `block`
  std::unique_ptr<char32_t[]> chars;  // the block decoded (UTF-16, UTF-32)
  std::size_t nchars = 0;
  std::size_t pos = 0;                // next unread character in `chars`
  std::u32string line;                // the line being built
  std::uint64_t line_bytes = 0;       // raw bytes of `line` (byte-level way)
  std::uint64_t replaced_before = 0;  // decoder replacements before `line`
  bool pending_cr = false;            // `line` ends in a CR that ended a block

  void start();
  bool read_block();
  bool refill_chars();
  std::optional<std::u32string> next_from_bytes();
  std::optional<std::u32string> next_from_chars();
  void append_decoded(const unsigned char* p, std::size_t n);
  std::u32string take_line();
  void account(std::uint64_t line_length);
  void finish();
};

void LineStream::State::start() {
  encoding = detail::detect_encoding(path);
  total = file_size_of(path);
  processed = std::min(total, bom_allowance(encoding));
  if (progress) last_report = clock();
  file.emplace(path);
  // The byte order, and whether to skip a byte-order mark, come from the
  // first four bytes whatever the block size.
  unsigned char head[4];
  const std::size_t got = file->read(head, sizeof head);
  const auto [codec, bom] =
      stream_codec(encoding, std::string_view(reinterpret_cast<const char*>(head), got));
  decoder.emplace(
      codec, encoding == StreamEncoding::Utf8Repaired ? OnError::Windows1252 : OnError::Replace);
  file->seek(std::min(bom, got));
  bytes_read = std::min(bom, got);
  cut_bytes = encoding == StreamEncoding::Utf8 || encoding == StreamEncoding::Utf8Bom ||
              encoding == StreamEncoding::Utf8Repaired || encoding == StreamEncoding::Windows1252;
  // Small files get small buffers; a file that grows is still read whole.
  block_size = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(total + 1, std::min(MIN_READ_BLOCK, max_block), max_block));
  block = std::make_unique_for_overwrite<unsigned char[]>(block_size);
  if (!cut_bytes)
    chars = std::make_unique_for_overwrite<char32_t[]>(Decoder::max_output(block_size));
  started = true;
}

// Reads the next block of bytes; false at the end of the file.
bool LineStream::State::read_block() {
  if (eof) return false;
  nbytes = file->read(block.get(), block_size);
  bpos = 0;
  bytes_read += nbytes;
  if (nbytes == 0) {
    eof = true;
    // Fewer bytes than the size at the start: the file was cut short while
    // it was read, and what was read is not the file the run was asked for.
    if (bytes_read < total) throw InputChangedError();
  }
  return !eof;
}

// Decodes the next block into `chars`; false at the end of the file.
bool LineStream::State::refill_chars() {
  pos = 0;
  nchars = 0;
  while (nchars == 0) {
    if (eof) return false;
    if (read_block()) {
      nchars = decoder->decode(block.get() + bpos, nbytes - bpos, chars.get());
    } else {
      nchars = decoder->finish(chars.get());
    }
  }
  return true;
}

void LineStream::State::append_decoded(const unsigned char* p, std::size_t n) {
  const std::size_t old = line.size();
  line.resize(old + Decoder::max_output(n));
  const std::size_t k =
      n > 0 ? decoder->decode(p, n, line.data() + old) : decoder->finish(line.data() + old);
  line.resize(old + k);
  line_bytes += n;
}

std::u32string LineStream::State::take_line() {
  std::u32string out = std::move(line);
  line = std::u32string();
  if (progress) {
    // Without replacements a UTF-8 or Windows-1252 line re-encodes to exactly
    // the bytes it was read from, so only lines with U+FFFD are measured.
    // Repaired bytes have no encoding of their own: those lines count as read.
    const bool as_read = cut_bytes && (decoder->replacements() == replaced_before ||
                                       encoding == StreamEncoding::Utf8Repaired);
    account(as_read ? line_bytes : encoded_length(out, encoding));
  }
  line_bytes = 0;
  replaced_before = decoder->replacements();
  return out;
}

std::optional<std::u32string> LineStream::State::next_from_bytes() {
  for (;;) {
    if (bpos == nbytes) {
      if (!read_block()) {
        append_decoded(nullptr, 0);  // a sequence cut by the end
        if (line.empty()) return std::nullopt;
        return take_line();
      }
      if (pending_cr) {
        // A CR ended the last block: it pairs with an LF that opens this one.
        pending_cr = false;
        if (bpos < nbytes && block[bpos] == '\n') append_decoded(block.get() + bpos++, 1);
        return take_line();
      }
    }
    const unsigned char* b = block.get() + bpos;
    const unsigned char* e = block.get() + nbytes;
    const unsigned char* q = find_line_end(b, e);
    if (max_line != 0 && static_cast<std::size_t>(q - b) >= max_line - line_bytes) {
      // The line reaches the bound before its ending: hand out a piece.
      const std::size_t room = max_line - line_bytes;
      append_decoded(b, room);
      bpos += room;
      return take_line();
    }
    const unsigned char* end = q == e ? e : q + 1;
    if (q != e && *q == '\r') {
      if (end == e) {
        pending_cr = true;
      } else if (*end == '\n') {
        ++end;
      }
    }
    append_decoded(b, static_cast<std::size_t>(end - b));
    bpos = static_cast<std::size_t>(end - block.get());
    if (q != e && !pending_cr) return take_line();
  }
}

std::optional<std::u32string> LineStream::State::next_from_chars() {
  for (;;) {
    if (pos == nchars) {
      if (!refill_chars()) break;
      if (pending_cr) {
        pending_cr = false;
        if (chars[0] == U'\n') line.push_back(chars[pos++]);
        return take_line();
      }
    }
    const char32_t* b = chars.get() + pos;
    const char32_t* e = chars.get() + nchars;
    const char32_t* q =
        std::find_if(b, e, [](char32_t c) { return c <= U'\r' && (c == U'\n' || c == U'\r'); });
    if (max_line != 0 && static_cast<std::size_t>(q - b) >= max_line - line.size()) {
      const std::size_t room = max_line - line.size();
      line.append(b, b + room);
      pos += room;
      return take_line();
    }
    const char32_t* end = q == e ? e : q + 1;
    if (q != e && *q == U'\r') {
      if (end == e) {
        pending_cr = true;
      } else if (*end == U'\n') {
        ++end;
      }
    }
    line.append(b, end);
    pos = static_cast<std::size_t>(end - chars.get());
    if (q != e && !pending_cr) return take_line();
  }
  if (line.empty()) return std::nullopt;
  return take_line();
}

void LineStream::State::account(std::uint64_t line_length) {
  processed = std::min(total, processed + line_length);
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

LineStream::LineStream(std::filesystem::path path, ProgressCallback progress, MonotonicClock clock,
                       std::size_t read_block)
    : LineStream(std::move(path), std::move(progress), std::move(clock)) {
  state_->max_block = std::max<std::size_t>(read_block, 1);
}

LineStream::~LineStream() = default;
LineStream::LineStream(LineStream&&) noexcept = default;
LineStream& LineStream::operator=(LineStream&&) noexcept = default;

std::optional<StreamEncoding> LineStream::encoding() const {
  if (!state_ || !state_->started) return std::nullopt;
  return state_->encoding;
}

std::uint64_t LineStream::bytes_read() const { return state_ ? state_->bytes_read : 0; }

std::uint64_t LineStream::repaired_bytes() const {
  if (!state_ || !state_->decoder) return 0;
  return state_->decoder->repaired_bytes();
}

void LineStream::limit_line_length(std::size_t max_chars) {
  if (state_) state_->max_line = std::max<std::size_t>(max_chars, 1);
}

std::optional<std::u32string> LineStream::next() {
  if (!state_) return std::nullopt;
  State& s = *state_;
  if (!s.started) s.start();
  if (s.finished) return std::nullopt;
  auto line = s.cut_bytes ? s.next_from_bytes() : s.next_from_chars();
  if (!line) s.finish();
  return line;
}

}  // namespace io

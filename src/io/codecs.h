// Byte decoders for the encodings of the user's text files.
//
// `Decoder` turns bytes of one encoding into code points, block by block: a
// sequence cut by the end of one block is completed by the next, and only
// finish() treats a cut sequence as ill-formed. In `OnError::Strict` mode the
// first ill-formed sequence throws text::DecodeError (the message names the
// codec and the byte offset, never the bytes); in `OnError::Replace` mode it
// becomes U+FFFD and decoding never fails. `OnError::Windows1252` is for
// UTF-8 text with a few stray bytes pasted from elsewhere: each byte of an
// ill-formed UTF-8 subpart becomes its Windows-1252 character (U+FFFD for the
// five undefined bytes); other codecs treat it as Replace. One decoder per
// byte stream; not thread-safe; cheap to create.
//
// Ill-formed: in UTF-8 every maximal ill-formed subpart (one U+FFFD each); in
// UTF-16 an unpaired surrogate or a lone trailing byte; in UTF-32 a surrogate,
// a value above U+10FFFF or 1 to 3 trailing bytes; in Windows-1252 the bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D. Latin-1 accepts every byte.
//
// `Utf8Tally` counts well-formed and ill-formed parts of UTF-8 without
// building any text (no ill-formed bytes: the strict check passes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace io {

enum class Codec { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252, Latin1 };
enum class OnError { Strict, Replace, Windows1252 };

// The codec's name as it appears in error messages, e.g. "utf-16-le".
const char* codec_name(Codec codec);

class Decoder {
 public:
  // The most code points that one decode() of `n` bytes, or one finish(),
  // can write.
  static constexpr std::size_t max_output(std::size_t n) { return n + 4; }

  Decoder(Codec codec, OnError on_error);

  // Writes the code points of the `n` bytes at `bytes` to `out`, which has
  // room for max_output(n), and returns how many it wrote. An unfinished
  // sequence at the end is kept for the next call.
  std::size_t decode(const unsigned char* bytes, std::size_t n, char32_t* out);
  // Ends the input: a kept unfinished sequence is ill-formed. `out` has room
  // for max_output(0).
  std::size_t finish(char32_t* out);

  // The same, appending to a string.
  void decode(std::string_view bytes, std::u32string& out);
  void finish(std::u32string& out);

  [[nodiscard]] Codec codec() const { return codec_; }
  // How many U+FFFD the replace mode has written so far.
  [[nodiscard]] std::uint64_t replacements() const { return replacements_; }
  // Byte offset of the ill-formed sequence that strict mode last threw for.
  [[nodiscard]] std::uint64_t error_offset() const { return error_offset_; }
  // How many bytes the Windows1252 mode has taken as Windows-1252 so far.
  [[nodiscard]] std::uint64_t repaired_bytes() const { return repaired_; }

 private:
  char32_t* decode_utf8(const unsigned char* p, std::size_t n, char32_t* o);
  char32_t* decode_utf16(const unsigned char* p, std::size_t n, char32_t* o);
  char32_t* decode_utf32(const unsigned char* p, std::size_t n, char32_t* o);
  char32_t* decode_single_byte(const unsigned char* p, std::size_t n, char32_t* o);
  char32_t* utf16_unit(char16_t unit, std::uint64_t at, char32_t* o);
  char32_t* utf32_value(char32_t value, std::uint64_t at, char32_t* o);
  // Strict mode throws; replace mode writes U+FFFD.
  char32_t* ill_formed(std::uint64_t at, char32_t* o);
  // An ill-formed UTF-8 subpart of `n` bytes: Windows1252 mode writes each
  // byte's character, the other modes act as ill_formed().
  char32_t* ill_formed_utf8(std::uint64_t at, const unsigned char* bytes, unsigned n, char32_t* o);

  Codec codec_;
  OnError on_error_;
  std::uint64_t offset_ = 0;  // bytes taken in before the current call
  std::uint64_t replacements_ = 0;
  std::uint64_t repaired_ = 0;
  std::uint64_t error_offset_ = 0;
  // UTF-8: the sequence being built, and its bytes so far.
  char32_t cp_ = 0;
  unsigned need_ = 0;        // continuation bytes still expected
  unsigned char lo_ = 0x80;  // allowed range of the next continuation byte
  unsigned char hi_ = 0xBF;
  std::uint64_t seq_start_ = 0;
  unsigned char seq_[4] = {0, 0, 0, 0};
  unsigned nseq_ = 0;
  // UTF-16 and UTF-32: bytes of an unfinished code unit.
  unsigned char pending_[4] = {0, 0, 0, 0};
  unsigned npending_ = 0;
  // UTF-16: a high surrogate waiting for its low half.
  char16_t high_ = 0;
  std::uint64_t high_at_ = 0;
};

// Decodes all of `bytes`; throws text::DecodeError on the first ill-formed
// sequence.
std::u32string decode_strict(Codec codec, std::string_view bytes);
// Decodes all of `bytes`, ill-formed sequences becoming U+FFFD.
std::u32string decode_replacing(Codec codec, std::string_view bytes);

// Incremental UTF-8 census: feed() blocks in order, then finish(). Counts the
// well-formed multi-byte characters and the bytes of ill-formed subparts
// (split sequences between blocks are joined, as in the decoder).
class Utf8Tally {
 public:
  void feed(std::string_view bytes);
  void finish();

  [[nodiscard]] std::uint64_t multibyte() const { return multibyte_; }
  [[nodiscard]] std::uint64_t ill_formed_bytes() const { return ill_formed_; }

 private:
  std::uint64_t multibyte_ = 0;
  std::uint64_t ill_formed_ = 0;
  unsigned need_ = 0;
  unsigned have_ = 0;  // bytes of the sequence being built
  unsigned char lo_ = 0x80;
  unsigned char hi_ = 0xBF;
};

}  // namespace io

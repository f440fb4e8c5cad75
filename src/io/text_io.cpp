#include "io/text_io.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "io/codecs.h"
#include "io/raw_file.h"
#include "io/sniff.h"

namespace io {
namespace {

constexpr std::string_view TXT_ONLY_MESSAGE =
    "Alleen .txt-bestanden worden ondersteund (geen .csv, .7z, .exe, enz.).";

std::string_view sample_of(std::string_view bytes) {
  return bytes.substr(0, std::min(bytes.size(), detail::SAMPLE_SIZE));
}

// Tries `codec` strictly on all of `bytes`.
std::optional<std::u32string> try_strict(Codec codec, std::string_view bytes) {
  try {
    return decode_strict(codec, bytes);
  } catch (const DecodeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::u32string read_text_smart(const std::filesystem::path& path) {
  const std::string all = read_all_bytes(path);
  const std::string_view bytes(all);

  if (const auto bom = sniff_bom(bytes)) {
    // A file that announces its encoding must be well formed in it.
    return decode_strict(bom->codec, bytes.substr(bom->length));
  }

  const ZeroShare share = zero_share(sample_of(bytes));
  if (share > ZeroShare::Low) {
    if (share == ZeroShare::High) {
      for (Codec c : {Codec::Utf32LE, Codec::Utf32BE}) {
        if (auto text = try_strict(c, bytes)) return std::move(*text);
      }
    }
    for (Codec c : {Codec::Utf16LE, Codec::Utf16BE}) {
      if (auto text = try_strict(c, bytes)) return std::move(*text);
    }
  }
  for (Codec c : {Codec::Utf8, Codec::Windows1252}) {
    if (auto text = try_strict(c, bytes)) return std::move(*text);
  }
  return decode_strict(Codec::Latin1, bytes);
}

std::optional<std::string> validate_txt_path(const std::filesystem::path& path) {
  const auto u8 = path.u8string();
  std::string name(u8.begin(), u8.end());
  if (name.size() >= 4) {
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (tail == ".txt") return std::nullopt;
  }
  return std::string(TXT_ONLY_MESSAGE);
}

LineStream iter_lines_smart(const std::filesystem::path& path, ProgressCallback progress) {
  return LineStream(path, std::move(progress));
}

namespace detail {

StreamEncoding detect_encoding(const std::filesystem::path& path, std::size_t sample_size) {
  RawFile file(path);
  std::string sample(sample_size, '\0');
  sample.resize(file.read(sample.data(), sample.size()));

  if (const auto bom = sniff_bom(sample)) return bom->stream_encoding;
  switch (zero_share(sample)) {
    case ZeroShare::High:
      return StreamEncoding::Utf32;
    case ZeroShare::Medium:
      return StreamEncoding::Utf16;
    case ZeroShare::Low:
      break;
  }
  return is_valid_utf8(sample, file.get()) ? StreamEncoding::Utf8 : StreamEncoding::Windows1252;
}

bool is_valid_utf8(std::string_view head, std::FILE* rest, std::size_t block_size) {
  Utf8Validator validator;
  if (!validator.feed(head)) return false;
  // Left uninitialised: only the bytes that fread stores are looked at.
  const std::size_t size = std::max<std::size_t>(block_size, 1);
  const std::unique_ptr<char[]> block(new char[size]);
  for (;;) {
    const std::size_t got = std::fread(block.get(), 1, size, rest);
    if (got == 0) {
      if (std::ferror(rest)) throw FileSystemError("Cannot read file while checking its encoding");
      break;
    }
    if (!validator.feed(std::string_view(block.get(), got))) return false;
  }
  return validator.finish();
}

}  // namespace detail
}  // namespace io

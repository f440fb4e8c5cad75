/*
 * Gives the secret for keyed codes from a key file, creating the file with a new random key when
 * none exists. The file is made first and then always read back through the same parse, whether or
 * not this call created it. Parsing trims trailing line ends and spaces, requires exactly 64 hex
 * digits and decodes them pair by pair into 32 raw bytes.
 */
#include "app/code_key.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "app/files.h"

namespace app {
namespace {

constexpr std::size_t KEY_BYTES = 32;
constexpr char HEX[] = "0123456789abcdef";

// Gives -1 for any character that is not a hex digit. Upper case is accepted as well, so a key
// written in capitals still loads.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string invalid(const std::filesystem::path& path) {
  return "Sleutelbestand is ongeldig (verwacht 64 hexadecimale tekens): " + path_utf8(path);
}

// Creates the file with a new key; false when it already exists.
bool create_key_file(const std::filesystem::path& path) {
  // O_EXCL makes creation fail on an existing file, so a key that is already there is read and
  // never replaced; O_NOFOLLOW refuses a link at the path.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw CodeKeyError("Sleutelbestand kan niet worden aangemaakt: " + path_utf8(path));
  }
  std::array<unsigned char, KEY_BYTES> key{};
  std::string text;
  // If the random generator fails, ok stays false and the write below is skipped by the
  // short-circuit, so no key is written.
  bool ok = RAND_bytes(key.data(), static_cast<int>(key.size())) == 1;
  for (unsigned char b : key) {
    // High nibble first: byte 0xA7 becomes "a7".
    text += HEX[b >> 4U];
    text += HEX[b & 0xFU];
  }
  text += '\n';
  ok = ok && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The descriptor is closed whatever happened before, and a failing close also marks the file as
  // not written.
  ok = ::close(fd) == 0 && ok;
  key.fill(0);
  if (!ok) {
    // A half-written file is removed so that the next call creates it again instead of reading a
    // broken key.
    remove_quietly(path);
    throw CodeKeyError("Sleutelbestand kan niet worden geschreven: " + path_utf8(path));
  }
  return true;
}

}  // namespace

CodeKey load_or_create_code_key(const std::filesystem::path& path) {
  CodeKey key;
  key.created = create_key_file(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CodeKeyError("Sleutelbestand kan niet worden gelezen: " + path_utf8(path));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Trailing "\n", "\r" and spaces are dropped, so a file saved with CRLF line ends still parses.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.size() != 2 * KEY_BYTES) throw CodeKeyError(invalid(path));
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = hex_value(text[i]);
    const int lo = hex_value(text[i + 1]);
    if (hi < 0 || lo < 0) throw CodeKeyError(invalid(path));
    // Each pair becomes one byte: "a7" gives 10 * 16 + 7 = 167.
    key.bytes += static_cast<char>(hi * 16 + lo);
  }
  return key;
}

}  // namespace app

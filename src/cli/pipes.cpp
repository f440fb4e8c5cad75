/*
 * Lets the standard-input and standard-output modes work through files. PrivateFolder makes a
 * fresh folder with mkdtemp and removes it, with all its contents, when destroyed. spool_to_file
 * copies a stream into a new file there, and copy_file_to streams a finished file out. Both move
 * 64 KiB blocks and turn read or write failures into io::FileSystemError.
 */
#include "cli/pipes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/files.h"
#include "io/errors.h"

namespace cli {

PrivateFolder::PrivateFolder() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  std::string pattern =
      ((ec ? std::filesystem::path("/tmp") : base) / "anonimiseer-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    throw io::FileSystemError("Tijdelijke map kan niet worden aangemaakt (" +
                              std::string(std::strerror(errno)) + ")");
  }
  path_ = std::filesystem::path(buffer.data());
}

PrivateFolder::~PrivateFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void spool_to_file(std::istream& in, const std::filesystem::path& path) {
  if (!app::create_exclusive_file(path))
    throw io::FileSystemError("Tijdelijk bestand kan niet worden aangemaakt: " +
                              app::path_utf8(path));
  app::FileWriter writer(path);
  std::vector<char> block(65536);
  // The final short read sets eof and fail, yet its gcount bytes are still written before the loop
  // ends; only bad counts as a read error.
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    if (n > 0) writer.write(std::string_view(block.data(), n));
  }
  if (in.bad()) throw io::FileSystemError("Standaardinvoer kan niet worden gelezen.");
  writer.close();
}

void copy_file_to(const std::filesystem::path& path, std::ostream& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw io::FileSystemError("Uitvoer kan niet worden gelezen: " + app::path_utf8(path));
  std::vector<char> block(65536);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    out.write(block.data(), in.gcount());
  }
  out.flush();
  if (!out) throw io::FileSystemError("Standaarduitvoer kan niet worden geschreven.");
}

}  // namespace cli

#include "gui/path_rows.h"

#include <algorithm>

#include "io/text_io.h"

namespace gui {

namespace {

// The name's extension in lower case (ASCII letters only: no other letter
// lower-cases to one of the accepted extensions).
std::string lower_extension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return ext;
}

}  // namespace

std::optional<std::string> chosen_file_problem(PathField field, const std::filesystem::path& path) {
  if (field != PathField::Input) return io::validate_txt_path(path);
  const std::string ext = lower_extension(path);
  if (ext == ".txt" || ext == ".csv" || ext == ".tsv") return std::nullopt;
  return std::string("Alleen .txt-, .csv- en .tsv-bestanden worden ondersteund.");
}

}  // namespace gui

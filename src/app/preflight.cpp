/*
 * Runs the pre-run path checks: each detail function returns no message or one, and
 * validate_run_paths gathers them in a fixed order so every problem shows at once. Content is
 * sniffed only for the input file, and only after it passed the name and access checks. Folders
 * are proven writable and deletable with a random probe file, and optional files get the same name
 * and access checks without being required.
 */
#include "app/preflight.h"

#include <cstdio>
#include <system_error>

#include "app/files.h"
#include "app/table_run.h"
#include "io/text_io.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace app {
namespace {

bool ends_with_txt(const std::filesystem::path& path) {
  // Lower-cases the UTF-8 form of the whole path first, so "NOTES.TXT" matches as well as
  // "notes.txt".
  const std::u32string lower = text::to_lower(text::utf8_to_u32(path_utf8(path)));
  return std::u32string_view(lower).ends_with(U".txt");
}

bool can_open_for_reading(const std::filesystem::path& path) {
#ifdef _WIN32
  std::FILE* f = ::_wfopen(path.c_str(), L"rb");
#else
  // Opening and closing at once proves read access without reading a byte.
  std::FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The run needs to remove its temporary files again; a folder that lets us
// create a file but not delete it would leave them behind.
constexpr std::string_view PROBE_NOT_REMOVED =
    "testbestand \".cl_write_check_...\" kan niet worden verwijderd; de map staat schrijven "
    "maar geen verwijderen toe.";

constexpr std::string_view BINARY_CONTENT =
    "bevat binaire gegevens (zoals een zip-bestand of afbeelding) en is geen tekstbestand.";

bool remove_probe(const std::filesystem::path& probe) {
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  // Counts as removed only when the file is gone and the existence test itself did not fail; an
  // error while testing reports the probe as still there.
  return !std::filesystem::exists(probe, ec) && !ec;
}

}  // namespace

namespace detail {

std::vector<std::string> check_readable_txt(const std::filesystem::path& path,
                                            const std::string& label, bool required,
                                            bool tables_too) {
  if (path.empty()) {
    if (required) return {label + ": selecteer een bestand."};
    return {};
  }
  // The name checks come before the file-system checks, so a wrong extension is reported even for
  // a path that does not exist.
  if (tables_too && !ends_with_txt(path) && !is_table_file(path))
    return {label + ": alleen .txt-, .csv- en .tsv-bestanden worden ondersteund."};
  if (!tables_too && !ends_with_txt(path))
    return {label + ": alleen .txt-bestanden worden ondersteund."};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return {label + ": bestand bestaat niet of is geen bestand."};
  if (!can_open_for_reading(path)) return {label + ": bestand kan niet worden gelezen."};
  return {};
}

std::vector<std::string> check_text_content(const std::filesystem::path& path,
                                            const std::string& label) {
  try {
    if (io::refuse_binary(path)) return {label + ": " + std::string(BINARY_CONTENT)};
  } catch (const std::exception&) {
    return {label + ": bestand kan niet worden gelezen."};
  }
  return {};
}

std::vector<std::string> check_writable_directory(const std::filesystem::path& path,
                                                  const std::string& label,
                                                  const ProbeRemover& remove) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_directory(path, ec))
    return {label + ": selecteer een bestaande map."};
  // The random part keeps the probes of concurrent checks apart, and exclusive creation never
  // touches an existing file.
  const std::filesystem::path probe = path / (".cl_write_check_" + random_token());
  if (!create_exclusive_file(probe)) return {label + ": map is niet beschrijfbaar."};
  // An empty remover means the real removal; tests pass one to simulate a folder that refuses
  // deletion.
  const bool removed = remove ? remove(probe) : remove_probe(probe);
  if (!removed) return {label + ": " + std::string(PROBE_NOT_REMOVED)};
  return {};
}

}  // namespace detail

std::vector<std::string> validate_run_paths(const std::optional<std::filesystem::path>& input_file,
                                            const std::optional<std::filesystem::path>& output_dir,
                                            const std::optional<std::filesystem::path>& log_dir,
                                            const OptionalFiles& optional_files) {
  std::vector<std::string> messages;
  const auto take = [&messages](std::vector<std::string> found) {
    for (auto& m : found) messages.push_back(std::move(m));
  };
  const std::size_t before_input = messages.size();
  take(detail::check_readable_txt(input_file.value_or(""), "Invoerbestand", true, true));
  // Sniff content only when the name and access checks added nothing; that also proves input_file
  // holds a non-empty path, because an absent or empty one yields "selecteer een bestand.".
  if (messages.size() == before_input)
    take(detail::check_text_content(*input_file, "Invoerbestand"));
  take(detail::check_writable_directory(output_dir.value_or(""), "Uitvoermap"));
  if (log_dir && !log_dir->empty()) take(detail::check_writable_directory(*log_dir, "Logmap"));
  for (const auto& [label, path] : optional_files)
    take(detail::check_readable_txt(path.value_or(""), label, false));
  return messages;
}

OptionalFiles optional_files(const RunChoices& choices) {
  OptionalFiles files;
  // The lists come in LIST_KINDS order, and the whitelist comes last.
  for (ListKind kind : LIST_KINDS) files.emplace_back(list_kind_label(kind), choices.list(kind));
  files.emplace_back(LABEL_WHITELIST, choices.whitelist);
  return files;
}

}  // namespace app

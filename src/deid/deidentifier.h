// The built-in Dutch de-identification library: the concrete `Library`.
//
// A `Deidentifier` loads its lookup tables from one prebuilt cache file,
// `cache_path / "cache" / CACHE_FILE_NAME` (written by build_lookup_cache),
// and never rebuilds them. Construction throws CacheError when the file is
// missing, unreadable or corrupt; the first line of the message says what is
// wrong and names the path. After construction the instance is immutable
// and serves any number of threads at once (every call keeps its working
// state on its own stack).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "deid/library.h"

namespace deid {

class LookupTable;
class Detectors;

class Deidentifier final : public Library {
 public:
  // Loads `cache_path / "cache" / CACHE_FILE_NAME`; throws CacheError.
  explicit Deidentifier(const std::filesystem::path& cache_path);
  ~Deidentifier() override;
  Deidentifier(const Deidentifier&) = delete;
  Deidentifier& operator=(const Deidentifier&) = delete;

  [[nodiscard]] std::vector<Annotation> annotate(std::u32string_view text,
                                                 FilterGroupSet active) const override;
  [[nodiscard]] std::vector<Annotation> annotate_until(
      std::u32string_view text, FilterGroupSet active,
      const std::function<bool()>& stop) const override;

  [[nodiscard]] const LookupStruct* lookup_struct(std::string_view name) const override;
  [[nodiscard]] const Tokenizer* tokenizer(std::string_view name) const override;

 private:
  struct Impl;
  std::unique_ptr<const Impl> impl_;
};

}  // namespace deid

// Reading the names to which a library's name indexes point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_reader.h"
#include "storage/library/set/library_set.h"

namespace radida::lookup {

struct ListedName {
  std::uint32_t number = 0;  ///< the spectrum's ID, never 0
  std::string name;
  std::optional<std::int16_t> value;  ///< only names from records have one
};

/// A main library keeps the names of its short keys as lines of text; all others are records.
class NameSource {
 public:
  static std::optional<NameSource> open(LibrarySet& libraries, const Library& library,
                                        bool long_keys);

  std::optional<ListedName> read(std::uint32_t position);

 private:
  using File = std::variant<platform::FileReader, DataFile>;
  explicit NameSource(File file) : file_(std::move(file)) {}

  File file_;
};

}  // namespace radida::lookup

// An SD file whose entries are read by number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chem/molfile/line_source.h"
#include "chem/molfile/parsed_molfile.h"
#include "chem/molfile/read_error.h"
#include "chem/stores/entry_name.h"
#include "chem/stores/structure_ref.h"

namespace radida::chem {

struct SdEntry {
  EntryNumber number = 0;
  EntryNumber molfile_end = 0;  ///< just after "M  END", counted as entry numbers are
  EntryNumber next = 0;         ///< just after the data items and "$$$$"
  EntryName name;               ///< the molfile's own, or else from the data items
  ParsedMolfile molfile;

  std::uint32_t molfile_length() const { return static_cast<std::uint32_t>(molfile_end - number); }
  std::uint32_t length() const { return static_cast<std::uint32_t>(next - number); }
};

class SdFile {
 public:
  /// No entry is shorter, so none begins this close to the end.
  static constexpr std::uint64_t kMinEntryLength = 10;

  /// For reading. Nothing also when there is no path.
  static std::optional<SdFile> open(const std::optional<std::string>& path);

  /// NoEntry at the end of the file.
  ReadResult<SdEntry> read(EntryNumber number);

  /// The entry's molfile as stored.
  std::optional<std::string> molfile_text(const SdEntry& entry) const;

  /// The entry as a store keeps it, with LF line ends: without data items, a glycan wrapped in a
  /// molfile, and a molfile under those parts of `name` that are not empty.
  std::optional<std::string> copy_sd_entry(const SdEntry& entry, const EntryName& name);

  std::uint64_t size() const { return lines_.reader().file().size().value_or(0); }
  bool has_room_for_entry(EntryNumber number) const { return number + kMinEntryLength < size(); }

 private:
  explicit SdFile(platform::FileReader reader) : lines_(std::move(reader)) {}

  FileLines lines_;
};

}  // namespace radida::chem

// Reading the names to which a library's name indexes point.
#include "lookup/names/name_source.h"

#include <array>

#include "storage/library/records/name_sort_record.h"
#include "storage/spectrum/names/compound_name.h"

namespace radida::lookup {
namespace {

// Opens the file that holds a library's names and reads single entries at the positions given by a
// name index. NameSource::open chooses between a text file and a record file, and read passes the
// position to the reader for the kind that is held. Both readers expand the stored name and return
// nothing if the entry cannot be read.
std::optional<ListedName> read_asc_line(platform::FileReader& file, std::uint32_t position) {
  file.seek(position);
  // An entry begins with four bytes that hold the ID in binary form; the name follows directly and
  // runs to the end of the line.
  std::array<std::byte, sizeof(std::uint32_t)> number{};
  std::string line;
  if (file.read(number) != number.size() || !file.read_raw_line(line, kNameCapacity - 1)) {
    return std::nullopt;
  }
  // Removes two characters for "\r\n" and one for "\n"; a last line without an ending stays whole.
  if (line.ends_with('\n')) line.resize(line.size() - (line.ends_with("\r\n") ? 2 : 1));
  return ListedName{ByteReader(number).u32(),
                    expanded_name(line, readable_name_options(LibraryKind::Main))};
}

std::optional<ListedName> read_record(const isam::RecordFile& file, std::uint32_t position) {
  Bytes bytes;
  if (file.read(position, bytes, NameSortRecord::kMaxSize) != Status::Ok) return std::nullopt;
  const std::optional<NameSortRecord> record = NameSortRecord::decode(bytes);
  if (!record) return std::nullopt;
  return ListedName{record->id, expanded_name(record->name, NameOption::Readable), record->value};
}

}  // namespace

std::optional<NameSource> NameSource::open(LibrarySet& libraries, const Library& library,
                                           bool long_keys) {
  // Long keys lead to records in a main library too.
  if (long_keys || library.kind != LibraryKind::Main) {
    DataFile records = libraries.data_file(
        library.number, long_keys ? FileKind::LongNameSortData : FileKind::NameSortData);
    if (!records) return std::nullopt;
    return NameSource(std::move(records));
  }
  const std::string path = library.path(FileKind::NameSortData).value_or("");
  std::optional<platform::FileReader> lines = platform::FileReader::open(path);
  if (!lines) {
    // The process may have run out of descriptors.
    libraries.close_files();
    lines = platform::FileReader::open(path);
  }
  if (!lines) return std::nullopt;
  return NameSource(std::move(*lines));
}

std::optional<ListedName> NameSource::read(std::uint32_t position) {
  auto* lines = std::get_if<platform::FileReader>(&file_);
  std::optional<ListedName> entry = lines != nullptr
                                        ? read_asc_line(*lines, position)
                                        : read_record(*std::get<DataFile>(file_), position);
  // An ID of 0 counts as an unreadable entry, which keeps the promise of ListedName. NameWalk
  // reports it as a malformed record.
  if (entry && entry->number == 0) return std::nullopt;
  return entry;
}

}  // namespace radida::lookup

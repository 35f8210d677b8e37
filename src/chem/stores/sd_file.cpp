// An SD file whose entries are read by number.
#include "chem/stores/sd_file.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "base/text.h"
#include "chem/molfile/fixed_fields.h"
#include "chem/molfile/kcf_reader.h"
#include "chem/molfile/molfile_writer.h"
#include "chem/molfile/sd_reader.h"

namespace radida::chem {
namespace {

// Reads SD entries from a file by number, where a number is the byte offset plus 1. read() parses
// an entry and records where its molfile and the whole entry end, and the text functions use those
// bounds to fetch it again. They share one line source, which read() and copy_sd_entry()
// reposition for themselves, so calls may come in any order.
std::uint64_t offset_of(EntryNumber number) { return static_cast<std::uint64_t>(number) - 1; }

/// Nothing when the file no longer holds what was read as the entry.
std::optional<std::vector<std::string>> molfile_lines(LineSource& source, const SdEntry& entry,
                                                      std::size_t max_length) {
  std::vector<std::string> lines;
  // Stops by position and not by content, so the bounds from read() must still fit the file.
  for (source.seek(offset_of(entry.number)); source.tell() < offset_of(entry.molfile_end);) {
    const std::optional<std::string_view> line = source.next(max_length);
    if (!line) return std::nullopt;
    lines.emplace_back(*line);
  }
  return lines;
}

}  // namespace

std::optional<SdFile> SdFile::open(const std::optional<std::string>& path) {
  std::optional<platform::FileReader> reader;
  if (path) reader = platform::FileReader::open(*path);
  if (!reader) return std::nullopt;
  return SdFile(std::move(*reader));
}

ReadResult<SdEntry> SdFile::read(EntryNumber number) {
  if (number < kFirstEntry) return ReadError::BadReference;
  lines_.seek(offset_of(number));
  ReadResult<ParsedMolfile> molfile = read_sd_entry(lines_);
  // Checked before the parse errors, since a failed read could otherwise pass for the end of the
  // file.
  if (lines_.reader().failed()) return ReadError::SeekFailed;
  // An entry without its first lines means that no further entry begins here.
  if (molfile.error() == ReadError::NoNameLine || molfile.error() == ReadError::NoProgramLine) {
    return ReadError::NoEntry;
  }
  if (!molfile) return molfile.error();

  // The offset just after the molfile, as a number: an entry at 101 whose molfile ends at offset
  // 350 gets 351, and so a length of 250.
  const std::uint64_t molfile_end = lines_.tell() + 1;
  const ReadResult<DataItems> items =
      molfile->is_bare_glycan() ? DataItems{} : read_sd_data_items(lines_);
  if (!items) return items.error();
  // If the data items break off, the next entry is sought right after the molfile.
  const std::uint64_t next = items->interrupted ? molfile_end : lines_.tell() + 1;
  if (!std::in_range<EntryNumber>(next)) return ReadError::SeekFailed;

  // Braced values are evaluated left to right, so the name and comment are taken before the
  // molfile is moved away.
  return SdEntry{
      number, static_cast<EntryNumber>(molfile_end), static_cast<EntryNumber>(next),
      EntryName::normalized(molfile->name.empty() ? items->name : molfile->name,
                            molfile->comment.empty() ? items->comment : molfile->comment),
      std::move(*molfile)};
}

std::optional<std::string> SdFile::molfile_text(const SdEntry& entry) const {
  Bytes bytes(entry.molfile_length());
  // Takes the bytes straight from the file, which keeps the line ends that reading by lines would
  // lose.
  if (!lines_.reader().file().read_exactly(offset_of(entry.number), bytes)) return std::nullopt;
  return std::string(text_of(bytes));
}

std::optional<std::string> SdFile::copy_sd_entry(const SdEntry& entry, const EntryName& name) {
  constexpr std::size_t kNameLine = 0;
  constexpr std::size_t kCommentLine = 2;
  // A glycan's lines may be longer than a molfile's, and it cannot be read once one of them is cut.
  const std::size_t max_length = entry.molfile.glycan ? kMaxKcfLineLength : kKeptLineLength;
  auto lines = molfile_lines(lines_, entry, max_length);
  // The comment line is written by index below, so it must exist.
  if (!lines || lines->size() <= kCommentLine) return std::nullopt;
  // Joins at the time of the call and so includes the edits made below.
  const auto joined = [&] { return fmt::format("{}\n", fmt::join(*lines, "\n")); };
  if (entry.molfile.is_bare_glycan()) {
    return wrap_kcf_text(joined(), entry.molfile.name, kGlycanComment);
  }

  std::string& name_line = (*lines)[kNameLine];
  if (!name.name.empty()) name_line = name.name.substr(0, kMaxLineLength);
  // Also replaces a name of blanks. The number is the entry's place in this file, not in the store
  // that receives the copy.
  if (trim(name_line).empty()) name_line = fmt::format("No Name {}", entry.number);
  if (!name.comment.empty()) (*lines)[kCommentLine] = name.comment;
  // May move the lines in memory, after which name_line must not be used.
  if (lines->back() != kEntryEnd) lines->emplace_back(kEntryEnd);
  return joined();
}

}  // namespace radida::chem

// The files of one user library, open for writing for the length of an edit.
#include "maintenance/files/user_files.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "maintenance/files/file_set.h"
#include "storage/library/keys/index_keys.h"

namespace radida::maintenance {
namespace {

using isam::Error;
using enum FileKind;

constexpr std::array kSideIndexes = {PeakTextIndex, PrecursorIndex, RiTextIndex, EvaluationIndex,
                                     PeakPm0Index};
/// While there are compound hashes, all three stay even if they are empty.
constexpr std::array kCompoundIndexes = {CompoundHashIndex, CompoundIdIndex, CatalogueNumberIndex};

/// Such an index may be started afresh beside old records. A peak index would then hide spectra.
bool is_text_index(FileKind index) {
  return index == PeakTextIndex || index == RiTextIndex || index == EvaluationIndex;
}

}  // namespace

UserFiles::UserFiles(isam::Instance& isam, const Library& library)
    : isam_(isam), folder_(library.folder), kind_(library.kind) {}

Status UserFiles::open_main_files() {
  if (const Error error = open_records(SpectrumData); error != Error::None) {
    return error == Error::Absent ? Status::DataFileMissing : Status::FilesNotOpened;
  }
  for (const FileKind required : {IdIndex, WeightIndex, NameIndex, FormulaIndex, CasIndex}) {
    if (open(required) != Error::None) return Status::FilesNotOpened;
  }
  for (const FileKind optional : {ExactMassIndex, RiIndex, InchikeyIndex}) {
    const Error error = open(optional);
    if (error != Error::None && error != Error::Absent) return Status::FilesNotOpened;
  }
  return Status::Ok;
}

// A pair of files is there exactly when its data file is. That one is created last and removed
// first, so a process that dies in between leaves nothing that is taken for a pair.

Error UserFiles::open(FileKind index) {
  const std::optional<FileKind> data = own_data_file(index);
  if (!data) return open_index(index);
  if (const Error error = open_records(*data); error != Error::None) return error;
  const Error error = open_index(index);
  return error == Error::Absent && !is_text_index(index) ? Error::Corrupt : error;
}

Error UserFiles::open_or_create(FileKind index) {
  Error error = open(index);
  if (error != Error::Absent) return error;
  error = create(index);
  const std::optional<FileKind> data = own_data_file(index);
  if (error == Error::None && data && !records_.contains(*data)) error = create(*data);
  return error == Error::None ? open(index) : error;
}

void UserFiles::close() {
  std::vector<FileKind> unused;
  const auto is_empty = [&](FileKind index) { return is_known_empty(index); };
  std::ranges::copy_if(kSideIndexes, std::back_inserter(unused), is_empty);
  if (std::ranges::any_of(kCompoundIndexes, is_empty) &&
      (open(CompoundHashIndex) == Error::Absent || is_empty(CompoundHashIndex))) {
    for (const FileKind index : kCompoundIndexes) {
      if (open(index) == Error::None && is_empty(index)) unused.push_back(index);
    }
  }

  indexes_.clear();
  records_.clear();
  for (const FileKind index : unused) {
    const std::optional<FileKind> data = own_data_file(index);
    if (!data || remove_user_file(isam_, folder_, *data)) remove_user_file(isam_, folder_, index);
  }
}

Error UserFiles::open_index(FileKind index) {
  if (is_open(index)) return Error::None;
  if (is_known_missing(index)) return Error::Absent;
  auto opened = isam_.open(user_file_path(folder_, index), isam::Access::Write);
  if (!opened) return noting_missing(opened.error());
  if (opened->format() != index_format(index, kind_)) return Error::Corrupt;
  indexes_.emplace(index, *std::move(opened));
  return Error::None;
}

Error UserFiles::open_records(FileKind data) {
  if (records_.contains(data)) return Error::None;
  if (is_known_missing(data)) return Error::Absent;
  // The listing that opening takes, of this folder, answers for the files that it lacks.
  auto opened =
      isam::RecordFile::open(user_file_path(folder_, data), isam::Access::Write, listing_);
  if (listing_.is_known()) listed_ = true;
  if (!opened) return noting_missing(opened.error());
  records_.emplace(data, *std::move(opened));
  return Error::None;
}

Error UserFiles::create(FileKind file) {
  listing_ = {};
  listed_ = false;
  return create_user_file(isam_, user_file_path(folder_, file), file, kind_);
}

bool UserFiles::is_known_missing(FileKind file) const {
  return listing_.lacks(file_name(file, LibraryKind::User));
}

/// The first file found missing has the folder listed, once.
Error UserFiles::noting_missing(Error error) {
  if (error == Error::Absent && !listed_) {
    listing_ = platform::FolderListing::of(folder_);
    listed_ = true;
  }
  return error;
}

bool UserFiles::is_known_empty(FileKind index) {
  if (!is_open(index)) return false;
  const isam::Entry first = indexes_.at(index).first();
  return !first && !first.failed();
}

}  // namespace radida::maintenance

// The files of one user library, open for writing for the length of an edit.
#pragma once

#include <map>
#include <string>

#include "base/result.h"
#include "isam/instance.h"
#include "isam/record_file.h"
#include "platform/folder_listing.h"
#include "storage/library/set/library.h"

namespace radida::maintenance {

/// Opens each file when it is first asked for. `isam` must outlive it.
class UserFiles {
 public:
  UserFiles(isam::Instance& isam, const Library& library);

  const std::string& folder() const { return folder_; }
  LibraryKind kind() const { return kind_; }

  /// Opens the data file and the indexes that all spectra are in. Three of those may be absent.
  Status open_main_files();

  /// Opens an index, and its data file if it has one of its own. An index of another key format
  /// than the library's is Corrupt, and so are ID lists or names without their index.
  isam::Error open(FileKind index);

  /// The same, but what is absent is started empty.
  isam::Error open_or_create(FileKind index);

  bool is_open(FileKind index) const { return indexes_.contains(index); }

  /// What the folder held once a file was found missing, unless this has added files since.
  const platform::FolderListing& listing() const { return listing_; }

  // These must have been opened.
  isam::Index& index(FileKind index) { return indexes_.at(index); }
  isam::RecordFile& records(FileKind data) { return records_.at(data); }

  /// Closes all files, and removes those of them that exist only while they hold something.
  void close();

 private:
  isam::Error open_index(FileKind index);
  isam::Error open_records(FileKind data);
  isam::Error create(FileKind file);
  bool is_known_empty(FileKind index);
  bool is_known_missing(FileKind file) const;
  isam::Error noting_missing(isam::Error error);

  isam::Instance& isam_;
  std::string folder_;
  LibraryKind kind_;
  std::map<FileKind, isam::Index> indexes_;
  std::map<FileKind, isam::RecordFile> records_;
  /// Spares a search of the folder for each file that it lacks; nothing is added to the folder
  /// while an edit holds it, but by this.
  platform::FolderListing listing_;
  bool listed_ = false;
};

}  // namespace radida::maintenance

// An index that is being built under a temporary name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "maintenance/builds/build_log.h"
#include "storage/library/set/library_set.h"

namespace radida::maintenance {

/// What a build makes.
struct BuildTarget {
  FileKind index;
  Features feature;        ///< that the finished index gives the library
  std::string_view title;  ///< of its log
};

/// Why an ID list was not stored; false when it was.
struct ListFailure {
  Status status = Status::Ok;
  std::uint32_t position = 0;  ///< of its record, if it got one
  isam::Error error = isam::Error::None;

  explicit operator bool() const { return status != Status::Ok; }
};

/// The index file, the file of ID lists if it is a peak index, and the log. Whatever has not been
/// put in place is removed at the end. The library must outlive it.
class NewIndex {
 public:
  /// Null when the files cannot be made.
  static std::unique_ptr<NewIndex> create(LibrarySet& libraries, const Library& library,
                                          const BuildTarget& target);
  NewIndex(const NewIndex&) = delete;
  NewIndex& operator=(const NewIndex&) = delete;
  ~NewIndex();

  const BuildTarget& target() const { return target_; }
  BuildLog& log() { return log_; }
  /// For a file that the build needs on the side.
  std::string scratch_path() const { return lists_path_.value_or(keys_path_) + ".tmp"; }

  // These three are for use until commit().
  isam::Index& keys() { return *keys_; }
  ListFailure add_list(ByteView key, ByteView list);
  /// Closes the files.
  [[nodiscard]] bool commit();

  /// At every moment the library has the old index, none, or the new one.
  [[nodiscard]] bool put_in_place();

  /// Takes the library's index of this kind away.
  void remove_old();

 private:
  NewIndex(LibrarySet& libraries, int library, const BuildTarget& target, std::string keys_path,
           std::optional<std::string> lists_path);

  bool create_files();
  void close_old_files();
  bool remove_old_keys();

  LibrarySet& libraries_;
  int library_;
  BuildTarget target_;
  std::string keys_path_;
  std::optional<std::string> lists_path_;
  BuildLog log_;
  std::optional<isam::Index> keys_;
  std::optional<isam::RecordFile> lists_;
};

/// Whether an index still takes keys after this answer to one.
constexpr Status status_after_adding(isam::Error error) {
  const bool lost = error == isam::Error::Io || error == isam::Error::Corrupt;
  return lost ? Status::BuildFileFailed : Status::Ok;
}

}  // namespace radida::maintenance

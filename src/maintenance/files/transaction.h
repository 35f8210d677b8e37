// One change to a user library, made to all of its files or to none.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "base/status.h"
#include "maintenance/files/user_files.h"

namespace radida::maintenance {

class IdListRecall;

struct IndexEntry {
  FileKind index;
  isam::Key key;
  std::uint32_t position = 0;
};

/// Indexes commit one by one, and the process may die between any two. Their order sees to it that
/// a spectrum in the ID index has its texts, and that no search leads to one that is not in it.
enum class CommitOrder : std::uint8_t { ForAdding, ForRemoving };

/// New records are written at once, but nothing leads to them until commit(), and old ones stay as
/// they are until then. The files that it changes must have been opened.
class Transaction {
 public:
  /// `files`, and `recall` where there is one, must outlive it.
  explicit Transaction(UserFiles& files, IdListRecall* recall = nullptr)
      : files_(files), recall_(recall) {}

  UserFiles& files() { return files_; }
  /// What earlier edits left of the ID lists, which is told of the commit by whoever commits; null
  /// when they are to be looked up anew.
  IdListRecall* recall() { return recall_; }

  isam::Error add_key(const IndexEntry& entry);
  isam::Error remove_key(const IndexEntry& entry);

  /// The entries whose keys begin with `prefix`, as they stand in this transaction.
  Result<std::vector<IndexEntry>, isam::Error> entries_with_prefix(FileKind index, ByteView prefix);
  /// The same in place of what `entries` held, so that its room serves again.
  isam::Error entries_with_prefix(FileKind index, ByteView prefix,
                                  std::vector<IndexEntry>& entries);

  std::optional<std::uint32_t> add_record(FileKind data, ByteView record);
  void release_record(FileKind data, std::uint32_t position);

  /// A cheaper way to change a record without changing its length. It is written after all keys,
  /// so until commit() reads give `before`, and a process that dies may leave it so.
  void rewrite_record(FileKind data, std::uint32_t position, Bytes before, Bytes after);

  /// For damage that was found, and that need not stop the change. The last one counts.
  void note_flaw(Status flaw) { flaw_ = flaw; }
  Status flaw() const { return flaw_; }

  /// When it fails, it takes back what it had committed. Released records whose space cannot be
  /// freed are only a flaw.
  Status commit(CommitOrder order);

  /// Undoes everything. Instead of commit().
  void abandon();

 private:
  struct KeyChange {
    IndexEntry entry;
    bool added;
  };
  struct Rewrite {
    FileKind data;
    std::uint32_t position;
    Bytes before;
    Bytes after;
  };
  using Positions = std::map<FileKind, std::vector<std::uint32_t>>;

  isam::Error apply(const KeyChange& change);
  isam::Error record(const KeyChange& change);
  std::vector<FileKind> changed_indexes(CommitOrder order) const;
  bool rewrite_records();
  bool take_back(FileKind index);
  void roll_back();
  bool free_records(const Positions& positions);

  UserFiles& files_;
  IdListRecall* recall_;
  std::map<FileKind, std::vector<KeyChange>> changes_;
  Positions added_records_;
  Positions released_records_;
  std::vector<Rewrite> rewrites_;
  Status flaw_ = Status::Ok;
};

}  // namespace radida::maintenance

// The door to all index files of the process.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "isam/index.h"
#include "platform/path.h"

namespace radida::isam {

/// Keeps recently used files open beneath their closed Index objects, so that opening one again
/// costs next to nothing. For that reason index files are renamed and removed only through here,
/// and only when no Index of them is open.
class Instance {
 public:
  /// Whether an index file may be on a network share, asked once for each file that is opened.
  using ShareTest = bool (*)(std::string_view path);

  explicit Instance(ShareTest is_shared = platform::is_on_network_share) : is_shared_(is_shared) {}

  Result<Index, Error> open(std::string_view path, Access access = Access::Read);

  /// Replaces any file of that name by an empty index, in one step, and opens it for writing.
  Result<Index, Error> create(std::string_view path, const IndexFormat& format);

  /// True when the file is gone afterwards, even if it never existed.
  [[nodiscard]] bool remove(std::string_view path);

  /// Replaces `to` in one step. This is how a build puts a finished index into place.
  [[nodiscard]] bool rename(std::string_view from, std::string_view to);

  /// Puts what was committed to an index, or written to any other file, on the disk, where it
  /// survives a loss of power. An index's journal follows it, so that no journal of a commit that
  /// reached the disk can undo it. False also when there is no such file.
  [[nodiscard]] bool sync(std::string_view path);

  /// Lets other processes write. Open indexes stay usable. Called whenever an export returns.
  void release_locks();

  /// Really closes every file of which no Index is open, so that the host can move or delete it.
  void close_idle_files();

 private:
  struct OpenFile {
    platform::FileIdentity identity;
    std::string path;
    std::shared_ptr<Connection> connection;

    bool idle() const { return connection.use_count() == 1; }
  };

  /// Readies an idle file for closing.
  static void empty_journal(const OpenFile& file);
  void close_file(std::string_view path);
  void close_surplus_files();

  ShareTest is_shared_;
  std::list<OpenFile> files_;  ///< the most recently opened first
};

}  // namespace radida::isam

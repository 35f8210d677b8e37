// The SQLite database behind one index file. Private to isam/.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "isam/index.h"

struct sqlite3;
struct sqlite3_stmt;

namespace radida::isam {

enum class Bound : std::uint8_t { AtOrAfter, After, AtOrBefore, Before };

/// Shared by all openings of the file in this process. The first use after a pause takes the file's
/// lock and keeps it, so that lookups cost no system calls; commit(), rollback() and release_lock()
/// give it up. Keys have the format's full length. Paths are system paths.
class Connection {
 public:
  /// Writes an empty index into a file that does not exist.
  static Error initialise(const std::string& path, const IndexFormat& format);
  /// `shared`: the file may be on a network share, so that the journal's last write of each commit
  /// must reach the server before other machines may lock the index.
  static Result<std::shared_ptr<Connection>, Error> open(const std::string& path, bool shared);

  const IndexFormat& format() const { return format_; }

  /// The nearest key on that side of `key`.
  Entry seek(Bound bound, const Key& key);
  /// Counting from 0 at the first key that is not below `key`.
  Entry nth_from(const Key& key, std::uint64_t ordinal);
  Result<std::uint32_t, Error> size();
  Result<unsigned, Error> data_version();
  /// The data version that the last commit left, as data_version() would give it after that
  /// commit; nothing once a transaction has begun to change the file or has ended since, or when
  /// that commit failed or had nothing to commit.
  std::optional<unsigned> committed_version() const { return committed_version_; }
  Result<std::uint32_t, Error> count_between(const Key& low, const Key& high);

  Error insert(const Key& key, std::uint32_t position);
  Error erase(const Key& key, std::uint32_t position);
  Error commit();
  void rollback();

  /// Lets other processes write, unless there are changes to commit.
  void release_lock();

  /// A commit leaves the journal with a zeroed header, which readers in other processes take
  /// longer to pass over than an empty file. This empties it, unless another connection is
  /// writing. Only for a file that is still known by the path that it was opened by, for the
  /// journal is found by that path. Changes that were not committed are undone.
  void empty_journal();
  /// Whether this may have written to the journal since it last emptied it.
  bool has_written() const { return journal_may_hold_pages_; }

 private:
  enum class Query : std::uint8_t {
    // In the order of Bound.
    AtOrAfter,
    After,
    AtOrBefore,
    Before,
    Nth,
    Count,
    Insert,
    Erase,
    ReadSchema,
    ReadFormat,
    WriteSize,
    Begin,
    BeginImmediate,
    Commit,
    Rollback,
  };
  static constexpr std::size_t kQueryCount = static_cast<std::size_t>(Query::Rollback) + 1;

  struct Release {
    void operator()(sqlite3* database) const;
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, Release>;
  using Parameter = std::variant<ByteView, std::int64_t>;

  /// The statement that was last run and stands on a row.
  struct Scan {
    Query query;
    Key key;
  };

  static Result<Database, Error> open_database(const std::string& path, int flags, bool shared);
  explicit Connection(Database database);

  /// The bytes of the file's header that every commit changes.
  using Stamp = std::array<std::byte, 16>;

  /// What data_version() gave last.
  struct KnownVersion {
    unsigned number;
    Stamp stamp;
    bool confirmed = false;  ///< since the last release_lock()
  };

  std::optional<Stamp> read_stamp();
  bool known_version_holds();
  Error check_schema();
  Error begin();
  void end_transaction();
  Error change(Query query, const Key& key, std::uint32_t position, Error if_unchanged);

  /// Starts a statement and takes its first step. Gives SQLite's code.
  int run(Query query, std::initializer_list<Parameter> parameters = {});
  void stop_running();
  Entry current_entry(int step_code);

  Database database_;
  /// The keys that the running statement was given, which SQLite reads from here instead of
  /// copying them at each run. Only one statement runs at a time, and it is given them anew. No
  /// statement takes more than two: a count takes both ends of its range.
  std::array<Key, 2> bound_keys_;
  std::array<std::unique_ptr<sqlite3_stmt, Release>, kQueryCount> statements_;
  sqlite3_stmt* running_ = nullptr;
  std::optional<Scan> scan_;
  std::optional<KnownVersion> known_;
  std::optional<unsigned> committed_version_;
  IndexFormat format_;
  std::uint32_t size_ = 0;  ///< current inside a transaction
  bool changed_ = false;
  bool journal_may_hold_pages_ = false;
  Error lost_changes_ = Error::None;  ///< why uncommitted changes were undone
};

}  // namespace radida::isam

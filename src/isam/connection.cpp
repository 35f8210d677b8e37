// The SQLite database behind one index file. See docs/formats/index-files.md.
#include "isam/connection.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <string_view>
#include <utility>

#include "isam/guarded_vfs.h"

namespace radida::isam {
namespace {

constexpr std::array<std::string_view, 2> kSchema = {
    "CREATE TABLE format(key_length INTEGER, duplicates INTEGER, size INTEGER)",
    "CREATE TABLE entries(key BLOB PRIMARY KEY, position INTEGER) WITHOUT ROWID",
};

// In the order of Connection::Query.
constexpr std::array kQueryTexts = {
    "SELECT key, position FROM entries WHERE key >= ? ORDER BY key",
    "SELECT key, position FROM entries WHERE key > ? ORDER BY key",
    "SELECT key, position FROM entries WHERE key <= ? ORDER BY key DESC",
    "SELECT key, position FROM entries WHERE key < ? ORDER BY key DESC",
    "SELECT key, position FROM entries WHERE key >= ? ORDER BY key LIMIT 1 OFFSET ?",
    "SELECT count(*) FROM entries WHERE key >= ? AND key < ?",
    "INSERT OR IGNORE INTO entries VALUES(?, ?)",
    "DELETE FROM entries WHERE key = ? AND position = ?",
    "SELECT sql FROM sqlite_schema ORDER BY rowid",
    "SELECT key_length, duplicates, size FROM format",
    "UPDATE format SET size = ?",
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// The rollback journal alone protects against a killed process. Syncing at each commit would
// protect against a loss of power as well, at twenty-five times the cost of an add; the files of
// a library are synced when the host closes it or a build ends instead (Instance::sync). The
// journal is kept between commits, for creating and deleting it took a quarter of the time of an
// add, and a commit ends it by zeroing its header: emptying it made the system free its pages and
// find them again at the next commit, a tenth of the processor time of an add. SQLite takes an
// empty journal for none at one system call, though, where one with a zeroed header costs a
// reader six more at each lock, so a connection that wrote empties it once as it closes. The
// cache size is in KiB.
constexpr const char* kSettings =
    "PRAGMA synchronous = OFF; PRAGMA cell_size_check = ON; PRAGMA cache_size = -512;"
    "PRAGMA journal_mode = PERSIST";

constexpr int kLockWaitMilliseconds = 2000;

Error error_of(int code) {
  switch (code) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Error::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:  // our statements are sound, so the schema is not
      return Error::Corrupt;
    default:
      return Error::Io;
  }
}

/// For a statement that must have a row.
Error error_unless_row(int code) { return code == SQLITE_DONE ? Error::Corrupt : error_of(code); }

bool is_possible(const IndexFormat& format) {
  return format.key_length >= (format.duplicates ? kSuffixLength + 1 : 2) &&
         format.key_length <= kMaxKeyLength;
}

ByteView column_bytes(sqlite3_stmt* statement, int column) {
  const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(statement, column));
  return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

bool satisfies(Bound bound, int order) {
  switch (bound) {
    case Bound::AtOrAfter:
      return order >= 0;
    case Bound::After:
      return order > 0;
    case Bound::AtOrBefore:
      return order <= 0;
    case Bound::Before:
      return order < 0;
  }
  return false;
}

}  // namespace

void Connection::Release::operator()(sqlite3* database) const { sqlite3_close(database); }
void Connection::Release::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Result<Connection::Database, Error> Connection::open_database(const std::string& path, int flags,
                                                              bool shared) {
  sqlite3* handle = nullptr;
  const int code =
      sqlite3_open_v2(path.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, guarded_vfs());
  Database database(handle);
  if (code != SQLITE_OK) return error_of(code);
  // Before the first read, which may undo a killed writer's changes and so end a journal.
  if (shared) sync_journal_before_unlock(handle);
  sqlite3_busy_timeout(handle, kLockWaitMilliseconds);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  for (const int feature : {SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_ENABLE_TRIGGER,
                            SQLITE_DBCONFIG_ENABLE_VIEW}) {
    sqlite3_db_config(handle, feature, 0, nullptr);
  }
  const Error error = error_of(sqlite3_exec(handle, kSettings, nullptr, nullptr, nullptr));
  if (error != Error::None) return error;
  return database;
}

Error Connection::initialise(const std::string& path, const IndexFormat& format) {
  if (!is_possible(format)) return Error::Refused;
  // Its journal stays in memory, so there is none to sync for other machines.
  constexpr bool kSyncsJournal = false;
  const auto database =
      open_database(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kSyncsJournal);
  if (!database) return database.error();
  const std::string script = fmt::format(
      "PRAGMA journal_mode = MEMORY; BEGIN; {}; {}; INSERT INTO format VALUES({}, {:d}, 0); COMMIT",
      kSchema[0], kSchema[1], format.key_length, format.duplicates);
  return error_of(sqlite3_exec(database->get(), script.c_str(), nullptr, nullptr, nullptr));
}

Result<std::shared_ptr<Connection>, Error> Connection::open(const std::string& path, bool shared) {
  // Readers too ask for write access, which undoing a killed writer's changes takes. SQLite falls
  // back on reading alone when the file is write-protected.
  Result<Database, Error> database = open_database(path, SQLITE_OPEN_READWRITE, shared);
  if (!database) return database.error();
  std::shared_ptr<Connection> connection(new Connection(*std::move(database)));
  Error error = connection->check_schema();
  if (error == Error::None) error = connection->begin();
  if (error != Error::None) return error;
  return connection;
}

Connection::Connection(Database database) : database_(std::move(database)) {}

Entry Connection::seek(Bound bound, const Key& key) {
  if (const Error error = begin(); error != Error::None) return {.error = error};

  // A walk carries on with the statement that found its previous key.
  const auto query = static_cast<Query>(bound);
  const bool walking = scan_ && scan_->query == query && compare_keys(scan_->key, key) == 0;
  const Entry entry = current_entry(walking ? sqlite3_step(running_) : run(query, {key.view()}));
  scan_.reset();
  if (!entry) return entry;

  // Keys out of order would send a caller's walk round in circles.
  if (!satisfies(bound, compare_keys(entry.key, key))) return {.error = Error::Corrupt};
  const bool forwards = bound == Bound::AtOrAfter || bound == Bound::After;
  scan_ = Scan{forwards ? Query::After : Query::Before, entry.key};
  return entry;
}

Entry Connection::nth_from(const Key& key, std::uint64_t ordinal) {
  if (const Error error = begin(); error != Error::None) return {.error = error};
  return current_entry(run(Query::Nth, {key.view(), static_cast<std::int64_t>(ordinal)}));
}

Result<std::uint32_t, Error> Connection::size() {
  if (const Error error = begin(); error != Error::None) return error;
  return size_;
}

Result<unsigned, Error> Connection::data_version() {
  if (known_ && known_version_holds()) return known_->number;
  // Only taking the lock makes SQLite notice what other processes have written.
  if (const Error error = begin(); error != Error::None) return error;
  unsigned version = 0;
  const int code =
      sqlite3_file_control(database_.get(), nullptr, SQLITE_FCNTL_DATA_VERSION, &version);
  if (code != SQLITE_OK) return error_of(code);
  if (!changed_ && (!known_ || known_->number != version)) {
    if (const std::optional<Stamp> stamp = read_stamp()) known_ = {version, *stamp};
  }
  return version;
}

Result<std::uint32_t, Error> Connection::count_between(const Key& low, const Key& high) {
  Error error = begin();
  if (error == Error::None) error = error_unless_row(run(Query::Count, {low.view(), high.view()}));
  if (error != Error::None) return error;
  return static_cast<std::uint32_t>(sqlite3_column_int64(running_, 0));
}

Error Connection::insert(const Key& key, std::uint32_t position) {
  const Error error = change(Query::Insert, key, position, Error::DuplicateKey);
  if (error == Error::None) ++size_;
  return error;
}

Error Connection::erase(const Key& key, std::uint32_t position) {
  const Error error = change(Query::Erase, key, position, Error::NoSuchKey);
  if (error == Error::None && size_ > 0) --size_;
  return error;
}

Error Connection::commit() {
  if (!changed_) {
    committed_version_.reset();
    return lost_changes_;
  }
  Error error = begin();
  if (error == Error::None) error = lost_changes_;
  if (error == Error::None) error = error_of(run(Query::WriteSize, {std::int64_t{size_}}));
  if (error == Error::None) error = error_of(run(Query::Commit));
  end_transaction();
  // The pager counts its own commits too, so that the count is known here without a look at the
  // file.
  unsigned version = 0;
  if (error == Error::None &&
      sqlite3_file_control(database_.get(), nullptr, SQLITE_FCNTL_DATA_VERSION, &version) ==
          SQLITE_OK) {
    committed_version_ = version;
  }
  return lost_changes_ = error;
}

void Connection::rollback() {
  end_transaction();
  lost_changes_ = Error::None;
}

void Connection::release_lock() {
  if (known_) known_->confirmed = false;
  if (!changed_) end_transaction();
}

/// Only while no other connection writes, which the reserved lock shuts out: the journal is then
/// no other's, nor hot, for taking the lock would have played it back.
void Connection::empty_journal() {
  end_transaction();
  sqlite3_file* journal = nullptr;
  sqlite3_file_control(database_.get(), nullptr, SQLITE_FCNTL_JOURNAL_POINTER, &journal);
  sqlite3_int64 size = 0;
  if (journal == nullptr || journal->pMethods == nullptr ||
      journal->pMethods->xFileSize(journal, &size) != SQLITE_OK || size == 0) {
    return;
  }
  // A journal left with its zeroed header is only slower to read, so no writer is waited for.
  sqlite3_busy_timeout(database_.get(), 0);
  if (run(Query::BeginImmediate) == SQLITE_DONE && journal->pMethods != nullptr) {
    journal_may_hold_pages_ = journal->pMethods->xTruncate(journal, 0) != SQLITE_OK;
  }
  end_transaction();
  sqlite3_busy_timeout(database_.get(), kLockWaitMilliseconds);
}

std::optional<Connection::Stamp> Connection::read_stamp() {
  constexpr int kChangeCounterOffset = 24;
  sqlite3_file* file = nullptr;
  sqlite3_file_control(database_.get(), nullptr, SQLITE_FCNTL_FILE_POINTER, &file);
  Stamp stamp{};
  if (file == nullptr || file->pMethods == nullptr ||
      file->pMethods->xRead(file, stamp.data(), sizeof stamp, kChangeCounterOffset) != SQLITE_OK) {
    return std::nullopt;
  }
  return stamp;
}

/// Without the lock, which costs eight system calls to this one. A commit that has not changed the
/// stamp yet has not ended either.
bool Connection::known_version_holds() {
  if (sqlite3_get_autocommit(database_.get()) == 0) return false;
  if (!known_->confirmed) known_->confirmed = read_stamp() == known_->stamp;
  return known_->confirmed;
}

/// Anything but our two tables, word for word, could make our statements do other things.
Error Connection::check_schema() {
  int code = run(Query::ReadSchema);
  for (const std::string_view table : kSchema) {
    if (code != SQLITE_ROW) return error_unless_row(code);
    if (text_of(column_bytes(running_, 0)) != table) return Error::Corrupt;
    code = sqlite3_step(running_);
  }
  return code == SQLITE_ROW ? Error::Corrupt : error_of(code);
}

Error Connection::begin() {
  if (sqlite3_get_autocommit(database_.get()) == 0) return Error::None;
  // SQLite ends a transaction by itself after some errors, even those of a read.
  if (std::exchange(changed_, false)) lost_changes_ = Error::Io;

  if (known_) known_->confirmed = false;
  Error error = error_of(run(Query::Begin));
  if (error == Error::None) error = error_unless_row(run(Query::ReadFormat));
  if (error == Error::None) {
    const IndexFormat stored{static_cast<std::size_t>(sqlite3_column_int64(running_, 0)),
                             sqlite3_column_int64(running_, 1) != 0};
    const std::int64_t size = sqlite3_column_int64(running_, 2);
    const bool as_before = format_.key_length == 0 || format_ == stored;
    if (is_possible(stored) && as_before && std::in_range<std::int32_t>(size) && size >= 0) {
      format_ = stored;
      size_ = static_cast<std::uint32_t>(size);
      return Error::None;
    }
    error = Error::Corrupt;
  }
  end_transaction();
  return error;
}

void Connection::end_transaction() {
  stop_running();
  if (sqlite3_get_autocommit(database_.get()) == 0) run(Query::Rollback);
  changed_ = false;
  committed_version_.reset();
}

Error Connection::change(Query query, const Key& key, std::uint32_t position, Error if_unchanged) {
  Error error = begin();
  if (error == Error::None) error = lost_changes_;
  if (error == Error::None) error = error_of(run(query, {key.view(), std::int64_t{position}}));
  if (error != Error::None) {
    end_transaction();
    return lost_changes_ = error;
  }
  if (sqlite3_changes(database_.get()) == 0) return if_unchanged;
  changed_ = true;
  committed_version_.reset();
  journal_may_hold_pages_ = true;
  return Error::None;
}

int Connection::run(Query query, std::initializer_list<Parameter> parameters) {
  static_assert(kQueryTexts.size() == kQueryCount);
  stop_running();
  auto& statement = statements_[static_cast<std::size_t>(query)];
  if (!statement) {
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v2(
        database_.get(), kQueryTexts[static_cast<std::size_t>(query)], -1, &prepared, nullptr);
    if (code != SQLITE_OK) return code;
    statement.reset(prepared);
  }
  running_ = statement.get();

  int slot = 0;
  auto bound_key = bound_keys_.begin();
  for (const Parameter& parameter : parameters) {
    const auto* key = std::get_if<ByteView>(&parameter);
    if (key == nullptr) {
      const int code = sqlite3_bind_int64(running_, ++slot, std::get<std::int64_t>(parameter));
      if (code != SQLITE_OK) return code;
      continue;
    }
    if (bound_key == bound_keys_.end()) return SQLITE_RANGE;
    *bound_key = Key(*key, key->size());
    const int code = sqlite3_bind_blob(running_, ++slot, bound_key->data(),
                                       static_cast<int>(bound_key->size()), SQLITE_STATIC);
    ++bound_key;
    if (code != SQLITE_OK) return code;
  }
  return sqlite3_step(running_);
}

void Connection::stop_running() {
  sqlite3_reset(std::exchange(running_, nullptr));
  scan_.reset();
}

Entry Connection::current_entry(int step_code) {
  if (step_code != SQLITE_ROW) return {.error = error_of(step_code)};
  const ByteView key = column_bytes(running_, 0);
  const std::int64_t position = sqlite3_column_int64(running_, 1);
  if (key.size() != format_.key_length || position == 0 ||
      !std::in_range<std::uint32_t>(position)) {
    return {.error = Error::Corrupt};
  }
  return {.key = Key(key, key.size()), .position = static_cast<std::uint32_t>(position)};
}

}  // namespace radida::isam

// SQLite's access to files, kept from following a journal to other files.
#include "isam/guarded_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace radida::isam {
namespace {

/// Where the model's own file begins within one of ours, which SQLite allocates for us.
template <typename Wrapper>
constexpr std::size_t model_offset() {
  constexpr std::size_t kAlignment = alignof(std::max_align_t);
  return (sizeof(Wrapper) + kAlignment - 1) / kAlignment * kAlignment;
}

/// One of our files around one of the model's, which follows it in that memory. What neither of
/// ours needs to see goes straight through.
template <typename Wrapper>
struct WrappedFile {
  sqlite3_file base{};
  sqlite3_file* model =
      reinterpret_cast<sqlite3_file*>(reinterpret_cast<std::byte*>(this) + model_offset<Wrapper>());

  static Wrapper& of(sqlite3_file* file) { return *reinterpret_cast<Wrapper*>(file); }
  const sqlite3_io_methods& methods() const { return *model->pMethods; }

  static int lock(sqlite3_file* file, int level) {
    return of(file).methods().xLock(of(file).model, level);
  }
  static int unlock(sqlite3_file* file, int level) {
    return of(file).methods().xUnlock(of(file).model, level);
  }
  static int check_reserved_lock(sqlite3_file* file, int* reserved) {
    return of(file).methods().xCheckReservedLock(of(file).model, reserved);
  }
  static int sector_size(sqlite3_file* file) {
    return of(file).methods().xSectorSize(of(file).model);
  }
};

/// Rollback journals need none of the shared memory or mapping that later versions add.
template <typename Wrapper>
constexpr sqlite3_io_methods kMethodsOf = {
    .iVersion = 1,
    .xClose = Wrapper::close,
    .xRead = Wrapper::read,
    .xWrite = Wrapper::write,
    .xTruncate = Wrapper::truncate,
    .xSync = Wrapper::sync,
    .xFileSize = Wrapper::file_size,
    .xLock = Wrapper::lock,
    .xUnlock = Wrapper::unlock,
    .xCheckReservedLock = Wrapper::check_reserved_lock,
    .xFileControl = Wrapper::file_control,
    .xSectorSize = Wrapper::sector_size,
    .xDeviceCharacteristics = Wrapper::device_characteristics,
};

/// Writes that continue one another, gathered to reach the system as one. A write of many pages
/// costs the system little more than one of a page.
class HeldBack {
 public:
  /// SQLite's own files take no more than 128 KiB in one write.
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  bool empty() const { return bytes_.empty(); }
  sqlite3_int64 offset() const { return offset_; }

  /// Whether a write of `size` bytes at `offset` may join what is held.
  bool joins(sqlite3_int64 offset, std::size_t size) const {
    return !empty() && offset == offset_ + static_cast<sqlite3_int64>(bytes_.size()) &&
           bytes_.size() + size <= kMaxBytes;
  }

  /// Holds the bytes back, after what is held, which must be nothing or what they continue. No
  /// exception may pass through SQLite; a failed insert leaves what was held as it was.
  int add(const void* bytes, std::size_t size, sqlite3_int64 offset) {
    if (empty()) offset_ = offset;
    const auto* first = static_cast<const std::byte*>(bytes);
    try {
      bytes_.insert(bytes_.end(), first, first + size);
    } catch (const std::bad_alloc&) {
      return SQLITE_IOERR_NOMEM;
    }
    return SQLITE_OK;
  }

  /// Hands what is held to the model's file. What could not be written is dropped: the file then
  /// ends early or keeps older pages, as after a torn write.
  int flush(sqlite3_file* model) {
    if (empty()) return SQLITE_OK;
    const int code =
        model->pMethods->xWrite(model, bytes_.data(), static_cast<int>(bytes_.size()), offset_);
    bytes_.clear();
    return code;
  }

  void drop() { bytes_.clear(); }

 private:
  std::vector<std::byte> bytes_;
  sqlite3_int64 offset_ = 0;
};

struct IndexFile;

/// A rollback journal that gathers what is written at its end and hands it to the system in one
/// write, where SQLite would make three for each page. What it holds back reaches the file before
/// anything else reads, truncates or syncs the journal, and before its index is written to or
/// unlocked. Its index holds back its pages likewise, and they reach the file before anything
/// changes the journal. Only one of the two holds anything at a time, so the system gets SQLite's
/// writes in SQLite's order, and the order of writes that a killed process leaves on the disk is
/// the same; the zeroed header that ends a commit is there before the commit returns. (A rollback
/// too asks for the journal's size first, and so writes what it holds back before reading it
/// again.)
struct JournalFile : WrappedFile<JournalFile> {
  IndexFile* index = nullptr;
  HeldBack held_back;               ///< many pages and their frames
  bool written_since_sync = false;  ///< by the model, which may not have sent it to the disk

  int write_through(const void* bytes, int count, sqlite3_int64 offset) {
    written_since_sync = true;
    return methods().xWrite(model, bytes, count, offset);
  }

  int flush() {
    if (!held_back.empty()) written_since_sync = true;
    return held_back.flush(model);
  }

  /// The pages that its index holds back must be in the index before the journal changes.
  int flush_index_pages() const;

  static int close(sqlite3_file* file);
  static int read(sqlite3_file* file, void* out, int count, sqlite3_int64 offset) {
    JournalFile& journal = of(file);
    const int flushed = journal.flush();
    if (flushed != SQLITE_OK) return flushed;
    return journal.methods().xRead(journal.model, out, count, offset);
  }
  static int write(sqlite3_file* file, const void* bytes, int count, sqlite3_int64 offset) {
    JournalFile& journal = of(file);
    if (const int flushed = journal.flush_index_pages(); flushed != SQLITE_OK) return flushed;
    const auto size = static_cast<std::size_t>(count);
    // Without its index, nothing would see to it that the journal is written first.
    if (journal.index == nullptr || size > HeldBack::kMaxBytes) {
      const int flushed = journal.flush();
      if (flushed != SQLITE_OK) return flushed;
      return journal.write_through(bytes, count, offset);
    }
    if (!journal.held_back.joins(offset, size)) {
      if (const int flushed = journal.flush(); flushed != SQLITE_OK) return flushed;
    }
    return journal.held_back.add(bytes, size, offset);
  }
  static int truncate(sqlite3_file* file, sqlite3_int64 size) {
    JournalFile& journal = of(file);
    if (const int flushed = journal.flush_index_pages(); flushed != SQLITE_OK) return flushed;
    if (size <= journal.held_back.offset()) journal.held_back.drop();
    const int flushed = journal.flush();
    if (flushed != SQLITE_OK) return flushed;
    const int code = journal.methods().xTruncate(journal.model, size);
    // An empty file leaves no written page behind, and its size is on the server at once.
    if (code == SQLITE_OK && size == 0) journal.written_since_sync = false;
    return code;
  }
  static int sync(sqlite3_file* file, int flags) {
    JournalFile& journal = of(file);
    if (const int flushed = journal.flush_index_pages(); flushed != SQLITE_OK) return flushed;
    const int flushed = journal.flush();
    if (flushed != SQLITE_OK) return flushed;
    const int code = journal.methods().xSync(journal.model, flags);
    if (code == SQLITE_OK) journal.written_since_sync = false;
    return code;
  }
  static int file_size(sqlite3_file* file, sqlite3_int64* size) {
    JournalFile& journal = of(file);
    const int flushed = journal.flush();
    if (flushed != SQLITE_OK) return flushed;
    return journal.methods().xFileSize(journal.model, size);
  }
  static int file_control(sqlite3_file* file, int operation, void* argument) {
    JournalFile& journal = of(file);
    const int flushed = journal.flush();
    if (flushed != SQLITE_OK) return flushed;
    return journal.methods().xFileControl(journal.model, operation, argument);
  }
  /// A journal that SQLite keeps open must say so too: its debug builds assert it.
  static int device_characteristics(sqlite3_file* file) {
    return of(file).methods().xDeviceCharacteristics(of(file).model) |
           SQLITE_IOCAP_UNDELETABLE_WHEN_OPEN;
  }
};

/// An index file as SQLite sees it: the model's own file, said to be one that cannot be deleted
/// while it is open. SQLite then keeps the journal open from one commit to the next, as it
/// does on Windows, where that is true, instead of opening and closing it at each. That is safe
/// here because no index loses its journal while its own file stays: SQLite's deletes of it only
/// empty it (GuardedVfs::empty_index_journal), and we remove a journal only together with the
/// index, which is then removed or replaced, and a connection to the old file is never written to
/// again (Instance opens files by their identity).
///
/// While it has its journal, it holds back pages that follow one another, as a commit writes them
/// in the order of their numbers. They reach the file before anything else reads, truncates or
/// syncs the index, asks its size or unlocks it, and before the journal changes.
///
/// It also remembers the size that the system gave while the file stays locked, for SQLite asks
/// twice each time that it takes the lock. No other handle, of this process or another, may write
/// to the file while this one holds any lock of it, and what this one does that may change the
/// size (a write, a truncation, a control) forgets it; a lock taken anew asks again.
struct IndexFile : WrappedFile<IndexFile> {
  const char* name = nullptr;  ///< SQLite's, which its journal's name leads back to
  JournalFile* journal = nullptr;
  IndexFile* next = nullptr;  ///< among the open index files
  HeldBack held_back;
  bool syncs_journal_before_unlock = false;
  int lock_level = SQLITE_LOCK_NONE;
  std::optional<sqlite3_int64> known_size;

  /// What the journal holds back must be in it before the pages that it saves are overwritten.
  int flush_journal() const { return journal == nullptr ? SQLITE_OK : journal->flush(); }
  int flush_pages() { return held_back.flush(model); }
  /// Only one of the two holds anything, so the order does not matter.
  int flush_all() {
    const int pages = flush_pages();
    const int journaled = flush_journal();
    return pages != SQLITE_OK ? pages : journaled;
  }
  int sync_journal_if_shared();
  bool has_ended_journal() const;

  static int close(sqlite3_file* file);
  static int lock(sqlite3_file* file, int level) {
    IndexFile& index = of(file);
    if (index.lock_level == SQLITE_LOCK_NONE) index.known_size.reset();
    const int code = index.methods().xLock(index.model, level);
    if (code == SQLITE_OK) index.lock_level = std::max(index.lock_level, level);
    return code;
  }
  static int unlock(sqlite3_file* file, int level) {
    IndexFile& index = of(file);
    const int settled = index.sync_journal_if_shared();
    const int code = index.methods().xUnlock(index.model, level);
    // SQLite takes the file for unlocked to that level whatever the answer.
    index.lock_level = std::min(index.lock_level, level);
    if (index.lock_level == SQLITE_LOCK_NONE) index.known_size.reset();
    return settled != SQLITE_OK ? settled : code;
  }
  static int read(sqlite3_file* file, void* out, int count, sqlite3_int64 offset) {
    const int flushed = of(file).flush_pages();
    if (flushed != SQLITE_OK) return flushed;
    return of(file).methods().xRead(of(file).model, out, count, offset);
  }
  static int write(sqlite3_file* file, const void* bytes, int count, sqlite3_int64 offset) {
    IndexFile& index = of(file);
    index.known_size.reset();
    const int flushed = index.flush_journal();
    if (flushed != SQLITE_OK) return flushed;
    const auto size = static_cast<std::size_t>(count);
    if (index.journal == nullptr || size > HeldBack::kMaxBytes) {
      if (const int pages = index.flush_pages(); pages != SQLITE_OK) return pages;
      return index.methods().xWrite(index.model, bytes, count, offset);
    }
    if (!index.held_back.joins(offset, size)) {
      if (const int pages = index.flush_pages(); pages != SQLITE_OK) return pages;
    }
    return index.held_back.add(bytes, size, offset);
  }
  static int truncate(sqlite3_file* file, sqlite3_int64 size) {
    of(file).known_size.reset();
    const int flushed = of(file).flush_all();
    if (flushed != SQLITE_OK) return flushed;
    return of(file).methods().xTruncate(of(file).model, size);
  }
  static int sync(sqlite3_file* file, int flags) {
    const int flushed = of(file).flush_all();
    if (flushed != SQLITE_OK) return flushed;
    return of(file).methods().xSync(of(file).model, flags);
  }
  /// Nothing is held back while the size is known, for a write forgets it.
  static int file_size(sqlite3_file* file, sqlite3_int64* size) {
    IndexFile& index = of(file);
    if (index.known_size) {
      *size = *index.known_size;
      return SQLITE_OK;
    }
    const int flushed = index.flush_pages();
    if (flushed != SQLITE_OK) return flushed;
    const int code = index.methods().xFileSize(index.model, size);
    if (code == SQLITE_OK && index.lock_level != SQLITE_LOCK_NONE) index.known_size = *size;
    return code;
  }
  /// No control reads or overwrites a page, and SQLite ignores what some answer, such as the hint
  /// of the size that it gives before it writes pages. So nothing held back is written here: a
  /// failure would go unnoticed, and pages that a spill of the cache held back would be lost while
  /// SQLite takes them for written. A hint may make the file longer, though.
  static int file_control(sqlite3_file* file, int operation, void* argument) {
    of(file).known_size.reset();
    return of(file).methods().xFileControl(of(file).model, operation, argument);
  }
  static int device_characteristics(sqlite3_file* file) {
    return of(file).methods().xDeviceCharacteristics(of(file).model) |
           SQLITE_IOCAP_UNDELETABLE_WHEN_OPEN;
  }
};

int JournalFile::flush_index_pages() const {
  return index == nullptr ? SQLITE_OK : index->flush_pages();
}

/// Known to SQLite only while it lives: the host may unload this library and go on using SQLite.
class GuardedVfs : public sqlite3_vfs {
 public:
  explicit GuardedVfs(sqlite3_vfs& model) : sqlite3_vfs(model), model_(model) {
    zName = "radida";
    szOsFile = model.szOsFile +
               static_cast<int>(std::max(model_offset<IndexFile>(), model_offset<JournalFile>()));
    xOpen = open_unless_super_journal;
    xDelete = empty_index_journal;
    sqlite3_vfs_register(this, 0);
  }
  GuardedVfs(const GuardedVfs&) = delete;
  GuardedVfs& operator=(const GuardedVfs&) = delete;
  ~GuardedVfs() { sqlite3_vfs_unregister(this); }

  static GuardedVfs& instance();

  void forget(const IndexFile& index) {
    for (IndexFile** link = &open_indexes_; *link != nullptr; link = &(*link)->next) {
      if (*link == &index) {
        *link = index.next;
        return;
      }
    }
  }

 private:
  /// SQLite reads a super-journal before it deletes it, and gives up if it cannot.
  static int open_unless_super_journal(sqlite3_vfs* self, const char* name, sqlite3_file* file,
                                       int flags, int* flags_used) {
    file->pMethods = nullptr;
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) != 0) return SQLITE_CANTOPEN;
    auto& vfs = *static_cast<GuardedVfs*>(self);
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) return vfs.open_index(name, file, flags, flags_used);
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0) {
      return vfs.open_journal(name, file, flags, flags_used);
    }
    return vfs.model_.xOpen(&vfs.model_, name, file, flags, flags_used);
  }

  /// Another connection, of this process or another, may hold the journal open between its
  /// commits and would go on journaling into a file without a name, leaving none beside the index
  /// for a kill to be undone by. So a journal of an index is emptied instead, through a handle of
  /// its own that every other one sees the change through. An empty journal is never played back,
  /// so it stands for none wherever SQLite would delete one: at a commit or after a rollback in
  /// DELETE mode, beside an empty file, or on leaving PERSIST mode.
  static int empty_index_journal(sqlite3_vfs* self, const char* name, int sync_folder) {
    auto& vfs = *static_cast<GuardedVfs*>(self);
    IndexFile* const index = vfs.index_of_journal(name);
    if (index == nullptr) return vfs.model_.xDelete(&vfs.model_, name, sync_folder);
    if (const int flushed = index->flush_pages(); flushed != SQLITE_OK) return flushed;
    // An absent journal is answered as the model answers for it.
    int exists = 0;
    int code = vfs.model_.xAccess(&vfs.model_, name, SQLITE_ACCESS_EXISTS, &exists);
    if (code != SQLITE_OK) return code;
    if (exists == 0) return SQLITE_IOERR_DELETE_NOENT;

    auto* journal = static_cast<sqlite3_file*>(sqlite3_malloc(vfs.model_.szOsFile));
    if (journal == nullptr) return SQLITE_IOERR_NOMEM;
    journal->pMethods = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL;
    code = vfs.model_.xOpen(&vfs.model_, name, journal, flags, &flags);
    // The model falls back on reading alone where it may not write.
    if (code == SQLITE_OK) {
      code = (flags & SQLITE_OPEN_READONLY) != 0 ? SQLITE_IOERR_DELETE
                                                 : journal->pMethods->xTruncate(journal, 0);
    } else {
      code = SQLITE_IOERR_DELETE;
    }
    if (journal->pMethods != nullptr) journal->pMethods->xClose(journal);
    sqlite3_free(journal);
    return code;
  }

  /// SQLite names a journal by a pointer into the memory that holds its index's name, and other
  /// files by names of their own.
  IndexFile* index_of_journal(const char* name) const {
    for (IndexFile* index = open_indexes_; index != nullptr; index = index->next) {
      if (sqlite3_filename_journal(index->name) == name) return index;
    }
    return nullptr;
  }

  int open_index(const char* name, sqlite3_file* file, int flags, int* flags_used) {
    auto* index = new (file) IndexFile;
    index->name = name;
    const int code = model_.xOpen(&model_, name, index->model, flags, flags_used);
    // SQLite closes a file that failed to open only if it has methods.
    if (index->model->pMethods == nullptr) return code;
    index->base.pMethods = &kMethodsOf<IndexFile>;
    index->next = std::exchange(open_indexes_, index);
    return code;
  }

  int open_journal(const char* name, sqlite3_file* file, int flags, int* flags_used) {
    auto* journal = new (file) JournalFile;
    const int code = model_.xOpen(&model_, name, journal->model, flags, flags_used);
    if (journal->model->pMethods == nullptr) {
      journal->~JournalFile();
      return code;
    }
    journal->base.pMethods = &kMethodsOf<JournalFile>;
    const char* index_name = name == nullptr ? nullptr : sqlite3_filename_database(name);
    for (IndexFile* index = open_indexes_; index != nullptr; index = index->next) {
      if (index->name == index_name && index->journal == nullptr) {
        index->journal = journal;
        journal->index = index;
        break;
      }
    }
    return code;
  }

  sqlite3_vfs& model_;
  IndexFile* open_indexes_ = nullptr;
};

/// Only the data: a journal that its writes made longer reaches the server with them, for a network
/// file system sends a file's size along with the pages that change it. Where the sync fails, as
/// when the server's disk is full, a journal that a commit has ended is emptied instead, which
/// SQLite takes for the same. Any other is left as it is, for it may be needed to undo a failed
/// commit, and the unlock fails; the file is unlocked all the same, as SQLite expects of an unlock.
int IndexFile::sync_journal_if_shared() {
  // What was written to the journal is synced also where writing what was held back failed.
  const int flushed = flush_all();
  if (!syncs_journal_before_unlock || journal == nullptr || !journal->written_since_sync) {
    return flushed;
  }
  const sqlite3_io_methods& methods = journal->methods();
  int code = methods.xSync(journal->model, SQLITE_SYNC_NORMAL | SQLITE_SYNC_DATAONLY);
  if (code != SQLITE_OK && has_ended_journal()) code = methods.xTruncate(journal->model, 0);
  if (code == SQLITE_OK) journal->written_since_sync = false;
  return flushed != SQLITE_OK ? flushed : code;
}

/// Without syncs, SQLite begins a journal with its magic number at once, and ends it by zeroing its
/// header, so a zeroed magic number marks a journal that nothing needs.
bool IndexFile::has_ended_journal() const {
  constexpr int kMagicLength = 8;
  std::array<std::byte, kMagicLength> magic{};
  return journal->methods().xRead(journal->model, magic.data(), kMagicLength, 0) == SQLITE_OK &&
         std::ranges::all_of(magic, [](std::byte b) { return b == std::byte{0}; });
}

int JournalFile::close(sqlite3_file* file) {
  JournalFile& journal = of(file);
  const int pages = journal.flush_index_pages();
  const int journaled = journal.flush();
  const int flushed = pages != SQLITE_OK ? pages : journaled;
  if (journal.index != nullptr) journal.index->journal = nullptr;
  const int code = journal.methods().xClose(journal.model);
  journal.~JournalFile();
  return flushed != SQLITE_OK ? flushed : code;
}

int IndexFile::close(sqlite3_file* file) {
  IndexFile& index = of(file);
  const int flushed = index.flush_all();
  if (index.journal != nullptr) index.journal->index = nullptr;
  GuardedVfs::instance().forget(index);
  const int code = index.methods().xClose(index.model);
  index.~IndexFile();
  return flushed != SQLITE_OK ? flushed : code;
}

sqlite3_vfs* model_vfs() { return sqlite3_vfs_find(nullptr); }

GuardedVfs& GuardedVfs::instance() {
  static GuardedVfs vfs(*model_vfs());
  return vfs;
}

}  // namespace

const char* guarded_vfs() {
  if (model_vfs() == nullptr) return nullptr;
  return GuardedVfs::instance().zName;
}

void sync_journal_before_unlock(sqlite3* database) {
  sqlite3_file* file = nullptr;
  sqlite3_file_control(database, nullptr, SQLITE_FCNTL_FILE_POINTER, &file);
  if (file != nullptr && file->pMethods == &kMethodsOf<IndexFile>) {
    IndexFile::of(file).syncs_journal_before_unlock = true;
  }
}

}  // namespace radida::isam

// SQLite's access to files, kept from following a journal to other files.
#include "isam/guarded_vfs.h"

#include <sqlite3.h>

#include <cstddef>

namespace radida::isam {
namespace {

/// An index file as SQLite sees it: the model's own file, said to be one that cannot be deleted
/// while it is open. SQLite then keeps the emptied journal open from one commit to the next, as it
/// does on Windows, where that is true, instead of opening and closing it at each. That is safe
/// here because no index loses its journal while its own file stays: a journal goes only together
/// with the index, which is then removed or replaced, and a connection to the old file is never
/// written to again (Instance opens files by their identity).
struct IndexFile {
  sqlite3_file base;
  sqlite3_file* model;

  static constexpr std::size_t kModelOffset = sizeof(sqlite3_file) + sizeof(sqlite3_file*);
  static_assert(kModelOffset % alignof(std::max_align_t) == 0);

  static sqlite3_file* model_of(sqlite3_file* file) {
    return reinterpret_cast<IndexFile*>(file)->model;
  }
  static const sqlite3_io_methods& methods_of(sqlite3_file* file) {
    return *model_of(file)->pMethods;
  }

  static int close(sqlite3_file* file) { return methods_of(file).xClose(model_of(file)); }
  static int read(sqlite3_file* file, void* out, int count, sqlite3_int64 offset) {
    return methods_of(file).xRead(model_of(file), out, count, offset);
  }
  static int write(sqlite3_file* file, const void* bytes, int count, sqlite3_int64 offset) {
    return methods_of(file).xWrite(model_of(file), bytes, count, offset);
  }
  static int truncate(sqlite3_file* file, sqlite3_int64 size) {
    return methods_of(file).xTruncate(model_of(file), size);
  }
  static int sync(sqlite3_file* file, int flags) {
    return methods_of(file).xSync(model_of(file), flags);
  }
  static int file_size(sqlite3_file* file, sqlite3_int64* size) {
    return methods_of(file).xFileSize(model_of(file), size);
  }
  static int lock(sqlite3_file* file, int level) {
    return methods_of(file).xLock(model_of(file), level);
  }
  static int unlock(sqlite3_file* file, int level) {
    return methods_of(file).xUnlock(model_of(file), level);
  }
  static int check_reserved_lock(sqlite3_file* file, int* reserved) {
    return methods_of(file).xCheckReservedLock(model_of(file), reserved);
  }
  static int file_control(sqlite3_file* file, int operation, void* argument) {
    return methods_of(file).xFileControl(model_of(file), operation, argument);
  }
  static int sector_size(sqlite3_file* file) {
    return methods_of(file).xSectorSize(model_of(file));
  }
  static int device_characteristics(sqlite3_file* file) {
    return methods_of(file).xDeviceCharacteristics(model_of(file)) |
           SQLITE_IOCAP_UNDELETABLE_WHEN_OPEN;
  }

  /// Rollback journals need none of the shared memory or mapping that later versions add.
  static constexpr sqlite3_io_methods kMethods = {
      .iVersion = 1,
      .xClose = close,
      .xRead = read,
      .xWrite = write,
      .xTruncate = truncate,
      .xSync = sync,
      .xFileSize = file_size,
      .xLock = lock,
      .xUnlock = unlock,
      .xCheckReservedLock = check_reserved_lock,
      .xFileControl = file_control,
      .xSectorSize = sector_size,
      .xDeviceCharacteristics = device_characteristics,
  };
};

/// Known to SQLite only while it lives: the host may unload this library and go on using SQLite.
class GuardedVfs : public sqlite3_vfs {
 public:
  explicit GuardedVfs(sqlite3_vfs& model) : sqlite3_vfs(model), model_(model) {
    zName = "radida";
    szOsFile = static_cast<int>(IndexFile::kModelOffset) + model.szOsFile;
    xOpen = open_unless_super_journal;
    sqlite3_vfs_register(this, 0);
  }
  GuardedVfs(const GuardedVfs&) = delete;
  GuardedVfs& operator=(const GuardedVfs&) = delete;
  ~GuardedVfs() { sqlite3_vfs_unregister(this); }

 private:
  /// SQLite reads a super-journal before it deletes it, and gives up if it cannot.
  static int open_unless_super_journal(sqlite3_vfs* self, const char* name, sqlite3_file* file,
                                       int flags, int* flags_used) {
    file->pMethods = nullptr;
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) != 0) return SQLITE_CANTOPEN;
    sqlite3_vfs& model = static_cast<GuardedVfs*>(self)->model_;
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0) {
      return model.xOpen(&model, name, file, flags, flags_used);
    }

    auto* index = reinterpret_cast<IndexFile*>(file);
    index->model = reinterpret_cast<sqlite3_file*>(reinterpret_cast<std::byte*>(file) +
                                                   IndexFile::kModelOffset);
    const int code = model.xOpen(&model, name, index->model, flags, flags_used);
    // SQLite closes a file that failed to open only if it has methods.
    if (index->model->pMethods != nullptr) index->base.pMethods = &IndexFile::kMethods;
    return code;
  }

  sqlite3_vfs& model_;
};

}  // namespace

const char* guarded_vfs() {
  sqlite3_vfs* model = sqlite3_vfs_find(nullptr);
  if (model == nullptr) return nullptr;
  static GuardedVfs vfs(*model);
  return vfs.zName;
}

}  // namespace radida::isam

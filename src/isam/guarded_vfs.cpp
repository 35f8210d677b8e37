// SQLite's access to files, kept from following a journal to other files.
#include "isam/guarded_vfs.h"

#include <sqlite3.h>

namespace radida::isam {
namespace {

constexpr const char* kName = "radida";

sqlite3_vfs* default_vfs() {
  static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
  return vfs;
}

/// SQLite reads a super-journal before it deletes it, and gives up if it cannot.
int open_unless_super_journal(sqlite3_vfs* /*guarded*/, const char* name, sqlite3_file* file,
                              int flags, int* flags_used) {
  if ((flags & SQLITE_OPEN_SUPER_JOURNAL) != 0) {
    file->pMethods = nullptr;
    return SQLITE_CANTOPEN;
  }
  return default_vfs()->xOpen(default_vfs(), name, file, flags, flags_used);
}

/// Known to SQLite only while it lives: the host may unload this library and go on using SQLite.
class GuardedVfs {
 public:
  explicit GuardedVfs(const sqlite3_vfs& model) : vfs_(model) {
    vfs_.zName = kName;
    vfs_.xOpen = open_unless_super_journal;
    sqlite3_vfs_register(&vfs_, 0);
  }
  GuardedVfs(const GuardedVfs&) = delete;
  GuardedVfs& operator=(const GuardedVfs&) = delete;
  ~GuardedVfs() { sqlite3_vfs_unregister(&vfs_); }

 private:
  sqlite3_vfs vfs_;
};

}  // namespace

const char* guarded_vfs() {
  if (default_vfs() == nullptr) return nullptr;
  static GuardedVfs registered(*default_vfs());
  return kName;
}

}  // namespace radida::isam

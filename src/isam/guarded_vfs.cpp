// SQLite's access to files, kept from following a journal to other files.
#include "isam/guarded_vfs.h"

#include <sqlite3.h>

namespace radida::isam {
namespace {

/// Known to SQLite only while it lives: the host may unload this library and go on using SQLite.
class GuardedVfs : public sqlite3_vfs {
 public:
  explicit GuardedVfs(sqlite3_vfs& model) : sqlite3_vfs(model), model_(model) {
    zName = "radida";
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
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) != 0) {
      file->pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
    sqlite3_vfs& model = static_cast<GuardedVfs*>(self)->model_;
    return model.xOpen(&model, name, file, flags, flags_used);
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

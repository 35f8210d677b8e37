// SQLite's access to files, kept from following a journal to other files.
#pragma once

struct sqlite3;

namespace radida::isam {

/// The name to open index files with; null, which is SQLite's default, if SQLite cannot start.
///
/// A journal may name any file as its super-journal, and SQLite deletes that file after playing
/// the journal. Ours never name one, but a library from elsewhere can bring a forged journal along.
const char* guarded_vfs();

/// Has what was written to the journal of the database's index, which was opened with
/// guarded_vfs(), reach the file's server before the index is unlocked. For a file that other
/// machines reach over a network: their client may otherwise still hold the stale header of a
/// journal that a commit has ended, and another machine would take the journal for one that a
/// killed writer left and play old pages back into the index. Its change of size is sent at once,
/// so a journal that is only emptied needs no sync.
void sync_journal_before_unlock(sqlite3* database);

}  // namespace radida::isam

// SQLite's access to files, kept from following a journal to other files.
#pragma once

namespace radida::isam {

/// The name to open index files with; null, which is SQLite's default, if SQLite cannot start.
///
/// A journal may name any file as its super-journal, and SQLite deletes that file after playing
/// the journal. Ours never name one, but a library from elsewhere can bring a forged journal along.
const char* guarded_vfs();

}  // namespace radida::isam

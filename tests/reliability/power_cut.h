// A loss of power, as the files of one folder could meet it: what was not synced may be lost.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace radida::test {

/// While it lives, it remembers the content of each file under `folder` at its last fsync() or
/// fdatasync(), and the writes and resizes made since, by the library and by SQLite alike. The
/// `write`th write under the folder does not happen: the power goes instead. Every file is then
/// given a state that its disk could have been left in, and the process gets SIGKILL.
///
/// Writes reach the disk a page at a time, each page in any of the versions that it had since the
/// sync, and a page may be torn between two of them at a sector. The size of a file is any that it
/// had since. Names are taken to reach the disk at once and in order: creating, renaming and
/// removing files is not undone. Files that were there when it was made count as synced.
class PowerCut {
 public:
  PowerCut(std::string folder, int write, std::uint32_t seed);
  PowerCut(const PowerCut&) = delete;
  PowerCut& operator=(const PowerCut&) = delete;
  ~PowerCut();

  int writes_made() const;
  int syncs_made() const;
};

// For the interposer in faulty_disk.cpp, before it passes a change on.
void note_write(int file, const void* data, std::size_t size, off_t offset);
void note_resize(int file, off_t size);

}  // namespace radida::test

// Faults that strike between the library, SQLite included, and the C library.
#pragma once

#include <cstdint>

namespace radida::test {

enum class Fault : std::uint8_t {
  OneFailure,  ///< the step fails, and the disk is well again
  FullDisk,    ///< half of a write arrives; from then on only removing and shortening work
  NoRoom,      ///< from then on a write fails where it would make a file longer, as on a real disk
  Kill,        ///< half of a write arrives, and the process gets SIGKILL
};

enum class Steps : std::uint8_t {
  Writes,
  All,  ///< also each creation, renaming, resizing and removal of a file
};

/// While it lives, the steps that change the disk are counted from 1. There is one at a time.
class FaultyDisk {
 public:
  FaultyDisk(Fault fault, int step, Steps counted = Steps::All);
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;
  ~FaultyDisk();

  int steps_made() const;
};

}  // namespace radida::test

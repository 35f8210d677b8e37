// The peak indexes that the editor does not write, laid out by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/library/accurate_id_list.h"
#include "support/library_writer.h"

namespace radida::test {

struct IndexEntry {
  std::uint32_t id;
  double mass;
  std::uint8_t rank = 16;
  double precursor = 0.0;
  std::uint16_t word = 0;
  bool negative = false;
};

/// The entries must be in ascending order of mass.
void write_accurate(LibraryWriter& writer, FileKind index, const std::vector<IndexEntry>& entries,
                    AccurateLayout layout = AccurateLayout::Peaks);

/// Form 2 is keyed by peak and any other by precursor. One list for each entry, with a free slot
/// behind it.
void write_peak_pm0(LibraryWriter& writer, int form, const std::vector<IndexEntry>& entries);

}  // namespace radida::test

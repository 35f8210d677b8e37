// The accurate-peak texts of user-library spectra. See docs/formats/side-texts.md.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "base/bytes.h"
#include "storage/library/records/mzdata_store.h"
#include "storage/library/records/side_text.h"
#include "storage/library/set/library_set.h"

namespace radida {

/// Remembers which libraries lack the files, since looking for a missing file is slow.
class PeakTextReader {
 public:
  /// Fills peak_text, peak_lines and peak_lines_count of a spectrum whose ID and locator are set.
  void read(LibrarySet& libraries, const Library& library, SpectrumRecord& spectrum);

 private:
  SideText from_peak_text_files(LibrarySet& libraries, const Library& library, std::uint32_t id,
                                std::span<char> out);
  const MzdataStore* mzdata_store(const Library& library);

  Bytes record_;
  std::bitset<kMaxLibraries> without_peak_text_files_;
  int mzdata_library_ = -1;
  std::optional<MzdataStore> mzdata_;
};

/// Cuts a stored peak text, whose closing NUL it includes, into lines in place. Gives their number,
/// complemented when `lines` is too short for them.
std::int32_t split_peak_lines(std::span<char> text, std::span<char*> lines);

}  // namespace radida

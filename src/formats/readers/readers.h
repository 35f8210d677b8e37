// The nine readers. Each reads one entry from the position of its source into a cleared record.
// docs/formats/spectrum-files.md says what they accept.
#pragma once

#include <cstdint>
#include <string>

#include "formats/read_options.h"
#include "formats/text/line_reader.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

/// Except after None, the position is behind the entry.
enum class Entry : std::uint8_t {
  None,      ///< the end of the file, or not this reader's format
  Unusable,  ///< no peak survived, or the entry is incomplete
  Empty,     ///< it says that it has no peaks; the record has the lone peak (0, 0)
  Spectrum,
};

struct Source {
  LineReader lines;
  std::string file_name;  ///< without its folder
  /// Where the read began. A reader that knows better where its entry starts moves it on.
  std::uint64_t entry_start = 0;
};

using Reader = Entry (*)(Source& source, const ReadOptions& options, SpectrumRecord& record);

Entry read_msp_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_card_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_jcamp_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_scan_block_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_pkl_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_dta_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_mgf_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_mzxml_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record);
Entry read_mass_list_report(Source& source, const ReadOptions& options, SpectrumRecord& record);

}  // namespace radida::formats

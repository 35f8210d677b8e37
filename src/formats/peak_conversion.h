// Work on the accurate peaks that a record already holds.
#pragma once

#include <vector>

#include "base/status.h"
#include "formats/peaks/nominal_peaks.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

/// Rewrites the record's peak lines grouped, sorted by m/z and scaled to 999, without those that
/// have no intensity. MissingInput when it has no lines or states no room for them, Failed when
/// there is no buffer to write them to; nothing is changed then.
Status normalize_peak_texts(SpectrumRecord& record);

/// The nominal peaks that the record's accurate ones give; the lone peak (0, 0) for a lone accurate
/// peak at m/z 0. Empty unless both accurate-peak buffers are attached.
std::vector<PeakPair> nominal_peaks_of_texts(const SpectrumRecord& record,
                                             const Normalization& rules);

/// Makes those the record's peaks and gives their count. Accurate peaks without a usable m/z are
/// taken out of the owner's buffers, so a shallow copy of a record must not be passed.
int peak_texts_to_peaks(SpectrumRecord& record, const Normalization& rules);

}  // namespace radida::formats

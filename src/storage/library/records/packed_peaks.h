// The packed list of nominal peaks inside a library data record. See docs/formats/data-record.md.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "storage/spectrum/record.h"

namespace radida {

/// A first m/z is any number of these, each worth its value, and then a smaller byte.
inline constexpr std::uint8_t kFirstMzEscape = 255;
/// The same for a step from one m/z to the next. A step byte above it is a run of steps of 1.
inline constexpr std::uint8_t kStepEscape = 204;
/// The step byte of a run of n peaks is this minus n.
inline constexpr int kRunBase = 257;
/// An abundance from here on is two bytes: 255 minus its remainder by 5, and its quotient.
inline constexpr std::uint8_t kFirstLongAbundance = 250;

/// num_peaks of a spectrum whose stored count is above kMaxPeaks.
inline constexpr std::int32_t kTooManyStoredPeaks = -101;

/// Sets num_peaks, mz and abundance, and moves past the list. A list that is cut short fails the
/// reader. A count that is too large leaves it where it was.
void decode_packed_peaks(ByteReader& reader, SpectrumRecord& spectrum);

/// Moves the reader just as decode_packed_peaks() does.
void skip_packed_peaks(ByteReader& reader);

}  // namespace radida

// The packed list of nominal peaks.
#include "storage/library/records/packed_peaks.h"

#include <algorithm>

namespace radida {
namespace {

std::uint32_t add_escapes(ByteReader& reader, std::uint8_t first, std::uint8_t escape) {
  std::uint32_t sum = first;
  for (std::uint8_t code = first; code == escape; sum += code) code = reader.u8();
  return sum;
}

/// The one walk over a list, so that decoding and skipping cannot disagree. Gives the count.
template <typename OnMz, typename OnAbundance>
std::int32_t walk_peaks(ByteReader& list, OnMz on_mz, OnAbundance on_abundance) {
  ByteReader reader = list;  // a local copy stays in registers
  const int count = reader.u16();
  if (count > kMaxPeaks) return kTooManyStoredPeaks;

  std::uint32_t mz = add_escapes(reader, reader.u8(), kFirstMzEscape);
  on_mz(0, mz);
  for (int peak = 1; peak < count;) {
    const std::uint8_t step = reader.u8();
    if (step <= kStepEscape) {
      mz += add_escapes(reader, step, kStepEscape);
      on_mz(peak++, mz);
      continue;
    }
    for (const int end = std::min(peak + kRunBase - step, count); peak < end;) on_mz(peak++, ++mz);
  }
  for (int peak = 0; peak < count; ++peak) {
    const std::uint32_t code = reader.u8();
    on_abundance(peak, code < kFirstLongAbundance ? code : UINT8_MAX - code + 5U * reader.u8());
  }
  list = reader;
  return reader.ok() ? count : 0;
}

}  // namespace

void decode_packed_peaks(ByteReader& reader, SpectrumRecord& spectrum) {
  spectrum.num_peaks = walk_peaks(
      reader, [&](int peak, std::uint32_t mz) { spectrum.mz[peak] = mz; },
      [&](int peak, std::uint32_t abundance) { spectrum.abundance[peak] = abundance; });
}

void skip_packed_peaks(ByteReader& reader) {
  const auto ignore = [](int /*peak*/, std::uint32_t /*value*/) {};
  walk_peaks(reader, ignore, ignore);
}

}  // namespace radida

// The keys and ID lists of the second and third form of peak_pm0, which resolve m/z to 1/256.
// See docs/formats/peak-indexes.md.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "storage/library/keys/key_search.h"

namespace radida {

/// An m/z in 256ths. It is stored as the nearest integer and a signed fraction.
struct SplitMz {
  static constexpr int kSteps = 256;

  std::int32_t steps = 0;

  static constexpr SplitMz of(std::uint16_t nominal, std::int8_t fraction) {
    return {nominal * kSteps + fraction};
  }
  constexpr std::uint16_t nominal() const {
    return static_cast<std::uint16_t>((steps + kSteps / 2) / kSteps);
  }
  constexpr std::int8_t fraction() const { return static_cast<std::int8_t>(steps); }
  constexpr double value() const { return static_cast<double>(steps) / kSteps; }

  auto operator<=>(const SplitMz&) const = default;
};

/// 0 unless `mz` lies strictly between 1 and 65535.
SplitMz split_mz_key(double mz);

enum class SplitLayout : std::uint8_t {
  ByPeak,       ///< the second form: a list for each nominal peak and rank
  ByPrecursor,  ///< the third form: lists in the order of the precursors
};

/// The keys of all lists that may hold a peak (ByPeak) or precursor (ByPrecursor) in that range.
KeyRange split_key_range(SplitLayout layout, SplitMz low, SplitMz high);

struct SplitKey {
  std::int8_t rank = 0;  ///< ByPeak only
  std::uint8_t segment = 0;
  /// Of the nominal precursors (ByPeak) or peaks (ByPrecursor) in the list.
  std::uint16_t lowest = 0;
  std::uint16_t highest = 0;
};

/// `segments`: whether the library has 32-bit IDs. Nothing when the key is too short.
std::optional<SplitKey> decode_split_key(ByteView key, SplitLayout layout, bool segments);

struct SplitEntry {
  SplitMz peak;
  SplitMz precursor;
  std::uint16_t id_offset = 0;  ///< 0 in a free slot
  std::uint8_t segment = 0;
  std::int8_t rank = 0;
};

/// Makes `entries` those of the list. A last entry that is incomplete does not count.
void decode_split_list(ByteView record, SplitLayout layout, const SplitKey& key,
                       std::vector<SplitEntry>& entries);

}  // namespace radida

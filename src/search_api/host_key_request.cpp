// Decoding a key request that the host has made.
#include "search_api/host_key_request.h"

#include <algorithm>

#include "base/text.h"
#include "storage/spectrum/stored_number.h"

namespace radida::api {
namespace {

using engine::KeyRequest;
using engine::Polarity;
using engine::RankWindow;
using enum FileKind;

// Turns the host's packed key request into lookups for the engine. The low 16 bits of the code
// choose an index, and the index decides how the other fields are read: as a nominal value with a
// byte window of ranks or abundances, or as accurate bounds with signed ranks and a polarity.
// decode_key_request takes the record by value, so it can shift the bounds without changing the
// host's copy.
constexpr std::uint32_t kLetterBits = 0xFFFF;

constexpr std::pair<std::uint32_t, FileKind> kIndexes[] = {
    {RADIDA_KEY_LOSS, LossIndex},
    {RADIDA_KEY_MAX_MASS, MaxMassIndex},
    {RADIDA_KEY_HEAVY_RANK, PeakAm2Index},
    {RADIDA_KEY_RANK, PeakAm0Index},
    {RADIDA_KEY_MSMS_RANK, PeakPm0Index},
    {RADIDA_KEY_LOSS_RANK, LossAm0Index},
    {RADIDA_KEY_EXACT_PEAK, PeakEmIndex},
    {RADIDA_KEY_ACCURATE_RANK, PeakEm0Index},
    {RADIDA_KEY_ACCURATE_PEAK, PeakEm1Index},
    {RADIDA_KEY_ACCURATE_HEAVY_RANK, PeakEm2Index},
    {RADIDA_KEY_ACCURATE_LOSS, LossEm1Index},
    {RADIDA_KEY_CHARGED_LOSS, LossEm0Index},
};

FileKind index_of(std::uint32_t code) {
  for (const auto& [letter, index] : kIndexes) {
    // Bits above the letters, such as those for polarity, are masked off and do not affect the
    // choice.
    if (letter == (code & kLetterBits)) return index;
  }
  return PeakIndex;
}

Polarity polarity_of(std::uint32_t code) {
  // Both bits together mean the same as neither: any polarity.
  const std::uint32_t bits = code & (RADIDA_KEY_NEGATIVE_ONLY | RADIDA_KEY_POSITIVE_ONLY);
  if (bits == RADIDA_KEY_NEGATIVE_ONLY) return Polarity::Negative;
  return bits == RADIDA_KEY_POSITIVE_ONLY ? Polarity::Positive : Polarity::Any;
}

RankWindow byte_window(std::uint32_t low, std::uint32_t high) {
  return {static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high)};
}

/// Hosts count ranks from the strongest peak, which is 1, and abundances in percent from 1.
RankWindow nominal_window(const radida_key_request& packed, FileKind index) {
  // Ranks run the other way in the index, so the bounds swap places: the host's ranks 1 to 3
  // become 14 to 16.
  constexpr std::uint32_t kRankZero = 17;
  const bool by_abundance = index == PeakIndex || index == LossIndex || index == MaxMassIndex;
  // A code with bits above the letters takes this path for a rank index too. Counting from 1
  // becomes counting from 0, so 1 to 100 turns into 0 to 99.
  if (by_abundance || packed.code > kLetterBits) {
    return byte_window(packed.key_high - 1, packed.window_end - 1);
  }
  return byte_window(kRankZero - packed.window_end, kRankZero - packed.key_high);
}

KeyRequest nominal_request(const radida_key_request& packed, FileKind index) {
  const auto value = static_cast<std::uint16_t>(packed.key_low);
  const RankWindow ranks = nominal_window(packed, index);
  KeyRequest request{{engine::NominalLookup{index, value, ranks}}};
  if (index != PeakPm0Index) return request;

  // The same question for the other forms of this index: that nominal peak under any precursor.
  const engine::Reach<SplitMz> peak{{SplitMz::of(value, INT8_MIN), SplitMz::of(value, INT8_MAX)}};
  // Spans the whole range of split values, so that no precursor is ruled out.
  const engine::Window<SplitMz> precursor{SplitMz::of(0, INT8_MIN),
                                          SplitMz::of(UINT16_MAX, INT8_MAX)};
  for (const SplitLayout layout : {SplitLayout::ByPeak, SplitLayout::ByPrecursor}) {
    request.lookups.emplace_back(engine::SplitLookup{layout, peak, peak, precursor, ranks});
  }
  return request;
}

engine::Lookup accurate_lookup(const radida_key_request& packed, FileKind index) {
  // Both ranks are signed bytes taken from one word, the lower from bit 0 and the upper from bit
  // 16: 0x00050002 gives 2 to 5.
  const RankWindow ranks{static_cast<std::int8_t>(packed.window_end),
                         static_cast<std::int8_t>(packed.window_end >> 16)};
  const Polarity polarity = polarity_of(packed.code);
  // A nonzero key_single changes the meaning of the fields: key_high and key_single are then
  // packed numbers for a ppm lookup, and key_low is not used. With zero, key_low and key_high
  // bound an ordinary scan.
  if (index == LossEm1Index && packed.key_single != 0) {
    return engine::PpmLossLookup{packed_f32_to_dbl(packed.key_high),
                                 packed_f32_to_dbl(packed.key_single), ranks, polarity};
  }
  engine::AccurateLookup lookup{.index = index,
                                .scanned = {{packed.key_low, packed.key_high}},
                                .ranks = ranks,
                                .polarity = polarity};
  // For this index the accepted range covers every 32-bit value, and key_single carries the
  // precursor charge as a signed byte.
  if (index == LossEm0Index) {
    lookup.accepted = {{0, UINT32_MAX}};
    lookup.precursor_charge = static_cast<std::int8_t>(packed.key_single);
  }
  return lookup;
}

}  // namespace

KeyRequest decode_key_request(radida_key_request packed) {
  const FileKind index = index_of(packed.code);
  constexpr FileKind kAccurate[] = {PeakEmIndex,  PeakEm0Index, PeakEm1Index,
                                    PeakEm2Index, LossEm0Index, LossEm1Index};
  // The index, not the code, decides between the two readings, so an unknown code ends up as a
  // nominal peak request.
  if (std::ranges::count(kAccurate, index) == 0) return nominal_request(packed, index);
  // Only the plain code takes its bounds as given; with polarity bits they count from 1 as the
  // nominal ones do.
  if (index == PeakEmIndex && packed.code != RADIDA_KEY_EXACT_PEAK) {
    --packed.key_high;
    --packed.window_end;
  }
  return {{accurate_lookup(packed, index)}};
}

}  // namespace radida::api

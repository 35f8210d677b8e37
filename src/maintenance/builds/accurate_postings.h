// Which accurate peaks and losses a spectrum is listed under.
#pragma once

#include <cstdint>
#include <vector>

#include "maintenance/builds/posting_store.h"
#include "storage/spectrum/record.h"

namespace radida::maintenance {

/// Names the entries that may share an ID list. The members are in the order of the lists.
struct AccurateList {
  std::uint16_t upper_half = 0;  ///< of the values
  std::uint8_t segment = 0;
  bool negative = false;

  constexpr std::uint32_t number() const {
    return std::uint32_t{upper_half} << 16 | std::uint32_t{segment} << 8 | (negative ? 1U : 0U);
  }
  static constexpr AccurateList of(std::uint32_t number) {
    return {static_cast<std::uint16_t>(number >> 16), static_cast<std::uint8_t>(number >> 8),
            (number & 1) != 0};
  }
};

/// Intensities are in percent of the strongest of these peaks.
struct AccuratePostings {
  std::vector<Posting> peaks;   ///< as neutral masses, and without the precursor's cluster
  std::vector<Posting> losses;  ///< only from a singly charged precursor
};

/// From the accurate peaks if the spectrum has any, else from the nominal ones.
AccuratePostings accurate_postings(const SpectrumRecord& spectrum, std::uint32_t id);

}  // namespace radida::maintenance

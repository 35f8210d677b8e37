// The isotope patterns of ions with up to eight atoms of chlorine and bromine.
#pragma once

#include <array>

namespace radida::chem {

/// Of the light isotopes. The heavy ones weigh two more.
inline constexpr int kChlorineMass = 35;
inline constexpr int kBromineMass = 79;

inline constexpr int kMaxHalogens = 8;

struct Halogens {
  int chlorines = 0;
  int bromines = 0;

  constexpr int count() const { return chlorines + bromines; }
  constexpr int mass() const { return kChlorineMass * chlorines + kBromineMass * bromines; }
  constexpr bool is_within(Halogens other) const {
    return chlorines <= other.chlorines && bromines <= other.bromines;
  }
  bool operator==(const Halogens&) const = default;
};

struct HalogenPattern {
  /// Peak k lies 2k above the ion of all light isotopes. The largest is 1000.
  std::array<int, kMaxHalogens + 1> peaks{};
  int length = 0;  ///< the peaks before the first that is 0
  int top = 0;     ///< the first largest
  int sum = 0;     ///< of those `length` peaks
};

/// For at most kMaxHalogens atoms in all.
const HalogenPattern& halogen_pattern(Halogens halogens);

}  // namespace radida::chem

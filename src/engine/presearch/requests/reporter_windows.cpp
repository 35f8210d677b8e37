// The reporter ions of isobaric labels.
#include "engine/presearch/requests/reporter_windows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "storage/formula/mass_keys.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

constexpr std::array kReporterMasses = {
    // iTRAQ
    113.107325, 114.11068, 115.107715, 116.111069, 117.114424, 118.111459, 119.114814, 121.121524,
    // TMT
    126.127725, 127.12476, 127.131079, 128.128114, 128.134433, 129.131468, 129.137787, 130.134822,
    130.141141, 131.138176};

/// A share of the peak width in an analyser whose resolving power falls with the root of the m/z.
double half_width(double mass) {
  constexpr double kResolvingPower = 7000.0;
  constexpr double kReferenceMass = 400.0;
  constexpr double kShare = 2.5;
  return std::sqrt(mass / kReferenceMass) * (mass / kResolvingPower) / kShare;
}

}  // namespace

bool in_reporter_window(std::uint32_t mz) {
  const double value = packed_f32_to_dbl(mz);
  return std::ranges::any_of(kReporterMasses, [&](double mass) {
    constexpr double kWiderThanAnyWindow = 0.01;
    return std::abs(value - mass) < kWiderThanAnyWindow &&
           mz >= mass_key(mass - half_width(mass), KeyRounding::Up) &&
           mz <= mass_key(mass + half_width(mass), KeyRounding::Up);
  });
}

}  // namespace radida::engine

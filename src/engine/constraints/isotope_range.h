// The constraint that one of a formula's strongest isotope peaks lies in a range of masses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace radida::engine {

class IsotopeRange {
 public:
  /// The `peak_count` strongest peaks are tried. The bounds are packed f32 and belong to the range.
  IsotopeRange(std::size_t peak_count, std::uint32_t low, std::uint32_t high)
      : peak_count_(peak_count), low_(low), high_(high) {}

  /// The answer is remembered: isomers and replicates share their formula.
  bool formula_peak_in_range(std::string_view formula);

 private:
  bool pattern_reaches_range(std::string_view formula) const;

  std::size_t peak_count_;
  std::uint32_t low_;
  std::uint32_t high_;
  std::map<std::string, bool, std::less<>> answers_;
};

}  // namespace radida::engine

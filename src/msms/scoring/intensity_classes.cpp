// How well a spectrum's major, middling and noise peaks are matched.
#include "msms/scoring/intensity_classes.h"

#include <algorithm>
#include <limits>

namespace radida::msms {

// The branches for the classes stay here: split off, they were not inlined, and the sums left
// their registers.
template <typename Item>
// NOLINTNEXTLINE(readability-function-cognitive-complexity): a few additions in each branch.
void IntensityClasses::add_each(std::span<const Item> items) {
  if (strongest_ <= 0.0) return;
  // Summed in locals, which no item can alias, so that they can stay in registers.
  Sums all = all_;
  Sums matched = matched_;
  double cubes = cubes_;
  double fourth_powers = fourth_powers_;
  for (const Item& item : items) {
    const double weighted = item.weighted;
    if (weighted <= 0.0) continue;
    const double relative = weighted / strongest_;
    const double strength = fourth_root(relative);
    const bool is_matched = item.matched;
    // Only what is not a finite number needs every class. The most common classes are tried
    // first.
    if (relative > kMostNoise && relative <= kLeastMajor) {
      all.add_middle(strength);
      if (is_matched) matched.add_middle(strength);
    } else if (relative > kWhollyMajor && relative <= std::numeric_limits<double>::max()) {
      all.add_major(strength);
      if (is_matched) matched.add_major(strength);
    } else if (relative > kLeastMajor && relative <= kWhollyMajor) {
      const double major = major_membership(relative);
      all.add_major_fade(major, strength);
      if (is_matched) matched.add_major_fade(major, strength);
    } else if (relative < kLeastMiddle) {
      all.add_noise(strength, weighted);
      if (is_matched) matched.add_noise(strength, weighted);
    } else if (relative <= kMostNoise) {
      const double noise = noise_membership(relative);
      all.add_noise_fade(noise, strength, weighted);
      if (is_matched) matched.add_noise_fade(noise, strength, weighted);
    } else {
      const double major = major_membership(relative);
      const double noise = noise_membership(relative);
      const double middle = 1.0 - major - noise;
      const Sums peak{.peaks = 1.0,
                      .major = major,
                      .middle = middle,
                      .noise = noise,
                      .major_strength = major * strength,
                      .middle_strength = middle * strength,
                      .noise_strength = noise * strength,
                      .noise_intensity = noise * weighted};
      all.add(peak);
      if (is_matched) matched.add(peak);
    }
    if (!is_matched) {
      const double cube = relative * relative * relative;
      cubes += cube;
      fourth_powers += cube * relative;
    }
  }
  all_ = all;
  matched_ = matched;
  cubes_ = cubes;
  fourth_powers_ = fourth_powers;
}

void IntensityClasses::add(std::span<const LibraryPeak> peaks) { add_each(peaks); }

void IntensityClasses::add(std::span<const BinState> bins) { add_each(bins); }

IntensityClasses::Mean IntensityClasses::signal_fraction() const {
  Mean mean;
  const auto add_class = [&mean](double peaks, AllAndMatched strength, double weight_per_peak) {
    if (strength.all <= 0.0) return;
    const double weight = weight_per_peak * peaks;
    mean.sum += weight * (strength.matched / strength.all);
    mean.weight += weight;
  };
  add_class(all_.middle, {all_.middle_strength, matched_.middle_strength}, kMiddleWeight);
  add_class(all_.major, {all_.major_strength, matched_.major_strength}, kMajorWeight);
  return mean;
}

double IntensityClasses::matched_fraction() const {
  Mean mean = signal_fraction();
  if (all_.noise_strength > 0.0) {
    mean.sum += all_.noise * matched_.noise_strength / all_.noise_strength;
    mean.weight += all_.noise;
  }
  return mean.value();
}

double IntensityClasses::matched_fraction_above_noise() const {
  const Mean mean = signal_fraction();
  return Mean{mean.sum + matched_.noise, mean.weight + matched_.noise}.value();
}

double IntensityClasses::unmatched_penalty(std::size_t match_count) const {
  if (cubes_ <= 0.0) return 1.0;
  // The unmatched peaks as so many of one typical height.
  const double height = fourth_powers_ / cubes_;
  const double count = cubes_ / (height * height * height);
  const double matched = matched_.major > 0.1 ? matched_.major : static_cast<double>(match_count);
  return std::max(0.5, 1.2 - std::sqrt(height * count / matched + 0.04));
}

}  // namespace radida::msms

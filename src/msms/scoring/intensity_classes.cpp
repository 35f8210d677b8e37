// How well a spectrum's major, middling and noise peaks are matched.
#include "msms/scoring/intensity_classes.h"

#include <algorithm>

namespace radida::msms {
void IntensityClasses::add(double weighted, bool is_matched) {
  if (weighted <= 0.0 || strongest_ <= 0.0) return;
  const double relative = weighted / strongest_;
  const double strength = fourth_root(relative);
  const auto join = [&](Class& to, double membership) {
    to.peaks.add(membership, is_matched);
    to.strength.add(membership * strength, is_matched);
  };
  const double major = major_membership(relative);
  const double noise = noise_membership(relative);
  join(major_, major);
  join(middle_, 1.0 - major - noise);
  join(noise_, noise);
  peaks_.add(1.0, is_matched);
  noise_intensity_.add(noise * weighted, is_matched);
  if (!is_matched) {
    const double cube = relative * relative * relative;
    cubes_ += cube;
    fourth_powers_ += cube * relative;
  }
}

IntensityClasses::Mean IntensityClasses::signal_fraction() const {
  Mean mean;
  const auto add_class = [&mean](const Class& from, double weight_per_peak) {
    if (from.strength.all <= 0.0) return;
    const double weight = weight_per_peak * from.peaks.all;
    mean.sum += weight * (from.strength.matched / from.strength.all);
    mean.weight += weight;
  };
  add_class(middle_, kMiddleWeight);
  add_class(major_, kMajorWeight);
  return mean;
}

double IntensityClasses::matched_fraction() const {
  Mean mean = signal_fraction();
  if (noise_.strength.all > 0.0) {
    mean.sum += noise_.peaks.all * noise_.strength.matched / noise_.strength.all;
    mean.weight += noise_.peaks.all;
  }
  return mean.value();
}

double IntensityClasses::matched_fraction_above_noise() const {
  const Mean mean = signal_fraction();
  return Mean{mean.sum + noise_.peaks.matched, mean.weight + noise_.peaks.matched}.value();
}

double IntensityClasses::unmatched_penalty(std::size_t match_count) const {
  if (cubes_ <= 0.0) return 1.0;
  // The unmatched peaks as so many of one typical height.
  const double height = fourth_powers_ / cubes_;
  const double count = cubes_ / (height * height * height);
  const double matched =
      major_.peaks.matched > 0.1 ? major_.peaks.matched : static_cast<double>(match_count);
  return std::max(0.5, 1.2 - std::sqrt(height * count / matched + 0.04));
}

}  // namespace radida::msms

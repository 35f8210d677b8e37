// How well a spectrum's major, middling and noise peaks are matched. The classes are fuzzy: a peak
// near a border belongs partly to each side.
#pragma once

#include <cmath>
#include <cstddef>

namespace radida::msms {

inline double fourth_root(double value) { return std::sqrt(std::sqrt(value)); }

/// The part of the query's unmatched noise that is forgiven.
inline constexpr double kNoiseWrittenOff = 0.75;

/// How far a peak of this fraction of the strongest one is noise: 0 to 1.
constexpr double noise_membership(double relative) {
  if (relative < 0.0015) return 1.0;
  return relative <= 0.003 ? (0.003 - relative) / 0.0015 : 0.0;
}

/// How far a peak of this fraction of the strongest one is major: 0 to 1.
constexpr double major_membership(double relative) {
  if (relative > 0.2) return 1.0;
  return relative > 0.1 ? (relative - 0.1) / 0.1 : 0.0;
}

/// What the major and the middling class weigh in the matched fraction, for each peak that they
/// hold; the noise class weighs 1.
inline constexpr double kMajorWeight = 16.0;
inline constexpr double kMiddleWeight = 8.0;

struct AllAndMatched {
  double all = 0.0;
  double matched = 0.0;

  void add(double value, bool is_matched) {
    all += value;
    if (is_matched) matched += value;
  }
  double unmatched() const { return all - matched; }
};

class IntensityClasses {
 public:
  /// `strongest` is the spectrum's greatest weighted intensity.
  explicit IntensityClasses(double strongest) : strongest_(strongest) {}

  /// A peak without weighted intensity does not count.
  void add(double weighted, bool is_matched);

  const AllAndMatched& peaks() const { return peaks_; }
  const AllAndMatched& noise_peaks() const { return noise_.peaks; }
  const AllAndMatched& noise_intensity() const { return noise_intensity_; }

  /// The matched fraction of each class, averaged with most weight on the major peaks.
  double matched_fraction() const;
  /// The same as if there were no unmatched noise.
  double matched_fraction_above_noise() const;
  /// From 1 down to 0.5 as strong unmatched peaks outweigh the matched major ones.
  double unmatched_penalty(std::size_t match_count) const;

 private:
  struct Class {
    AllAndMatched peaks;
    AllAndMatched strength;  ///< fourth roots of the relative intensities
  };
  struct Mean {
    double sum = 0.0;
    double weight = 0.0;
    double value() const { return weight > 0.0 ? sum / weight : 1.0; }
  };

  Mean signal_fraction() const;

  double strongest_;
  AllAndMatched peaks_;
  Class major_;
  Class middle_;
  Class noise_;
  AllAndMatched noise_intensity_;
  // Of the unmatched relative intensities.
  double cubes_ = 0.0;
  double fourth_powers_ = 0.0;
};

}  // namespace radida::msms

// How well a spectrum's major, middling and noise peaks are matched. The classes are fuzzy: a peak
// near a border belongs partly to each side.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>

#include "msms/matching/pass.h"

namespace radida::msms {

inline double fourth_root(double value) { return std::sqrt(std::sqrt(value)); }

/// The part of the query's unmatched noise that is forgiven.
inline constexpr double kNoiseWrittenOff = 0.75;

/// The classes by a peak's fraction of the strongest one: wholly noise below kLeastMiddle and less
/// and less so up to kMostNoise, major from above kLeastMajor and wholly from above kWhollyMajor,
/// and middling for the rest. Each upper edge is twice the lower, so each fade is as wide as its
/// lower edge, exactly.
inline constexpr double kLeastMiddle = 0.0015;
inline constexpr double kMostNoise = 2 * kLeastMiddle;
inline constexpr double kLeastMajor = 0.1;
inline constexpr double kWhollyMajor = 2 * kLeastMajor;
static_assert(kMostNoise == 0.003 && kWhollyMajor == 0.2);

/// How far a peak of this fraction of the strongest one is noise: 0 to 1.
constexpr double noise_membership(double relative) {
  if (relative < kLeastMiddle) return 1.0;
  return relative <= kMostNoise ? (kMostNoise - relative) / kLeastMiddle : 0.0;
}

/// How far a peak of this fraction of the strongest one is major: 0 to 1.
constexpr double major_membership(double relative) {
  if (relative > kWhollyMajor) return 1.0;
  return relative > kLeastMajor ? (relative - kLeastMajor) / kLeastMajor : 0.0;
}

/// What the major and the middling class weigh in the matched fraction, for each peak that they
/// hold; the noise class weighs 1.
inline constexpr double kMajorWeight = 16.0;
inline constexpr double kMiddleWeight = 8.0;

struct AllAndMatched {
  double all = 0.0;
  double matched = 0.0;

  double unmatched() const { return all - matched; }
};

class IntensityClasses {
 public:
  /// `strongest` is the spectrum's greatest weighted intensity.
  explicit IntensityClasses(double strongest) : strongest_(strongest) {}

  /// Each peak or bin in turn. One without weighted intensity does not count.
  void add(std::span<const LibraryPeak> peaks);
  void add(std::span<const BinState> bins);

  AllAndMatched peaks() const { return {all_.peaks, matched_.peaks}; }
  AllAndMatched noise_peaks() const { return {all_.noise, matched_.noise}; }
  AllAndMatched noise_intensity() const { return {all_.noise_intensity, matched_.noise_intensity}; }

  /// The matched fraction of each class, averaged with most weight on the major peaks.
  double matched_fraction() const;
  /// The same as if there were no unmatched noise.
  double matched_fraction_above_noise() const;
  /// From 1 down to 0.5 as strong unmatched peaks outweigh the matched major ones.
  double unmatched_penalty(std::size_t match_count) const;

 private:
  /// What the peaks bring, over all of them or over the matched ones: each class by how far they
  /// belong to it, and by that share of their strength, the fourth root of the relative intensity.
  struct Sums {
    double peaks = 0.0;
    double major = 0.0;
    double middle = 0.0;
    double noise = 0.0;
    double major_strength = 0.0;
    double middle_strength = 0.0;
    double noise_strength = 0.0;
    double noise_intensity = 0.0;

    void add(const Sums& peak) {
      peaks += peak.peaks;
      major += peak.major;
      middle += peak.middle;
      noise += peak.noise;
      major_strength += peak.major_strength;
      middle_strength += peak.middle_strength;
      noise_strength += peak.noise_strength;
      noise_intensity += peak.noise_intensity;
    }
    // A peak wholly of one class adds only zeros to the others, which leave their sums as they
    // are: those start at 0 and never fall.
    void add_noise(double strength, double weighted) {
      peaks += 1.0;
      noise += 1.0;
      noise_strength += strength;
      noise_intensity += weighted;
    }
    void add_middle(double strength) {
      peaks += 1.0;
      middle += 1.0;
      middle_strength += strength;
    }
    void add_major(double strength) {
      peaks += 1.0;
      major += 1.0;
      major_strength += strength;
    }
    // A peak in a fade belongs to the two classes on either side only.
    void add_noise_fade(double noise_share, double strength, double weighted) {
      const double middle_share = 1.0 - noise_share;
      peaks += 1.0;
      middle += middle_share;
      noise += noise_share;
      middle_strength += middle_share * strength;
      noise_strength += noise_share * strength;
      noise_intensity += noise_share * weighted;
    }
    void add_major_fade(double major_share, double strength) {
      const double middle_share = 1.0 - major_share;
      peaks += 1.0;
      major += major_share;
      middle += middle_share;
      major_strength += major_share * strength;
      middle_strength += middle_share * strength;
    }
  };
  struct Mean {
    double sum = 0.0;
    double weight = 0.0;
    double value() const { return weight > 0.0 ? sum / weight : 1.0; }
  };

  template <typename Item>
  void add_each(std::span<const Item> items);
  Mean signal_fraction() const;

  double strongest_;
  Sums all_;
  Sums matched_;
  // Of the unmatched relative intensities.
  double cubes_ = 0.0;
  double fourth_powers_ = 0.0;
};

}  // namespace radida::msms

// How much each peak of a peptide spectrum counts: by its ion type, its m/z, and its distance from
// the precursor.
#pragma once

#include "msms/peptide/ion.h"

namespace radida::msms {

/// Whether a peak this far above the precursor is the precursor itself, or what remains of it
/// after losing water, ammonia or carbon dioxide. Such peaks are strong and tell little.
constexpr bool is_precursor_loss(double offset) {
  return (offset > -19.5 && offset < -16.0) || (offset > -37.5 && offset < -34.0) ||
         (offset > -46.5 && offset < -40.0) || (offset > -4.0 && offset < 4.0);
}

constexpr double neutral_loss_weight(double intensity, double offset) {
  return is_precursor_loss(offset) ? intensity / 5.0 : intensity;
}

inline constexpr double kDoubtful = 0.2;
inline constexpr double kRootOfDoubtful = 0.4472135954999579;
/// The weight of peaks in the low range, where short fragments say little about the peptide.
inline constexpr double kLowMzWeight = 0.1;

/// The factors of a peak's intensity and of the square root of it.
struct RootedWeight {
  double factor = 1.0;
  double root = 1.0;
};

struct Weighting {
  Scheme scheme = Scheme::None;
  bool damps_losses = false;
  bool by_ion = false;  ///< without it every weight is 1
  bool by_stability = false;
  bool itraq_removed = false;
  double library_precursor_mz = 0.0;
  double query_precursor_mz = 0.0;

  /// Below this share of the precursor's m/z lie the short fragments.
  static constexpr double kLowMzShare = 0.7;

  bool is_low_mz(double mz) const { return mz < kLowMzShare * library_precursor_mz; }
  bool is_damped(double mz) const {
    return damps_losses && is_precursor_loss(mz - query_precursor_mz);
  }
  double damped(double intensity, double mz) const {
    return damps_losses ? neutral_loss_weight(intensity, mz - query_precursor_mz) : intensity;
  }

  /// Of a library peak that the query has.
  double matched_weight(const Annotation& annotation, double mz) const {
    return by_ion ? peak_weight(annotation, mz, Trait::Weightless) : 1.0;
  }
  /// Of a library peak that the query lacks.
  double missing_weight(const Annotation& annotation, double mz) const {
    return by_ion ? peak_weight(annotation, mz, {Trait::Weightless, Trait::Optional}) : 1.0;
  }
  /// Of a library peak in dynamic programming, which excludes fewer of them.
  RootedWeight aligned_weight(const Annotation& annotation, double mz) const {
    return by_ion ? peak_weight_and_root(annotation, mz) : RootedWeight{};
  }
  /// The weighted intensity of a query peak that the library spectrum lacks.
  double unexplained(double intensity, double mz) const {
    return by_ion ? intensity * unexplained_factor(mz) * mz : intensity;
  }

 private:
  double peak_weight(const Annotation& annotation, double mz, Flags<Trait> excluding) const;
  RootedWeight peak_weight_and_root(const Annotation& annotation, double mz) const;
  double unexplained_factor(double mz) const;
};

}  // namespace radida::msms

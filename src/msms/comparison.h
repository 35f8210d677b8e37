// What is settled about a pair of spectra before their peaks are matched.
#pragma once

#include <cstddef>
#include <span>

#include "msms/peptide/annotation_word.h"
#include "msms/peptide/ion_weights.h"
#include "msms/peptide/peptide.h"
#include "msms/settings.h"
#include "msms/spectra/query.h"

namespace radida::msms {

struct Comparison {
  const Settings& settings;
  const Query& query;
  const BinnedSpectrum& binned;  ///< the query, in the binning chosen for this library
  const SpectrumRecord& record;  ///< the library spectrum
  const MzbinRecord* mzbin;

  Precursor precursor;  ///< the library's
  ExclusionWindow exclusion;
  Peptide peptide;

  double low_mz = 0.0;  ///< where the comparison of the two spectra begins
  double lowest_library_mz = 0.0;
  std::size_t first_bin = 0;  ///< the query bins before it lie below low_mz and take no part
  bool has_labels = false;    ///< whether a library peak within the m/z range has one

  std::span<const Bin> bins() const { return binned.bins(); }
  const BinAxis& axis() const { return binned.axis(); }

  /// Whether the labels tell isotopes and glycan ions apart, and the search wants that.
  bool resolves_series() const {
    return resolves_glycans(settings.scheme) && (mzbin == nullptr || has_extended_words(*mzbin));
  }

  Weighting weighting() const {
    return {.scheme = settings.scheme,
            .damps_losses = query.damps_losses,
            .by_ion = query.damps_losses && peptide.length > 0,
            .by_stability = settings.msms.ion_weighting,
            .itraq_removed = peptide.itraq_removed,
            .library_precursor_mz = precursor.mz,
            .query_precursor_mz = query.precursor.mz};
  }
};

}  // namespace radida::msms

// The query as a presearch sees it.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// Has its own copy of the peaks, in which those of the precursor have the intensity 0 when the
/// options exclude them. The record and the options must outlive it.
struct PresearchQuery {
  struct NominalPeak {
    std::int64_t mz;
    std::int64_t abundance;
  };

  /// The record's peak count must be valid.
  PresearchQuery(const SpectrumRecord& spectrum, const SearchOptions& search_options);

  /// The one in the options unless that is 0, however small it is.
  double precursor() const;

  const SpectrumRecord& record;
  const SearchOptions& options;
  /// A relative floor is for the comparison alone.
  OptionNumber min_abundance;
  std::vector<NominalPeak> nominal;
  /// Only an MS/MS search has accurate peaks.
  PeakForm accurate_form = PeakForm::None;
  std::vector<AccuratePeak> accurate;
};

/// How far from the precursor, at that m/z, a peak still belongs to it.
double mz_tolerance(double mz, const MsmsOptions& options);

}  // namespace radida::engine

// What the search options mean for the MS/MS engine.
#pragma once

#include "msms/peptide/ion.h"
#include "storage/spectrum/search_options.h"

namespace radida::msms {

struct Settings {
  explicit Settings(const SearchOptions& options);

  MsmsOptions msms;
  /// Nominal peaks and molecular weights stand in for accurate peaks and precursors.
  bool hybrid;
  /// The library's peaks are matched again, shifted by the difference between the precursors.
  bool second_pass;
  bool dynamic_programming;
  bool partial_score;
  Scheme scheme;
  /// The least squared cosine of the nominal profiles that is worth matching; 0: no prefilter.
  double prefilter_threshold;
  /// Peaks up to this intensity count only when they match a stronger one.
  double intensity_floor;

  bool uses_evalue() const { return scheme == Scheme::Peptide && msms.evalue_scoring; }
  bool rejects_peptides() const { return !hybrid && msms.annotation_off && msms.peptide_filter; }
};

}  // namespace radida::msms

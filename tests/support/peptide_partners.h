// Peptide comparisons whose ion matching is plain to see: each query peak sits exactly on one
// labelled library ion, or far from every library peak. A search and the second computation of the
// tests both give their match probability and the factor that it puts on the score.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "reference/peptide_evalue.h"

namespace radida::test {

struct LabelledPeak {
  double mz = 0;
  double intensity = 0;
  std::string label{};  ///< "y3/0.0", "b2/0.0" or empty
};

/// A peptide library spectrum and a query of peaks that lie on some of its ions.
struct PeptideCase {
  std::string name;  ///< sequence/charge
  std::uint16_t mw = 0;
  double precursor_mz = 0;
  std::int32_t min_mz = 1;  ///< the search's lowest m/z; the statistic ranks no peak below it
  std::vector<LabelledPeak> library;        ///< in ascending m/z
  std::vector<reference::QueryPeak> query;  ///< in ascending m/z, with the ion each sits on
};

struct PeptideCheck {
  int compared = 0;
  int differing = 0;
  int passed_over = 0;       ///< not listed by either search, or without a strong matched peak
  int factors_compared = 0;  ///< of those, how many also showed the factor on the score
};

/// A query of peaks on some of the library's labelled ions, at drawn heights, among peaks far from
/// every library peak; `mass` is the peptide's molecular weight.
PeptideCase drawn_query(std::minstd_rand& draw, std::string name, double mass, double precursor_mz,
                        std::vector<LabelledPeak> library);

/// Searches each query against its own library spectrum, once with the E-value in the score and
/// once without, and compares the "E-Omssa" column and the change of the score's odds with those of
/// the second computation. Adds a failure for each of the first differences.
PeptideCheck check_peptide_evalues(const std::vector<PeptideCase>& cases,
                                   const std::string& folder);

}  // namespace radida::test

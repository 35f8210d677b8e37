// The score of an MS/MS comparison without peak annotation, worked out a second time and apart from
// the library, for spectra whose peaks lie so far apart that each query peak has a bin of its own
// and a library peak either sits on a query peak or is far from all of them.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace radida::reference {

struct MsmsComparison {
  std::vector<double> query;    ///< intensities, in ascending m/z
  std::vector<double> library;  ///< intensities, in ascending m/z
  std::vector<int> partners;    ///< per library peak: the query peak it sits on, or -1
  bool precursors_agree = false;
};

/// In percent.
struct MsmsScores {
  double match = 0;            ///< the combined probability that ranks hits
  double reverse = 0;          ///< cosine over the matched query intensity
  double noise_corrected = 0;  ///< cosine without the query's noise
  double partial = 0;          ///< cosine over the matched library intensity
  double cosine = 0;           ///< the cosine that went into the combined probability
};

/// `branches` collects the names of the ways that the computation took.
MsmsScores score_msms(const MsmsComparison& comparison, std::set<std::string>* branches = nullptr);

}  // namespace radida::reference

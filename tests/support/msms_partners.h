// MS/MS comparisons whose matching is plain to see, scored both by a search and by the second
// computation of the tests: every query peak has a bin of its own, and every library peak either
// sits on a query peak or lies far from all of them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "storage/spectrum/peak_texts.h"

namespace radida::test {

/// A library spectrum, with the query peak under each of its peaks (-1 for none).
struct PlacedPeaks {
  std::vector<AccuratePeak> peaks;
  std::vector<int> on;
};

/// The strongest peaks that keep well apart from each other, in ascending m/z.
std::vector<AccuratePeak> spread_out(std::vector<AccuratePeak> peaks);

/// Library peaks near a query peak move onto it, the strongest one of each; those neither near nor
/// far are left out, and so are those below the query's first peak, which the comparison may pass
/// over when it settles the lowest m/z that both spectra have.
PlacedPeaks laid_onto(const std::vector<AccuratePeak>& query,
                      const std::vector<AccuratePeak>& library);

/// One query and the library spectra that it meets: the library peaks as given (laid onto the
/// query's), with a precursor that disagrees, with only the strongest matching pair, with that pair
/// far stronger, and the query itself.
struct MsmsCase {
  MsmsCase(std::vector<AccuratePeak> query_peaks, std::uint32_t query_precursor,
           const std::vector<AccuratePeak>& library);

  static constexpr std::size_t kPartners = 5;
  std::vector<AccuratePeak> query;
  std::uint32_t precursor;  ///< stored value
  PlacedPeaks partners[kPartners];
};

struct MsmsScoreCheck {
  int compared = 0;
  int differing = 0;
  std::set<std::string> branches{};  ///< those that the second computation took
};

/// Searches each query against its partners in a library written into `folder`, and compares the
/// match factor, the noise-corrected reverse score and the "Rev-Dot" and "PSS-Dot" columns with
/// those of the second computation. Adds a failure for each of the first differences.
MsmsScoreCheck check_msms_scores(const std::vector<MsmsCase>& cases, const std::string& folder);

/// The ways through the damping and the combined probability that a check should see taken.
std::vector<std::string> untaken_msms_branches(const MsmsScoreCheck& check);

}  // namespace radida::test

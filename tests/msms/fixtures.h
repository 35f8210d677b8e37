// Small MS/MS spectra and options for tests of the matcher.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msms/matcher.h"
#include "support/stored_records.h"
#include "support/user_library.h"

namespace radida::test {

struct Peak {
  double mz = 0.0;
  double intensity = 0.0;
  std::string label{};
  std::uint32_t word = 0;  ///< the label as an annotation word
};

struct Msms {
  std::vector<Peak> peaks{};  ///< in ascending m/z
  double precursor = 900.0;
  std::int8_t charge = 1;
  std::string name = "compound";
  std::uint32_t mw = 0;
  std::string comment{};

  /// With peak lines, and the nominal peaks that they round to.
  NewSpectrum fields() const;
  OwnedSpectrum record() const;
  /// Intensities keep 11 bits.
  StoredMzbin mzbin(MzbinLayout layout) const;
};

/// A host's block of exactly the size that its capacity promises.
class PeakList {
 public:
  explicit PeakList(std::int32_t capacity);
  radida_matched_peaks* get() { return reinterpret_cast<radida_matched_peaks*>(bytes_.data()); }

  /// "index m/z percent" each.
  std::vector<std::string> entries();

 private:
  std::vector<char> bytes_;
};

/// Within 0.01 m/z, from m/z 1 on, without annotation and without the prefilter.
SearchOptions plain_options();
/// The same with labels read: level 0 for peptides, 1 to 3 for glycopeptides.
SearchOptions annotated_options(std::int8_t level = 0);
SearchOptions with_second_pass(SearchOptions options);
SearchOptions with_alignment(SearchOptions options);

msms::MatchResult match(const Msms& query, const Msms& library, const SearchOptions& options);
/// The library spectrum's peaks come from its mzbin record alone.
msms::MatchResult match_mzbin(const Msms& query, const Msms& library, const SearchOptions& options,
                              MzbinLayout layout = MzbinLayout::Annotated);

/// The cosine, in percent, from a sum of roots and the two spectra's total intensities.
double cosine(double product, double query, double library);

/// PEPTIDEK/2 with seven labelled ions, and a query that has six of them and two other peaks.
Msms library_peptide();
Msms query_peptide();

}  // namespace radida::test

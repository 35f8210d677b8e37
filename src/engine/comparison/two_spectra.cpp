// Scoring one spectrum of the host's against the query.
#include "engine/comparison/two_spectra.h"

#include <fmt/format.h>

#include "engine/comparison/precursor_window.h"
#include "engine/comparison/scoped_name.h"
#include "engine/scoring/scorer.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/annotation/record_annotation.h"

namespace radida::engine {
namespace {

/// To annotate a peptide's peaks, the MS/MS engine must find "SEQUENCE/charge" in the name.
void name_after_peptide(SpectrumRecord& spectrum) {
  // The record is filled in only when it has neither flags nor a charge, so what the host has set
  // is kept.
  if (spectrum.peptide_flags == 0 && spectrum.charge == 0) {
    peptide_info_from_spectrum(spectrum);
  } else if (peptide_evidence(spectrum.peptide_flags) == PeptideEvidence::Tags) {
    // When the check yields no peptide the name stays as it is. Otherwise a sequence PEPTIDEK with
    // charge 2 becomes "PEPTIDEK/2", which replaces the whole name.
    if (const std::optional<TaggedPeptide> peptide = check_peptide_precursor(spectrum)) {
      copy_bounded(spectrum.name, fmt::format("{}/{}", peptide->sequence, peptide->charge));
    }
  }
}

}  // namespace

HitValues compare_two_spectra(const Search& search, SpectrumRecord& library,
                              msms::MatchedPeakList* shifted_peaks) {
  const SearchOptions& options = search.options;
  // This must come before the renaming below, since it saves the name that the host gets back on
  // return. It restores nothing else, so a charge or flags settled here stay in `library`.
  const ScopedName own_name(library);
  if (options.letter == SearchLetter::Msms && !options.msms.annotation_off)
    name_after_peptide(library);

  // Only a hybrid search or a second pass shifts peaks. In other searches the scorer gets null,
  // even when the caller has passed a list.
  const bool shifts_peaks = options.letter == SearchLetter::Hybrid || options.msms.second_pass();
  const MsmsExtras extras{
      .binning = binning_for(search.libraries.features_of(library.locator.library), options,
                             search.query.precursor_mz),
      .shifted_peaks = shifts_peaks ? shifted_peaks : nullptr,
  };
  // The scorer serves this one pair and is dropped on return, so nothing carries over from one
  // call to the next. It takes the list's columns, because they are part of what a hit is scored
  // for.
  Scorer scorer(search.query, options,
                setup_query_ri(search.query.ri, options, LoneUnspecifiedRi::Counts),
                search.list.columns);
  return scorer.score_library_spectrum(library, extras);
}

}  // namespace radida::engine

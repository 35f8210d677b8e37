// The tests that a spectrum must pass after a range search has found its key.
#include "search_api/ranges/candidate_filter.h"

#include <utility>

#include "storage/library/reading/side_data.h"
#include "storage/spectrum/stored_number.h"

namespace radida::api {
namespace {

QueryPolarity polarity_of(const SpectrumRecord& spectrum) {
  using enum QueryPolarity;
  if (spectrum.charge != 0) return spectrum.charge > 0 ? Positive : Negative;
  if (spectrum.polarity == 'P') return Positive;
  return spectrum.polarity == 'N' ? Negative : Either;
}

bool passes(const SpectrumRecord& spectrum, const PrecursorWindow& test) {
  // A precursor that is stored in hundredths must be packed before it can be compared with keys.
  const std::uint32_t mz =
      mass_key(stored_value_to_dbl(spectrum.precursor_mz), KeyRounding::Nearest);
  const QueryPolarity polarity = polarity_of(spectrum);
  return test.keys.low <= mz && mz <= test.keys.high &&
         (test.polarity == QueryPolarity::Either || polarity == QueryPolarity::Either ||
          polarity == test.polarity);
}

}  // namespace

CandidateFilter::CandidateFilter(LibrarySet& libraries,
                                 std::optional<engine::Constraints> constraints,
                                 std::optional<PrecursorWindow> precursor)
    : libraries_(libraries),
      constraints_(std::move(constraints)),
      precursor_(precursor),
      reader_(libraries),
      read_options_{.flags = ReadFlag::NoRetentionIndexes} {
  read_options_.flags.set(ReadFlag::NoExactMass,
                          !constraints_ || !constraints_->needs_exact_mass());
  if (constraints_ && constraints_->needs_synonyms()) {
    read_options_.flags.set(ReadFlag::Synonyms);
    spectrum_ = OwnedSpectrum({.tags = libraries.settings().sizes.text});
  }
}

Result<bool> CandidateFilter::filter_range_candidate(Locator locator) {
  if (!constraints_ && !precursor_) return true;
  reset_for_reading(*spectrum_);
  const Library* library = libraries_.find(locator.library);
  if (library == nullptr || reader_.read(locator, *spectrum_, read_options_) != Status::Ok) {
    return Status::CandidateUnreadable;
  }
  if (precursor_ && !passes(*spectrum_, *precursor_)) return false;
  if (!constraints_) return true;

  if (constraints_->needs_comment() && !is_user_library(library->kind)) {
    read_contributor_text(libraries_, *spectrum_);
  }
  return constraints_->check_search_constraints(*spectrum_, library_has_precursor_text(*library))
      .has_value();
}

}  // namespace radida::api

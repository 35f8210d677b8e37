// The tests that a spectrum must pass after a range search has found its key.
#include "search_api/ranges/candidate_filter.h"

#include <utility>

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
    : reader_(libraries, std::move(constraints), {.precursor = precursor.has_value()}),
      precursor_(precursor) {}

Result<bool> CandidateFilter::filter_range_candidate(Locator locator) {
  if (!reader_.has_constraints() && !precursor_) return true;
  if (reader_.read(locator) != Status::Ok) return Status::CandidateUnreadable;
  return (!precursor_ || passes(reader_.spectrum(), *precursor_)) && reader_.meets_constraints();
}

}  // namespace radida::api

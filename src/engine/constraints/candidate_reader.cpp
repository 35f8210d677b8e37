// Reads the candidates of a search.
#include "engine/constraints/candidate_reader.h"

#include <utility>

#include "storage/library/reading/side_data.h"

namespace radida::engine {
namespace {

// Most flags switch a part of the reading off. Any constraint block brings the precursor in,
// whatever its contents, but the exact mass and synonyms are read only if the constraints look at
// them.
ReadFlags read_flags(const std::optional<Constraints>& constraints, const CandidateNeeds& needs) {
  ReadFlags flags = ReadFlag::ShortMzbinName;
  flags.set(ReadFlag::Synonyms, constraints && constraints->needs_synonyms());
  flags.set(ReadFlag::NoExactMass, !constraints || !constraints->needs_exact_mass());
  flags.set(ReadFlag::NoPrecursor, !constraints && !needs.precursor);
  flags.set(ReadFlag::NoRetentionIndexes, !needs.retention_indexes);
  return flags;
}

}  // namespace

// Members are initialized in the order of their declaration, and this relies on it: `flags_` looks
// at the member `constraints_`, as the parameter has been moved from, and `spectrum_` looks at
// `flags_`. Tags get room only when synonyms are read.
CandidateReader::CandidateReader(LibrarySet& libraries, std::optional<Constraints> constraints,
                                 const CandidateNeeds& needs)
    : libraries_(libraries),
      constraints_(std::move(constraints)),
      flags_(read_flags(constraints_, needs)),
      reader_(libraries),
      spectrum_({.tags = flags_.has(ReadFlag::Synonyms) ? libraries.settings().sizes.text : 0,
                 .peak_text = needs.peak_text_size,
                 .peak_lines = needs.peak_lines}) {}

Status CandidateReader::read(Locator locator) {
  // All candidates share this record, so it is reset before each read.
  reset_for_reading(*spectrum_);
  from_mzbin_ = false;
  return reader_.read(locator, *spectrum_, {flags_, NameForm::Stored});
}

Status CandidateReader::read_mzbin(Locator& locator) {
  reset_for_reading(*spectrum_);
  // Set this before has_data_record() is asked, because its answer depends on it.
  from_mzbin_ = true;
  return has_data_record() ? reader_.read_mzbin_with_data_record(locator, *spectrum_, flags_)
                           : reader_.read_mzbin(locator, *spectrum_, flags_);
}

bool CandidateReader::meets_constraints(int allowed_misses) {
  if (!constraints_) return true;
  // The check below looks at this text, so it has to be there first. It is read only for field
  // constraints.
  if (spectrum_->from_main != 0 && constraints_->needs_comment())
    read_contributor_text(libraries_, *spectrum_);
  // A library that is not found counts as one without precursor text, so its instrument and
  // peptide constraints are passed over.
  const Library* library = libraries_.find(spectrum_->locator.library);
  const std::optional<int> misses = constraints_->check_search_constraints(
      *spectrum_, library != nullptr && library_has_precursor_text(*library));
  // The block's own limit has already been applied, so a larger `allowed_misses` loosens nothing.
  // With a limit of 2, a spectrum that misses 3 peaks fails even if the block allows 4.
  return misses && *misses <= allowed_misses;
}

}  // namespace radida::engine

// The conditions that a host sets on library spectra.
#include "engine/constraints/constraints.h"

#include "base/text.h"
#include "engine/constraints/element_constraints.h"
#include "engine/constraints/peak_constraints.h"
#include "storage/annotation/precursor_type.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

// Both ends belong to the range, and one whose `low` exceeds its `high` holds nothing.
bool within(std::uint32_t value, std::uint32_t low, std::uint32_t high) {
  return low <= value && value <= high;
}

// compile() asks this before it copies the block, so the element, atom and peak tests never see a
// count above the limit.
bool lists_fit(const ConstraintBlock& block) {
  return block.element_count <= RADIDA_MAX_CONSTRAINTS &&
         block.atom_rule_count <= RADIDA_MAX_CONSTRAINTS &&
         block.peak_count <= RADIDA_MAX_CONSTRAINTS;
}

bool meets_precursor_window(const ConstraintBlock& block, std::uint32_t precursor_mz) {
  const std::uint32_t low = block.min_precursor_mz;
  const std::uint32_t high = block.max_precursor_mz;
  // A window is in force only if 1 <= low <= high. Bounds left at 0, or given in reverse, let
  // every spectrum through, even one without a precursor.
  if (!within(low, kPackedOne, high)) return true;
  // The bounds are packed, and a precursor may be stored in hundredths.
  return is_at_least_one(precursor_mz) &&
         within(dbl_to_packed_f32(stored_value_to_dbl(precursor_mz)), low, high);
}

// A charge of 0 meets either polarity, and any letter but P and N asks for nothing.
bool meets_polarity(char polarity, int charge) {
  return !(polarity == 'P' && charge < 0) && !(polarity == 'N' && charge > 0);
}

}  // namespace

Result<Constraints> Constraints::compile(const ConstraintBlock& block, Waivers waivers) {
  if (!lists_fit(block)) return Status::BadArgument;
  Constraints constraints(block, waivers);

  // Compiled even when the name is blank or taken literally, so that check_search_constraints()
  // can match it without looking at the waiver.
  std::optional<NameExpression> name = waivers.has(Waive::NameOperators)
                                           ? NameExpression::literal(block.name)
                                           : NameExpression::compile_name_expression(block.name);
  if (!name) return Status::BadConstraint;
  constraints.name_ = std::move(*name);

  if (!waivers.has(Waive::Peptide)) {
    auto pattern = PeptidePattern::compile_peptide_pattern(field_text(block.peptide_pattern));
    // Only this error is reported. After any other, value_or() leaves an empty pattern, while the
    // charge, proton and length ranges stay in force.
    if (pattern.error() == PatternError::TooLarge) return Status::BadConstraint;
    constraints.peptide_ = {
        .charge = {block.min_charge, block.max_charge},
        .mobile_protons = {block.min_mobile_protons, block.max_mobile_protons},
        .length = {block.min_peptide_length, block.max_peptide_length},
        .pattern = pattern.value_or({}),
    };
  }
  if (!waivers.has(Waive::Fields)) {
    constraints.fields_ = FieldConstraints(field_text(block.field_text));
  }
  // Isotope peaks take over the exact mass range: needs_exact_mass() is then false, and the range
  // is tested on the formula's peaks instead of the stored mass.
  if (constraints.has_mass_range() && block.isotope_peaks > 0) {
    constraints.isotopes_ =
        IsotopeRange(block.isotope_peaks, block.min_exact_mass, block.max_exact_mass);
  }
  return constraints;
}

// An error and an absent block are different results: a null block gives success with an empty
// optional, which callers must not take for a failure.
Result<std::optional<Constraints>> setup_search_constraints(const ConstraintBlock* block,
                                                            Waivers waivers) {
  if (block == nullptr) return std::nullopt;
  Result<Constraints> constraints = Constraints::compile(*block, waivers);
  if (!constraints) return constraints.error();
  return *std::move(constraints);
}

// A name taken literally is matched without synonyms, so it does not ask for them. Sequences and
// tagged fields are stored along with the synonyms and need the same read.
bool Constraints::needs_synonyms() const {
  const bool by_name = !name_.empty() && !waivers_.has(Waive::NameOperators);
  return by_name || peptide_.needs_sequence() || fields_.concern_tags();
}

bool Constraints::needs_exact_mass() const { return has_mass_range() && block_.isotope_peaks == 0; }

std::optional<int> Constraints::check_search_constraints(const SpectrumRecord& spectrum,
                                                         bool library_has_precursor_text) {
  // A mask of 0 asks for nothing; otherwise one common bit is enough. A mask of 6 takes a spectrum
  // with 4 but not one with 1.
  if (block_.subset_mask != 0 && (block_.subset_mask & spectrum.subset_mask) == 0) return {};
  if (!meets_precursor(spectrum) || !meets_composition(spectrum)) return {};
  if (library_has_precursor_text && !meets_annotation(spectrum)) return {};
  if (!name_.match_name_constraint(spectrum) || !fields_.met_by(spectrum)) return {};

  // An empty result means too many misses and is passed on as it is, while 0 means that every peak
  // constraint was met. The isotope test can only turn a success into a failure.
  const std::optional<int> misses = count_peak_misses(block_, spectrum);
  if (misses && isotopes_ && !isotopes_->formula_peak_in_range(field_text(spectrum.formula)))
    return {};
  return misses;
}

// A waived test is skipped whatever the block holds. Precursor types have no waiver of their own
// and are left out only by a mask of 0.
bool Constraints::meets_precursor(const SpectrumRecord& spectrum) const {
  const std::uint32_t types = block_.precursor_type_mask;
  return (waivers_.has(Waive::PrecursorWindow) ||
          meets_precursor_window(block_, spectrum.precursor_mz)) &&
         (waivers_.has(Waive::Polarity) || meets_polarity(block_.polarity, spectrum.charge)) &&
         (types == 0 || precursor_types_compatible(spectrum.precursor_type, types));
}

bool Constraints::meets_annotation(const SpectrumRecord& spectrum) const {
  const std::uint32_t instruments = block_.instrument_mask;
  if (instruments == 0 && peptide_.empty()) return true;
  // A spectrum without a stored class holds a blank, which this makes class 0.
  const std::uint32_t instrument = 1U << (spectrum.instrument_class % 32);
  // A value that merely says there is a precursor is enough here, though it fails a precursor
  // window. The class selects one bit of the mask: class 3 gives 8, which a mask of 12 includes.
  // The modulus keeps the shift below 32.
  return spectrum.precursor_mz >= kUnstatedPrecursorHundredths &&
         (instruments == 0 || (instruments & instrument) != 0) &&
         peptide_.check_peptide_constraints(spectrum);
}

bool Constraints::meets_composition(const SpectrumRecord& spectrum) const {
  // This range has no setting that turns it off: bounds of 0 and 0 admit only a weight of 0.
  // Leaving it out takes the waiver.
  if (!waivers_.has(Waive::Mass) && !within(spectrum.mw, block_.min_mw, block_.max_mw))
    return false;
  // CandidateReader skips the exact mass under this same condition, so both must change together,
  // or a mass that was never read would be compared.
  if (needs_exact_mass() &&
      !within(spectrum.exact_mass, block_.min_exact_mass, block_.max_exact_mass)) {
    return false;
  }
  return waivers_.has(Waive::Elements) ||
         meets_element_constraints(block_, field_text(spectrum.formula));
}

// The bounds are packed values, which sort like the numbers they stand for, and UINT32_MAX marks
// an open end.
bool Constraints::has_mass_range() const {
  constexpr std::uint32_t kOpen = UINT32_MAX;
  const std::uint32_t low = block_.min_exact_mass;
  const std::uint32_t high = block_.max_exact_mass;
  if (waivers_.has(Waive::Mass) || low > high || low == kOpen) return false;
  // One usable bound is enough: from 100 to open means at least 100, and from 0 to 500 means at
  // most 500. From 0 to open is no range, nor is one that lies wholly below 1.
  return low >= kPackedOne || (high >= kPackedOne && high != kOpen);
}

}  // namespace radida::engine

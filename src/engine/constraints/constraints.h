// The conditions that a host sets on the library spectra which a search may list.
#pragma once

#include <radida/search.h>

#include <cstdint>
#include <optional>

#include "base/flags.h"
#include "base/result.h"
#include "engine/constraints/field_constraints.h"
#include "engine/constraints/isotope_range.h"
#include "engine/constraints/name_expression.h"
#include "engine/constraints/peptide_constraints.h"
#include "storage/spectrum/record.h"

namespace radida::engine {

using ConstraintBlock = radida_constraints;

/// Constraints that a search leaves out, mostly because it makes that test itself.
enum class Waive : std::uint8_t {
  PrecursorWindow = 0x01,
  Polarity = 0x02,
  Mass = 0x04,  ///< nominal weight, exact mass and isotope peaks
  Peptide = 0x08,
  Fields = 0x10,
  /// The name constraint is one plain text, whatever operators it holds, and synonyms are not read.
  NameOperators = 0x20,
  Elements = 0x40,
};
using Waivers = Flags<Waive>;

/// A host's constraint block, compiled for one search. The block itself is never changed.
class Constraints {
 public:
  /// BadArgument for a list of more than RADIDA_MAX_CONSTRAINTS entries, and BadConstraint for a
  /// name expression or peptide pattern that is too large. A field text or pattern with a syntax
  /// error is not in force: hosts check those beforehand.
  static Result<Constraints> compile(const ConstraintBlock& block, Waivers waivers = {});

  // What a spectrum must be read with before it is checked.
  bool needs_synonyms() const;
  bool needs_comment() const { return !fields_.empty(); }
  bool needs_exact_mass() const;

  /// The number of peak constraints that the spectrum misses. Nothing when that is more than the
  /// block allows, or any other constraint fails. Instrument and peptide constraints apply only to
  /// libraries that describe their precursors.
  std::optional<int> check_search_constraints(const SpectrumRecord& spectrum,
                                              bool library_has_precursor_text);

  /// How many peak constraints the block lets a spectrum miss.
  int allowed_misses() const { return block_.allowed_misses; }

 private:
  Constraints(const ConstraintBlock& block, Waivers waivers) : block_(block), waivers_(waivers) {}

  bool meets_precursor(const SpectrumRecord& spectrum) const;
  bool meets_annotation(const SpectrumRecord& spectrum) const;
  bool meets_composition(const SpectrumRecord& spectrum) const;
  bool has_mass_range() const;

  ConstraintBlock block_;
  Waivers waivers_;
  NameExpression name_;
  PeptideConstraints peptide_;
  FieldConstraints fields_;
  std::optional<IsotopeRange> isotopes_;
};

/// Constraints::compile() for a block that may be null, in which case there are none.
Result<std::optional<Constraints>> setup_search_constraints(const ConstraintBlock* block,
                                                            Waivers waivers);

}  // namespace radida::engine

// Peptide names: "PEPM(O)TIDEK/2", optionally followed by '_' and the peptide's modifications.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/annotation/charge.h"

namespace radida {

/// A name taken apart. The views point into it.
struct PeptideName {
  std::string_view sequence;         ///< amino-acid letters and "(O)" marks
  std::string_view sequence_charge;  ///< the name up to the end of the charge
  std::string_view rest;             ///< empty, or '_' and what follows
  IonCharge charge = 0;              ///< never 0

  bool has_mods_part() const { return !rest.empty(); }
  std::string_view mods_part() const { return has_mods_part() ? rest.substr(1) : rest; }
};

/// The strict reading: at least one amino acid, and a digit after the '_' if there is one.
std::optional<PeptideName> parse_peptide_name(std::string_view name);

/// The lenient reading: the sequence may be empty, the charge may have a '+', and anything may
/// follow the '_'.
std::optional<PeptideName> parse_peptide_name_charge(std::string_view name);

/// Whether a name's modification part begins with all of `mods`, a comment's "Mods=" value, and
/// ends there or goes on after a '_' or a blank.
bool mods_part_agrees(std::string_view mods_part, std::string_view mods);

/// The letters of a sequence without its "(O)" marks.
std::string without_oxidation_marks(std::string_view sequence);

/// "SEQUENCE/charge" from the peptide-sequence tag in the names text of a user-library record.
/// Nothing when there is no such tag, it is not a plain sequence, or the charge is 0.
std::optional<std::string> peptide_from_tags(std::string_view names, IonCharge charge);

}  // namespace radida

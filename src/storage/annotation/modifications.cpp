// The vocabulary of peptide modifications.
#include "storage/annotation/modifications.h"

#include <algorithm>
#include <span>

#include "base/text.h"

namespace radida {
namespace {

/// In each table the first row of a code holds its preferred name.
struct Modification {
  // Several rows may share a code, so the order of rows matters when a code is turned into a name.
  std::string_view code;
  std::string_view name;
};

/// The names that libraries commonly use. They take precedence over Unimod's.
constexpr Modification kAliases[] = {
    {"u1", "Acetyl"},
    {"u1", "Acetylation"},
    {"u4", "Carbamidomethyl"},
    {"u4", "CAM"},
    {"u5", "Carbamyl"},
    {"u6", "Carboxymethyl"},
    {"u7", "Deamidated"},
    {"u7", "Deamidation"},
    {"u12", "ICAT-D:2H(8)"},
    {"u12", "AB_old_ICATd8"},
    {"u12", "ICAT_uc_hi"},
    {"u13", "ICAT-D"},
    {"u13", "AB_old_ICATd0"},
    {"u13", "ICAT_uc_lo"},
    {"u17", "NIPCAM"},
    {"u21", "Phospho"},
    {"u23", "Dehydrated"},
    {"u23", "Phospho+PL"},
    {"u23", "Dehydro"},
    {"u24", "Propionamide"},
    {"u26", "Pyro-carbamidomethyl"},
    {"u26", "Pyro-cmC"},
    {"u27", "Glu->pyro-Glu"},
    {"u27", "Pyro_glu"},
    {"u28", "Gln->pyro-Glu"},
    {"u28", "Pyro-glu"},
    {"u30", "Cation:Na"},
    {"u30", "Sodiated"},
    {"u31", "Pyridylethyl"},
    {"u31", "S-pyridylethyl"},
    {"u34", "Methyl"},
    {"u34", "Methylation"},
    {"u35", "Oxidation"},
    {"u35a", "Hydroxylation"},
    {"u36", "Dimethyl"},
    {"u36", "di-Methylation"},
    {"u41", "Hex"},
    {"u46", "PyridoxalPhosphate"},
    {"u46", "Pyridoxal-phos"},
    {"u105", "ICAT-C"},
    {"u105", "ICAT_light"},
    {"u105", "ICAT_cl_lo"},
    {"u106", "ICAT-C:13C(9)"},
    {"u106", "ICAT_heavy"},
    {"u106", "ICAT_cl_hi"},
    {"u122", "Formyl"},
    {"u350", "Trp->Hydroxykynurenin"},
    {"u350", "hydroxykynurenin"},
    {"u351", "Trp->Kynurenin"},
    {"u351", "kynurenin"},
    {"u371", "HMVK"},
    {"u371", "HMVK86"},
    {"u390", "Heme"},
    {"u425", "Dioxidation"},
    {"u425", "dihydroxy"},
    {"u425", "formylkynurenin"},
    {"n1", "Nterm_70"},
    {"n2", "Nterm_70_any"},
    {"n3", "Sodiated_any"},
    {"n4", "Sulphone"},
    {"n5", "Potassium_any"},
};

// Consulted after kAliases, so a name or code found there never reaches these rows. The included
// file supplies the initialisers, code first and name second.
constexpr Modification kUnimod[] = {
#include "storage/annotation/unimod_names.inc"
};

/// An unidentified modification is one of these followed by its number.
constexpr Modification kUnidentified = {"v#", "Unknown_#"};

using Column = std::string_view Modification::*;

// Serves both directions: `from` selects the column to match and `to` the column to return. The
// result has the table's spelling whatever the case of the input, so "oxidation" gives "u35".
std::optional<std::string> translate(std::string_view text, Column from, Column to) {
  // Numbered names are not in a table but are built by swapping the prefix: "Unknown_#12" becomes
  // "v#12", and the reverse.
  if (starts_with_ignoring_case(text, kUnidentified.*from)) {
    const std::string_view number = text.substr((kUnidentified.*from).size());
    // Without a number, or with anything but digits in it, the text is still looked up in the
    // tables.
    if (!number.empty() && std::ranges::all_of(number, is_digit)) {
      return std::string(kUnidentified.*to).append(number);
    }
  }
  using Table = std::span<const Modification>;
  for (const Table table : {Table(kAliases), Table(kUnimod)}) {
    for (const Modification& row : table) {
      // The whole text must match, so "u35" does not find "u35a". A round trip may change the
      // name: "CAM" gives "u4", which gives "Carbamidomethyl", the first row of that code.
      if (equals_ignoring_case(row.*from, text)) return std::string(row.*to);
    }
  }
  // Lets callers tell an unknown name or code from a translated one and keep their own text.
  return std::nullopt;
}

}  // namespace

std::optional<std::string> mod_name_to_code(std::string_view name) {
  return translate(name, &Modification::name, &Modification::code);
}

std::optional<std::string> mod_code_to_name(std::string_view code) {
  return translate(code, &Modification::code, &Modification::name);
}

}  // namespace radida

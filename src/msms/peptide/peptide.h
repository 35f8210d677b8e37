// The peptide behind a library spectrum, and all that reading its labels needs.
#pragma once

#include <string>
#include <string_view>

#include "msms/peptide/ion.h"
#include "storage/spectrum/record.h"

namespace radida {
struct MzbinRecord;
}

namespace radida::msms {

struct Peptide {
  int length = 0;  ///< 0: the spectrum is not a peptide's
  std::string residues;
  int charge = 0;  ///< absolute
  bool is_basic = false;
  /// The spectrum was measured with an iTRAQ label and converted to stand for the bare peptide.
  bool itraq_removed = false;
  /// Whether it can be told of each fragment if it holds a basic residue.
  bool states_stability = false;
};

bool has_basic_residue(std::string_view residues);

/// From a name such as "PEPM(O)TIDEK/2" and the "Conv=" of the comment.
Peptide peptide_of(const SpectrumRecord& record);

/// `charge` is the precursor's.
Peptide peptide_of(const MzbinRecord& record, int charge);

struct LabelContext {
  const Peptide& peptide;
  double precursor_mz = 0.0;
  Scheme scheme = Scheme::Peptide;
  bool by_stability = false;  ///< the search weighs fragments by their basic residues
  bool marks_y1_isotopes = false;
};

}  // namespace radida::msms

// Bringing a drawing to its normal form, and finding its formula on the way.
#pragma once

#include <cstdint>
#include <span>

#include "base/flags.h"
#include "base/status.h"
#include "storage/spectrum/record.h"

namespace radida::chem {

/// The values are the option bits of hosts.
enum class Perception : std::uint32_t {
  KeepKekuleForm = 0x1,
  NormalizeNOxides = 0x2,
  StripMarks = 0x4,  ///< take charges and radicals off the labels afterwards, even after a failure
  OnlyStripMarks = 0x8,
  OnlyFormula = 0x10,
};

/// Rewrites the bond codes and ring centres, and writes the formula of the structure as it was
/// drawn. Gives BadArgument for a glycan, Failed for a record that is malformed or has no Kekule
/// form, and NotDone when its aromatic rings cannot be settled; the bonds then stay as they were.
/// With OnlyFormula, gives minus the number of the formula's pieces that did not fit.
Status perceive_structure(StructureRecord& structure, Flags<Perception> options,
                          std::span<char> formula);

}  // namespace radida::chem

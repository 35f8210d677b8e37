// Collision energies as precursor summaries write them: "NCE=27.50 %" becomes "27.5%".
#pragma once

#include <string>
#include <string_view>

#include "storage/annotation/instrument_class.h"

namespace radida {

/// For the value of a collision-energy tag. An msN spectrum may list one energy per stage, of which
/// the last is taken. Empty when there is no number.
std::string tagged_energy_text(std::string_view value, int ms_level, InstrumentClass instrument);

/// For a value in a comment: the last item of any list, with up to three characters of its unit.
std::string normalize_energy_text(std::string_view value);

}  // namespace radida

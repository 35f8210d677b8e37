// What operations require of the host's blocks. Checks change nothing.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "search_api/legacy/call.h"

namespace radida::api::legacy {

/// Inputs whose absence is BadArgument.
enum class Block : std::uint16_t {
  Text = 0x001,  ///< and not empty
  Query = 0x002,
  Peaks = 0x004,  ///< a query with at least one
  HitList = 0x008,
  HitRoom = 0x010,  ///< a hit list with room for locators
  Hits = 0x020,     ///< a hit list that holds scored hits
  Range = 0x040,
  Record = 0x080,
  Structure = 0x100,
  Results = 0x200,
  NameSearch = 0x400,
  OneLibrary = 0x800,  ///< exactly one is selected
};

bool blocks_given(const Call& call, Flags<Block> blocks);

/// What remains to be checked once the blocks that the operation's rule lists are known to be
/// there.
using Check = Status (*)(const Call& call);

Status check_opening(const Call& call);
Status check_version(const Call& call);
Status check_feature_number(const Call& call);

Status check_spectrum_reading(const Call& call);
Status check_synonym_reading(const Call& call);
Status check_comment(const Call& call);

Status check_name_list(const Call& call);
Status check_name_key(const Call& call);
Status check_name_suffix(const Call& call);

Status check_presearch(const Call& call);
Status check_comparison(const Call& call);
Status check_key_request(const Call& call);
Status check_threshold(const Call& call);
Status check_hit_locators(const Call& call);
Status check_hit_numbers(const Call& call);

Status check_addition(const Call& call);
Status check_deletion(const Call& call);
Status check_sole_user_library(const Call& call);
Status check_exact_mass_build(const Call& call);

Status check_structure_ref(const Call& call);
Status check_readable_file(const Call& call);
Status check_open_handle(const Call& call);
Status check_optional_handle(const Call& call);
Status check_structure_listing(const Call& call);
Status check_structure_transfer(const Call& call);
Status check_inchikey_room(const Call& call);

}  // namespace radida::api::legacy

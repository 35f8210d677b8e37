// Judging an optional index by its first key.
#pragma once

#include <cstdint>

#include "isam/index.h"
#include "storage/library/set/library.h"

namespace radida {

enum class FirstKey : std::uint8_t {
  Unreadable,
  Empty,
  Invalid,  ///< not what an index of this kind begins with
  Valid,
};

FirstKey check_index_first_key(isam::Index& index, FileKind kind);

/// The one of kAnyPeakPm0 that a peak_pm0 index has; none when it is empty or of no known form.
Features peak_pm0_form(isam::Index& index);

/// CompoundHashes and UnhashedCompounds, as far as a compound-hash index has them.
Features compound_hash_features(isam::Index& index);

}  // namespace radida

// Libraries as a host lists them: one folder under a root for each, which may be an alias.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/result.h"
#include "isam/instance.h"

namespace radida::maintenance {

/// `library` is a name under `root`, or a path. A library elsewhere gets an alias under the root.
/// A folder that holds a library is left alone. None of the folder's files may be open.
Status create_library_under_root(isam::Instance& isam, std::string_view root,
                                 std::string_view library);

/// Of a library of any kind, or of the one that the folder is an alias of.
Result<std::uint32_t> count_library_entries(isam::Instance& isam, std::string_view folder);

}  // namespace radida::maintenance

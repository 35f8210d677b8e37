// Finding out which optional files a library has.
#pragma once

#include "storage/library/set/library_set.h"

namespace radida {

/// All features of a library of the set, from its folder's name and its files.
Features probe_features(LibrarySet& libraries, const Library& library);

}  // namespace radida

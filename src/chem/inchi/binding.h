// How the InChI library is reached. Each system has its way, in a folder beside this file.
#pragma once

#include <inchi_api.h>

#include <optional>

namespace radida::chem {

struct InchiBinding {
  decltype(&GetStdINCHI) make_inchi;
  decltype(&FreeStdINCHI) free_inchi;
  decltype(&GetINCHIKeyFromINCHI) make_key;
  char option_mark;  ///< what an option starts with
};

/// Nothing when the library is not installed.
std::optional<InchiBinding> inchi_binding();

}  // namespace radida::chem

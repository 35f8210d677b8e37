// The InChI library is linked like any other.
#include "chem/inchi/binding.h"

namespace radida::chem {

std::optional<InchiBinding> inchi_binding() {
  return InchiBinding{GetStdINCHI, FreeStdINCHI, GetINCHIKeyFromINCHI, '-'};
}

}  // namespace radida::chem

// The one list of the keys that lead to a spectrum's data record. An add and a delete both use it.
#pragma once

#include <string_view>
#include <vector>

#include "maintenance/edit/edit_record.h"
#include "maintenance/files/transaction.h"
#include "storage/formula/normalize.h"

namespace radida::maintenance {

/// An add files a formula in this order. Libraries from elsewhere may have the other.
inline constexpr HeavyHydrogen kFormulaKeyOrder = HeavyHydrogen::Alphabetical;

/// For all indexes that a user library may have, whether or not this one has them.
std::vector<IndexEntry> spectrum_keys(const EditRecord& record, LibraryKind library,
                                      HeavyHydrogen formula_order = kFormulaKeyOrder);

IndexEntry formula_key(const EditRecord& record, HeavyHydrogen order);
IndexEntry weight_key(const EditRecord& record);

}  // namespace radida::maintenance

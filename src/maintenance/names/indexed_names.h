// The forms in which the segments of a names text are indexed.
#pragma once

#include <string>
#include <vector>

#include "maintenance/edit/edit_record.h"

namespace radida::maintenance {

/// The three differ only for a peptide's sequence field, which the examples show.
struct IndexedName {
  std::string bare;    ///< "PEPTIDE"
  std::string hashed;  ///< "PEPTIDE/2"
  std::string sorted;  ///< "PEPTIDE/2_1/3,T,Phospho"
};

/// One for each segment, the tagged fields included.
std::vector<IndexedName> indexed_names(const EditRecord& record);

}  // namespace radida::maintenance

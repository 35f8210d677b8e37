// The SD files that hosts hold open in their slots.
#pragma once

#include <list>
#include <string>
#include <string_view>

#include "chem/stores/sd_file.h"

namespace radida::chem {

struct SlotFile {
  SdFile file;
  std::string display_name;  ///< the file's name in upper case
  std::string index_path{};  ///< of its offset index, once one was needed
};

/// Owns the files. A slot holds only an address, which is never followed unless it is found here.
class SlotFiles {
 public:
  /// Null when the file cannot be opened. Valid until it is closed.
  SlotFile* open(std::string_view path);

  /// Null unless `address` is that of an open file.
  SlotFile* find(const void* address);

  /// False when its index could not be removed.
  bool close(const SlotFile& slot);

 private:
  std::list<SlotFile> files_;
};

}  // namespace radida::chem

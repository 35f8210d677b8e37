// A folder of real spectra, structures and instrument files, which is kept outside the repository.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace radida::test {

class Corpus {
 public:
  explicit Corpus(std::string folder) : folder_(std::move(folder)) {}

  /// The path of a file. One that is stored with ".gz" behind `name` is unpacked first, into a
  /// folder that lasts as long as this object.
  std::string file(std::string_view name) const;

 private:
  std::string folder_;
  TempFolder unpacked_;
};

}  // namespace radida::test

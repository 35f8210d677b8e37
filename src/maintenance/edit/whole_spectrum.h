// Reading a stored spectrum with all that belongs to it, whatever buffers the host has.
#pragma once

#include <string>

#include "base/status.h"
#include "storage/library/set/library_set.h"
#include "storage/spectrum/record.h"

namespace radida::maintenance {

/// Makes `buffer` the status texts of a stored spectrum and fills it with all of them.
void attach_evaluation_texts(LibrarySet& libraries, SpectrumRecord& spectrum, std::string& buffer);

class WholeSpectrum {
 public:
  explicit WholeSpectrum(const EngineSizes& sizes);
  WholeSpectrum(const WholeSpectrum&) = delete;
  WholeSpectrum& operator=(const WholeSpectrum&) = delete;

  /// Once only.
  Status read(LibrarySet& libraries, Locator locator);

  const SpectrumRecord& record() const { return *spectrum_; }

 private:
  OwnedSpectrum spectrum_;
  std::string status_texts_;
};

}  // namespace radida::maintenance

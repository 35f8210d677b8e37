// Lends a spectrum another name for as long as it is scored.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"
#include "storage/spectrum/record.h"

namespace radida::engine {

class ScopedName {
 public:
  /// Whatever name the spectrum is given from now on, it gets its present one back.
  explicit ScopedName(SpectrumRecord& spectrum)
      : spectrum_(spectrum), own_name_(field_text(spectrum.name)) {}
  ScopedName(SpectrumRecord& spectrum, std::string_view name) : ScopedName(spectrum) {
    copy_bounded(spectrum.name, name);
  }
  ScopedName(const ScopedName&) = delete;
  ScopedName& operator=(const ScopedName&) = delete;
  ~ScopedName() {
    if (field_text(spectrum_.name) != own_name_) copy_bounded(spectrum_.name, own_name_);
  }

 private:
  SpectrumRecord& spectrum_;
  std::string own_name_;
};

}  // namespace radida::engine

// What both writers do with a finished entry.
#pragma once

#include <string_view>

#include "base/status.h"
#include "platform/text_file.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

/// Appends the text of `record`, whole or not at all, with this system's line ends.
inline Status append_entry(std::string_view path, const SpectrumRecord& record,
                           std::string_view text) {
  const bool written = has_valid_peak_count(record) &&
                       platform::append_to_file(path, platform::with_native_line_ends(text));
  return written ? Status::Ok : Status::NotDone;
}

/// A count that is not valid is taken as 0.
inline int nominal_peak_count(const SpectrumRecord& record) {
  return has_valid_peak_count(record) ? record.num_peaks : 0;
}

}  // namespace radida::formats

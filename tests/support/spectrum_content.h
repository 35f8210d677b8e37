// The peaks and texts of a spectrum record in forms that tests can compare and write down.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "storage/spectrum/record.h"

namespace radida::test {

using PeakList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using Strings = std::vector<std::string>;

PeakList peak_list_of(const SpectrumRecord& record);
Strings peak_lines_of(const SpectrumRecord& record);
Strings tag_strings_of(const SpectrumRecord& record);

void set_peak_list(SpectrumRecord& record, const PeakList& peaks);
/// The record's buffers must have the room.
void set_peak_lines(SpectrumRecord& record, const Strings& lines);

}  // namespace radida::test

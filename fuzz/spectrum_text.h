// A spectrum made from text without a reader, which would put much of it right.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/record.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tag_area.h"
#include "target.h"

namespace radida::fuzz {

/// Each line is an accurate peak and, as far as there is room, a nominal one.
inline void set_peaks(SpectrumRecord& record, std::string_view text) {
  char* const stored = record.peak_text;
  copy_bounded(buffer_of(stored, record.peak_text_size), text);
  for (std::string_view rest = text; !rest.empty();) {
    char* const start = stored + (rest.data() - text.data());
    std::string_view line = take_until(rest, '\n');
    start[line.size()] = '\0';
    record.peak_lines[record.peak_lines_count++] = start;
    if (record.num_peaks == kMaxPeaks) continue;
    record.mz[record.num_peaks] = round_half_up<std::uint32_t>(take_double(line).value_or(0.0));
    record.abundance[record.num_peaks++] = round_half_up<std::uint32_t>(leading_double(line));
  }
}

/// The lines: name, formula, comment, tags between '|', "precursor charge weight mass", and peaks.
inline OwnedSpectrum spectrum_of(std::string_view text) {
  const auto lines = static_cast<std::size_t>(std::ranges::count(text, '\n'));
  OwnedSpectrum spectrum({.tags = 512, .peak_text = text.size() + 1, .peak_lines = lines + 1});
  copy_bounded(spectrum->name, take_until(text, '\n'));
  copy_bounded(spectrum->formula, take_until(text, '\n'));
  copy_bounded(spectrum->comment, take_until(text, '\n'));
  for (const std::string_view tag : split_tokens(field_text(take_until(text, '\n')), "|")) {
    append_tag(*spectrum, tag);
  }

  Input numbers(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const auto packed = [](double value) { return value == 0.0 ? 0 : dbl_to_packed_f32(value); };
  spectrum->precursor_mz = packed(numbers.real());
  spectrum->charge = numbers.integer<std::int8_t>();
  spectrum->mw = numbers.integer<std::uint32_t>();
  spectrum->exact_mass = packed(numbers.real());
  set_peaks(*spectrum, numbers.body());
  return spectrum;
}

}  // namespace radida::fuzz

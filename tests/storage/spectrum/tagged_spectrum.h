// Spectrum records with a tag area, in which '|' stands for NUL.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida::test {

/// `strings` is such as "Aspirin|$:04445|". The area behind the closing NUL is full of rubbish.
inline OwnedSpectrum tagged_spectrum(std::string_view strings, std::size_t capacity = 128) {
  OwnedSpectrum spectrum({.tags = capacity});
  std::string area = std::string(strings) + '|';
  area.resize(capacity, '#');
  std::ranges::replace_copy(area, spectrum->tags, '|', '\0');
  spectrum->tags_count = static_cast<int>(std::ranges::count(strings, '|'));
  return spectrum;
}

/// The area as a host sees it that reads up to the empty string; a count that disagrees shows.
inline std::string tag_strings(const SpectrumRecord& record) {
  std::string strings(record.tags, record.tags_capacity);
  std::ranges::replace(strings, '\0', '|');
  const std::size_t end = ('|' + strings).find("||");
  if (end == std::string::npos) return strings + " (not closed)";
  strings.resize(end);
  if (std::ranges::count(strings, '|') != record.tags_count) strings += " (miscounted)";
  return strings;
}

}  // namespace radida::test

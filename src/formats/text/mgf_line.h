// The lines of MGF files, whose peak lines are those of DTA and PKL files too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace radida::formats {

/// Neither a peak nor a precursor lies at or below this m/z.
inline constexpr double kMgfMzFloor = 0.99;

enum class MgfLineKind : std::uint8_t {
  Unusable,
  KeyValue,
  Peak,           ///< m/z and intensity, and nothing else
  PeakWithText,   ///< followed by a charge or any other text
  AnnotatedPeak,  ///< followed by just a text in double quotes
};

struct MgfLine {
  MgfLineKind kind = MgfLineKind::Unusable;
  std::string key{};    ///< with '_' for its blanks
  std::string value{};  ///< never empty; in double quotes if it has blanks

  bool is_peak() const { return kind >= MgfLineKind::Peak; }
};

MgfLine parse_mgf_line(std::string_view line);

/// Whether the text begins with a double quote and ends with another.
constexpr bool is_quoted(std::string_view text) {
  return text.size() >= 2 && text.starts_with('"') && text.ends_with('"');
}

}  // namespace radida::formats

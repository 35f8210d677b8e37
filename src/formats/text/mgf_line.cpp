// The lines of MGF files.
#include "formats/text/mgf_line.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::formats {
namespace {

// Sorts a line into a key with its value or a peak, by whether an "=" comes before any double
// quote; of a peak only the kind is returned, not its numbers.
MgfLine parse_key_value(std::string_view key, std::string_view value) {
  if (key.empty() || key.starts_with('<') || value.empty()) return {};
  MgfLine line{MgfLineKind::KeyValue, std::string(key), std::string(value)};
  std::ranges::replace_if(line.key, is_blank, '_');
  if (std::ranges::any_of(value, is_blank) && !is_quoted(value)) {
    // Inner quotes would end the text early: a "b" c becomes "a 'b' c".
    std::ranges::replace(line.value, '"', '\'');
    line.value = '"' + line.value + '"';
  }
  return line;
}

MgfLineKind classify_peak(std::string_view line) {
  if (take_double(line).value_or(0.0) <= kMgfMzFloor || line.size() < 2)
    return MgfLineKind::Unusable;
  // A missing intensity counts as -1 and fails, while 0 passes.
  if (take_double(line).value_or(-1.0) < 0.0) return MgfLineKind::Unusable;
  const std::string_view rest = trim(line);
  if (rest.empty()) return MgfLineKind::Peak;
  // The second quote must be the last character, so "y3" 2+ is a PeakWithText.
  const bool is_annotation = rest.starts_with('"') && rest.find('"', 1) == rest.size() - 1;
  return is_annotation ? MgfLineKind::AnnotatedPeak : MgfLineKind::PeakWithText;
}

}  // namespace

MgfLine parse_mgf_line(std::string_view line) {
  const std::size_t equals = line.find('=');
  // An "=" inside an annotation, as in 100.1 20 "y=3", leaves the line a peak.
  if (equals == kNotFound || line.find('"') < equals) return {classify_peak(line)};
  return parse_key_value(trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
}

}  // namespace radida::formats

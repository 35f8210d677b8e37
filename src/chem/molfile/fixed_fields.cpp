// The lines of a molfile's blocks, and their fields of fixed width.
#include "chem/molfile/fixed_fields.h"

#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "base/text.h"
#include "chem/molfile/parsed_molfile.h"

namespace radida::chem {

// Takes block lines from a line source and cuts them into fields of fixed width. The line reader
// asks for slightly more than the allowed length, so an overlong line shows up as an error instead
// of being cut unnoticed. Each field is taken through text(), which moves rest_ forward, so calls
// must follow the order of the columns.
ReadResult<std::string_view> read_block_line(LineSource& lines, ReadError if_missing,
                                             ReadError if_too_long) {
  const std::optional<std::string_view> line = lines.next(kKeptLineLength);
  if (!line) return if_missing;
  if (line->size() > kMaxLineLength) return if_too_long;
  return *line;
}

std::string_view FixedFields::text(std::size_t width) {
  const std::string_view field = rest_.substr(0, width);
  rest_.remove_prefix(field.size());
  return trim(field);
}

std::int32_t FixedFields::any_integer(std::size_t width) {
  std::string_view field = text(width);
  const std::int32_t value = take_int(field).value_or(0);
  ok_ = ok_ && field.empty();
  return value;
}

float FixedFields::real(std::size_t width) {
  using Limits = std::numeric_limits<float>;
  std::string_view field = text(width);
  const double value = take_double(field).value_or(0.0);
  ok_ = ok_ && field.empty() && std::abs(value) < Limits::max();
  // Once any field has failed this gives 0, as it does for magnitudes too small for a normal
  // float.
  return ok_ && std::abs(value) > Limits::min() ? static_cast<float>(value) : 0.0F;
}

}  // namespace radida::chem

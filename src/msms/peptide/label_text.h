// The pieces that all kinds of peak label are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "msms/peptide/ion.h"

namespace radida::msms {

struct ParsedLabel {
  Annotation annotation;
  /// Of a glycan ion: the part of the label that its isotope peaks share with it.
  std::string_view series_name;
};

/// "+i", "+2i" or "-i".
struct IsotopeSuffix {
  std::uint8_t isotope;  ///< as in Annotation
  std::size_t start;     ///< of its sign
};

/// The suffix with which `text` ends.
std::optional<IsotopeSuffix> parse_isotope_suffix(std::string_view text);

/// The size of the number after the '^' with which `text` begins; 0 without one.
std::int8_t charge_after_caret(std::string_view text);

/// A '?' at the end only says that the assignment is doubtful.
constexpr std::string_view without_doubt_mark(std::string_view text) {
  return text.ends_with('?') ? text.substr(0, text.size() - 1) : text;
}

}  // namespace radida::msms

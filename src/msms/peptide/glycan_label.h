// Labels of glycan ions: "Y1^2+i", "{HexNAc}", "C8H14NO5" and "?{H2}".
#pragma once

#include <optional>
#include <string_view>

#include "msms/peptide/label_text.h"

namespace radida::msms {

/// Whether the label is that of a glycan Y ion or of an oxonium ion.
bool is_glycan_label(std::string_view label);

/// `label` is a single explanation. Nothing when it is not that of a glycan ion.
std::optional<ParsedLabel> parse_glycan_label(std::string_view label, bool marks_y1_isotopes);

}  // namespace radida::msms

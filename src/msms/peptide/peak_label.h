// Peak labels: the third column of a peptide spectrum's peak lines. A label lists explanations
// between slashes or commas, "y5-H2O^2/0.01,b3/0.2", of which only the first counts.
#pragma once

#include <string_view>

#include "msms/peptide/label_text.h"
#include "msms/peptide/peptide.h"

namespace radida::msms {

/// Whether the text begins like a label rather than like a remark.
bool is_peak_label(std::string_view text);

/// `mz` is the peak's. A label that no rule covers gives Ion::None. The result points into `label`.
ParsedLabel parse_peak_annotation(std::string_view label, double mz, const LabelContext& context);

}  // namespace radida::msms

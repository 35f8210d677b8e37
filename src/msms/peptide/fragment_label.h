// Labels of backbone fragments, precursor ions and unassigned peaks: "y5-H2O^2", "b'3+{G}", "p+i".
#pragma once

#include <string_view>

#include "msms/peptide/peptide.h"

namespace radida::msms {

/// `label` is a single explanation, and begins with one of "?abpy". `mz` is the peak's.
Annotation parse_fragment_label(std::string_view label, double mz, const LabelContext& context);

}  // namespace radida::msms

// The host's standard output, to which a few failures are reported.
#pragma once

#include <string>

namespace radida {

/// Adds the line feed. A host without standard output is no error.
void print_line(const std::string& text);

}  // namespace radida

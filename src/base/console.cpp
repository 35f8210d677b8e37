// The host's standard output.
#include "base/console.h"

#include <cstdio>

namespace radida {

void print_line(const std::string& text) { std::puts(text.c_str()); }

}  // namespace radida

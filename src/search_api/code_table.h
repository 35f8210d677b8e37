// How the dispatcher treats each search code.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "search_api/request.h"

namespace radida::api {

/// Which libraries a code works on.
enum class Selection : std::uint8_t {
  Keep,         ///< those of the previous call
  FromRequest,  ///< those of library_indexes, unless library_count is 0
  FromLocator,  ///< the one that locator names
};

/// When the handler's answer is stored in the request's result.
enum class Store : std::uint8_t {
  Always,
  UnlessOk,  ///< success leaves the result as the host set it
};

/// Pointers of the request without which a code answers BadArgument.
enum class Need : std::uint8_t {
  Query = 0x01,
  Spectrum = 0x02,
  Structure = 0x04,
  OutText = 0x08,
  SpectrumFile = 0x10,
  OutputFile = 0x20,
  ResultBlock = 0x40,
  LibraryValues = 0x80,
};

struct CodeRule {
  std::uint32_t code = 0;
  Selection selection = Selection::FromRequest;
  Handler handler = nullptr;
  Flags<Need> needs{};
  Store store = Store::Always;
};

/// A code that is not assigned has a rule too, whose handler answers UnknownCode.
const CodeRule& rule_for(std::uint32_t code);

}  // namespace radida::api

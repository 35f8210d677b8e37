// The result of a search code that lists locators, as spectrum IDs.
#pragma once

#include <ostream>
#include <vector>

#include "support/host.h"

namespace radida::test {

/// 0 for a locator that cannot be read.
std::vector<std::uint32_t> ids_of(const Host& host, std::span<const Locator> locators);

struct Listed {
  std::int32_t result = 0;
  std::vector<std::uint32_t> ids{};

  bool operator==(const Listed&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Listed& listed);
};

/// Runs the code with an empty locator list of that capacity.
Listed list_ids(const Host& host, radida_request& request, std::uint32_t code,
                std::uint32_t capacity = 100);

/// The same over all libraries.
Listed list_ids(const Host& host, std::string_view text, std::uint32_t code,
                std::uint32_t capacity = 100);

}  // namespace radida::test

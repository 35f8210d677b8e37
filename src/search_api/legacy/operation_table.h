// How the legacy entry treats each operation.
#pragma once

#include <cstdint>

#include "search_api/legacy/checks.h"
#include "search_api/legacy/operations.h"

namespace radida::api::legacy {

/// What an operation reads of the host's selection.
enum class Libraries : std::uint8_t { None, FirstIfAny, First, AllIfAny, All };

/// Tested in the order level, blocks, check.
struct Needs {
  Flags<Block> blocks{};
  Check check = nullptr;
  Level level = Level::Base;
};

struct OperationRule {
  std::uint32_t operation;
  std::uint32_t code;  ///< the search code that it stands for
  Libraries libraries;
  Operation run;
  Needs needs{};
};

/// Null for a number that is not assigned.
const OperationRule* find_operation(std::uint32_t operation);

}  // namespace radida::api::legacy

// Why a structure could not be read from SD text. Hosts see these numbers as result codes.
#pragma once

#include <radida/results.h>

#include <cstdint>

#include "base/result.h"

namespace radida::chem {

/// Within a molfile, the tens name the block.
enum class [[nodiscard]] ReadError : std::int32_t {
  None = 0,
  BadReference = RADIDA_E_FAILED,

  NoNameLine = 11,
  NoProgramLine = 13,
  LongProgramLine = 14,
  NoCommentLine = 17,
  NoCountsLine = 21,
  LongCountsLine = 22,
  BadCountsLine = 23,
  NoAtomLine = 32,
  LongAtomLine = 33,
  BadAtomLine = 34,
  NoBondLine = 42,
  LongBondLine = 43,
  BadBondLine = 44,
  NoStextLine = 51,
  LongStextLine = 52,
  NoPropertyLine = 62,
  LongPropertyLine = 63,
  GlycanWithProperties = 65,

  TooManyPoints = RADIDA_STRUCTURE_TOO_LARGE,
  SeekFailed = 79,
  NoStore = RADIDA_NO_STRUCTURE_STORE,
  NoEntryToName = RADIDA_NO_STRUCTURE_TO_NAME,
  LongDataLine = 93,
  NoEntry = RADIDA_NO_SUCH_STRUCTURE,

  KcfNumberTwice = 200,
  KcfNoEntryLine = 201,
  KcfBadEntryLine = 202,
  KcfNoNodeCount = 203,
  KcfBadNodeCount = 204,
  KcfNoNode = 206,
  KcfBadNode = 207,
  KcfNodeBeyondCount = 208,
  KcfNoEdgeCount = 210,
  KcfBadEdgeCount = 211,
  KcfNoEdge = 213,
  KcfBadEdge = 214,
  KcfEdgeBeyondCount = 215,
  KcfNoEndLine = 217,
  KcfBadEndLine = 218,
  KcfBeyondLineLimit = 667,
};

template <typename T>
using ReadResult = Result<T, ReadError>;

constexpr Status to_status(ReadError error) { return static_cast<Status>(error); }

}  // namespace radida::chem

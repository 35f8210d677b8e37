// Reading SD text: V2000 molfiles, each with optional data items and a closing "$$$$".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chem/molfile/line_source.h"
#include "chem/molfile/parsed_molfile.h"
#include "chem/molfile/read_error.h"

namespace radida::chem {

inline constexpr std::string_view kEntryEnd = "$$$$";

/// Reads from the first line of an entry through its "M  END", or through the "///" of a bare KCF
/// glycan.
ReadResult<ParsedMolfile> read_sd_entry(LineSource& lines);

struct DataItems {
  // The first line of the NAME and of the COMMENT item.
  std::string name;
  std::string comment;
  /// A line turned up that belongs to no item: the next entry has begun without a "$$$$".
  bool interrupted = false;
};

/// Reads from after the molfile through "$$$$", or to the end of the text.
ReadResult<DataItems> read_sd_data_items(LineSource& lines);

}  // namespace radida::chem

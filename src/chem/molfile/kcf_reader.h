// Reading glycans in the KEGG Chemical Function (KCF) format.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "chem/molfile/line_source.h"
#include "chem/molfile/parsed_molfile.h"
#include "chem/molfile/read_error.h"

namespace radida::chem {

/// The rest of a longer line is not read.
inline constexpr std::size_t kMaxKcfLineLength = 255;

/// The name in a line such as "ENTRY  G00001  Glycan". Nothing for any other line.
std::optional<std::string_view> parse_kcf_entry_line(std::string_view line);

// The second and the third line of a glycan.
bool is_kcf_node_count_line(std::string_view line);
bool is_kcf_node_line(std::string_view line);

struct GlycanReading {
  ReadResult<Glycan> glycan;
  std::size_t lines_read = 0;  ///< after a failure too
};

/// Reads from the ENTRY line through "///", but no more than `line_limit` lines.
GlycanReading read_kcf_glycan(LineSource& lines, std::size_t line_limit);

}  // namespace radida::chem

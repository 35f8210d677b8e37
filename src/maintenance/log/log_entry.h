// The text of one entry of the edit log. See docs/formats/user-library.md.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida::maintenance {

/// An insert has no `before` and a delete no `after`; one of the two is always there.
struct LoggedChange {
  const SpectrumRecord* before = nullptr;
  const SpectrumRecord* after = nullptr;
  std::uint32_t id = 0;
};

/// Gives the molfile text of a spectrum's structure, if it can be had.
using MolfileSource = std::function<std::optional<std::string>(const SpectrumRecord&)>;

std::string format_log_entry(const LoggedChange& change, std::string_view time,
                             const MolfileSource& molfile_of);

}  // namespace radida::maintenance

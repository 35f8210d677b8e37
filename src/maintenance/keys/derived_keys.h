// The exact-mass and retention-index keys of one spectrum, for edits and for index builds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isam/index.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/ri/retention_index.h"

namespace radida::maintenance {

/// The normalised formula, if an edit makes exact-mass keys of it.
std::optional<std::string> check_exact_mass_formula(std::string_view formula);

/// Of a normalised formula: the monoisotopic key, then up to 16 isotopologues of at least 5 % by
/// falling abundance. Empty when the formula has no isotope pattern.
std::vector<ExactMassKey> exact_mass_keys(std::string_view formula);

struct RiEntry {
  RiKey key;
  std::uint32_t word = 0;  ///< the packed index, which is stored in place of a position
  int number = 0;          ///< among all the entries of the set, from 1
};

/// One for each index that has a value.
std::vector<RiEntry> ri_entries(std::uint32_t id, const PackedRiSet& indexes);

/// The slots of the block, those without a value too, and the estimate if it has a value.
int ri_entry_count(const PackedRiSet& indexes);

// For the builds. Each stops at the first key that it cannot add, and appends a line about it to
// `log`. NoSuchKey stands for a formula without an isotope pattern.

isam::Error add_exact_mass_keys(isam::Index& index, std::uint32_t id, std::uint32_t position,
                                std::string_view formula, std::string& log);
isam::Error add_ri_keys(isam::Index& index, std::uint32_t id, const PackedRiSet& indexes,
                        std::string& log);

/// The normalised formula of a stored spectrum, or nothing and a line in `log` that says why.
std::optional<std::string> indexable_formula(const SpectrumRecord& spectrum, std::uint32_t id,
                                             std::string& log);

}  // namespace radida::maintenance

// The exact-mass and retention-index keys of one spectrum.
#include "maintenance/keys/derived_keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/formula/isotope_pattern.h"
#include "storage/formula/normalize.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {
namespace {

// Turns a formula into exact-mass keys and packed retention indexes into index entries, and adds
// either kind to an index that the caller has open. exact_mass_keys() and add_exact_mass_keys()
// both rely on pattern_keys(), so the same formula gives both the same keys in the same order;
// ri_entries() does this for retention indexes. The adding functions stop at the first failure and
// append a line on it to the caller's log. They neither commit nor take back the keys added before
// it.
constexpr std::size_t kMaxRank = 16;
// Just under 5 percent, so that a peak of 0.05 still gets its key when arithmetic leaves it
// slightly low. Such a peak is stored as 5.
constexpr double kNegligibleAbundance = 0.04999;
// Stands for 1, with room for rounding errors.
constexpr double kFullAbundance = 0.999999999;

int number_of(isam::Error error) { return static_cast<int>(error); }

/// The keys of a formula, and what the log tells about them.
struct PatternKeys {
  std::int32_t pattern_count = -1;  ///< points of the isotope pattern; -1 when it has none
  std::vector<ExactMassKey> keys;
  // Runs parallel to `keys`: whoever adds a key must add its offset too.
  std::vector<std::int32_t> offsets;  ///< of each key, before they were narrowed to a byte
};

// Rank 0 is the exact mass of the formula; ranks 1 to 16 are the peaks from the most abundant
// down, so there are at most 17 keys.
PatternKeys pattern_keys(std::string_view formula) {
  std::optional<IsotopePattern> pattern = calc_isotope_pattern(formula);
  if (!pattern) return {};
  PatternKeys found{.pattern_count = saturate<std::int32_t>(pattern->peaks.size())};
  if (pattern->peaks.empty()) return found;
  const double mass = round_to_precision(pattern->masses.exact_mass, pattern->masses.uncertainty);
  found.keys = {{.mass = dbl_to_packed_f32(mass)}};
  found.offsets = {0};

  // Stable, so that peaks of equal abundance keep the pattern's order and get the same ranks each
  // time.
  std::ranges::stable_sort(pattern->peaks, std::greater{}, &IsotopePeak::abundance);
  const IsotopePeak top = pattern->peaks.front();
  // A very wide pattern may be cut off before its maximum.
  if (top.abundance < kFullAbundance) return found;
  for (const IsotopePeak& peak : pattern->peaks) {
    // The number of keys so far is also the rank of the next one, since rank 0 is already in the
    // list.
    if (found.keys.size() > kMaxRank || peak.abundance <= kNegligibleAbundance) break;
    // Negative for a peak that lies before the most abundant one. The key holds it only within
    // -128 to 127.
    const std::int32_t offset = peak.position - top.position;
    found.keys.push_back({.mass = dbl_to_packed_f32(peak.mass),
                          .rank = static_cast<std::uint8_t>(found.keys.size()),
                          .percent = round_half_up<std::uint8_t>(peak.abundance * 100),
                          .offset = saturate<std::int8_t>(offset)});
    found.offsets.push_back(offset);
  }
  return found;
}

}  // namespace

// Gives the normalized text, or nothing when the formula cannot be read, its nominal mass is below
// 1, or the text is not shorter than the record's field.
std::optional<std::string> check_exact_mass_formula(std::string_view formula) {
  std::optional<NormalizedFormula> normal = normalized_formula(formula);
  if (!normal || normal->nominal_mass < 1 ||
      normal->text.size() >= sizeof SpectrumRecord::formula) {
    return std::nullopt;
  }
  return std::move(normal->text);
}

std::vector<ExactMassKey> exact_mass_keys(std::string_view formula) {
  return pattern_keys(formula).keys;
}

// Numbers count empty slots too. With three slots, the second empty, and an estimated index, the
// entries are numbered 1, 3 and 4.
std::vector<RiEntry> ri_entries(std::uint32_t id, const PackedRiSet& indexes) {
  std::vector<RiEntry> entries;
  int number = 0;
  const auto add = [&](RiType type, PackedRi index) {
    ++number;
    if (index.value != 0) entries.push_back({{id, static_cast<char>(type)}, index.word(), number});
  };
  for (int slot = 0; slot < ri_slot_count(indexes.block); ++slot) {
    add(ri_slot_type(indexes.block, slot), ri_slot(indexes.block, slot));
  }
  add(RiType::Estimated, PackedRi::from_word(indexes.estimated));
  return entries;
}

// The total that goes with the numbers of ri_entries(), so empty slots count here as well. It may
// exceed the number of entries.
int ri_entry_count(const PackedRiSet& indexes) {
  const bool estimated = PackedRi::from_word(indexes.estimated).value != 0;
  return ri_slot_count(indexes.block) + (estimated ? 1 : 0);
}

isam::Error add_exact_mass_keys(isam::Index& index, std::uint32_t id, std::uint32_t position,
                                std::string_view formula, std::string& log) {
  const PatternKeys found = pattern_keys(formula);
  const std::vector<ExactMassKey>& keys = found.keys;
  // The count in the log tells the two causes apart: -1 for no pattern, 0 for a pattern without
  // points.
  if (keys.empty()) {
    log +=
        fmt::format("Spec id={} Isocalc err={}, formula='{}'\n", id, found.pattern_count, formula);
    return isam::Error::NoSuchKey;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const ExactMassKey& key = keys[i];
    const isam::Error error = index.add(key.encode(), position);
    if (error == isam::Error::None) continue;
    const double mass = packed_f32_to_dbl(key.mass);
    log += key.rank == 0
               ? fmt::format("Spec id={} ADDKEY(1) err={}, formula='{}', exact mass={:.5f}\n", id,
                             number_of(error), formula, mass)
               : fmt::format(
                     "Spec id={} ADDKEY(2) err={} formula='{}', mass={:.5f}, rank={}, ord={}\n", id,
                     number_of(error), formula, mass, key.rank, found.offsets[i]);
    return error;
  }
  // Only the exact mass was added. A pattern that reaches its maximum has at least two keys, as
  // its top peak always passes the abundance limit.
  if (keys.size() == 1) {
    log +=
        fmt::format("Spec id={}, formula='{}': isotopic envelope has no max, exact mass={:.5f}\n",
                    id, formula, packed_f32_to_dbl(keys.front().mass));
  }
  return isam::Error::None;
}

isam::Error add_ri_keys(isam::Index& index, std::uint32_t id, const PackedRiSet& indexes,
                        std::string& log) {
  const std::vector<RiEntry> entries = ri_entries(id, indexes);
  for (const auto& [key, word, number] : entries) {
    // The packed retention index itself is stored where the exact-mass index has the record's
    // position.
    const isam::Error error = index.add(key.encode(), word);
    if (error == isam::Error::None) continue;
    log += fmt::format(
        "Spec id={} ADDKEY(RI) err={}, rec={} of {}, Column type={}(0x{:02x}), Value=0x{:08x}\n",
        id, number_of(error), number, ri_entry_count(indexes), key.column_type,
        byte_value(key.column_type), word);
    return error;
  }
  return isam::Error::None;
}

// The limit applies to the normalized text, so a longer spelling that normalizes to 31 characters
// passes. The log shows the formula as the record has it.
std::optional<std::string> indexable_formula(const SpectrumRecord& spectrum, std::uint32_t id,
                                             std::string& log) {
  constexpr std::size_t kLongestFormula = 31;
  const std::string_view formula = field_text(spectrum.formula);
  std::optional<NormalizedFormula> normal = normalized_formula(formula);
  if (!formula.empty() && normal && normal->text.size() <= kLongestFormula) {
    return std::move(normal->text);
  }

  log += fmt::format("Spectrum id={} CAS={} has ", id, static_cast<std::uint32_t>(spectrum.cas));
  if (formula.empty()) {
    log += "no chemical formula (8)\n";
  } else if (!normal) {
    log += fmt::format("wrong chemical formula '{}' (9)\n", formula);
  } else {
    log += fmt::format("too long chemical formula '{}' (10)\n", formula);
  }
  return std::nullopt;
}

}  // namespace radida::maintenance

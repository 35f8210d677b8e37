// What steers a spectrum search: the host's packed options, decoded once for the engines.
#pragma once

#include <radida/search.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/numbers.h"

namespace radida {

/// Hosts may pass other letters, which none of these match.
enum class SearchLetter : std::uint32_t {
  QuickIdentity = RADIDA_QUICK_IDENTITY,
  Identity = RADIDA_IDENTITY,
  Similarity = RADIDA_SIMILARITY,
  Hybrid = RADIDA_HYBRID,
  NeutralLoss = RADIDA_NEUTRAL_LOSS,
  MsmsInEi = RADIDA_MSMS_IN_EI,
  Msms = RADIDA_MSMS,
};

constexpr bool is_identity(SearchLetter letter) {
  return letter == SearchLetter::QuickIdentity || letter == SearchLetter::Identity;
}

/// An option that hosts give as an integer or as a float.
struct OptionNumber {
  double value = 0.0;
  bool is_float = false;

  std::int32_t rounded() const { return round_half_up(value); }
};

struct Tolerance {
  float hundredths = 0.0F;  ///< of m/z, or of ppm
  bool in_ppm = false;

  /// The half-width of a window around `mz`.
  double at(double mz) const {
    const double width = hundredths * 0.01;
    return in_ppm ? width * mz * 1e-6 : width;
  }
};

enum class ChargeMatch : std::uint8_t {
  Any = 0,
  Polarity = RADIDA_SAME_POLARITY,
  Charge = RADIDA_SAME_CHARGE,
};

struct RiOptions {
  std::uint8_t bits = 0;  ///< radida_ri_option
  std::uint16_t window = 0;
  std::uint16_t factor = 0;
};

/// The optional hit-list columns that the host asks for.
struct ColumnOptions {
  bool ri = false;
  bool true_false_query = false;
  bool true_false_library = false;
  bool evalue = false;
  bool reverse = false;
  bool pss = false;
  bool delta_mass = false;
  bool matched_peaks = false;
};

struct MsmsOptions {
  Tolerance precursor_tolerance;
  Tolerance product_tolerance;
  std::optional<Tolerance> exclusion_width;
  std::uint32_t precursor_mz = 0;  ///< stored value
  bool precursor_window = false;
  bool precursor_one_pass = false;
  bool exclude_precursor = false;
  bool any_precursor = false;
  bool shifted_peaks = false;
  bool dynamic_programming = false;
  std::uint8_t prefilter_code = 0;

  bool annotation_off = false;
  std::int8_t annotation_level = 0;
  bool peptide_filter = false;
  bool skip_unassigned_peaks = false;
  bool no_glycan_figures = false;
  bool mark_y1_isotopes = false;
  bool ion_weighting = false;
  bool evalue_scoring = false;
  bool weigh_replicates = false;

  bool second_pass() const { return any_precursor && shifted_peaks; }
};

/// See radida_search_options for what each field means.
struct SearchOptions {
  SearchLetter letter = SearchLetter::Identity;
  bool rank_by_reverse = false;
  bool rank_by_pss = false;
  bool relative_floor = false;
  bool columns_chosen = false;
  bool subset_penalty = false;
  bool one_pass = false;
  bool short_presearch = false;
  std::uint32_t search_mass = 0;
  bool use_query_precursor = false;
  OptionNumber min_abundance;
  OptionNumber min_mz;
  OptionNumber max_mz;
  ChargeMatch charge_match = ChargeMatch::Any;
  std::uint8_t inchikey_level = 0;
  std::string inchikey;
  RiOptions ri;
  ColumnOptions columns;
  MsmsOptions msms;
};

}  // namespace radida

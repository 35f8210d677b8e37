// Decoding the host's search options.
#include "search_api/options.h"

#include <array>
#include <bit>
#include <cmath>

#include "base/text.h"

namespace radida::api {
namespace {

// True if any bit of `flag` is set, not all of them, which matters when a mask of several bits is
// passed.
constexpr bool has(unsigned bits, unsigned flag) { return (bits & flag) != 0; }

/// The small integers are the bit patterns of denormals and NaNs, which no host means as floats.
OptionNumber decode_number(std::int32_t word) {
  // This is 2^23 - 1. The words 1 to 8,388,607 would be denormals as floats, and -8,388,607 to -1
  // would be NaNs. So 50 is read as the integer 50, while 0x3F800000 is read as the float 1.0. The
  // next word down, -8,388,608, is negative infinity and is left to the float branch.
  constexpr std::int32_t kLargestInteger = 8'388'607;
  if (word >= -kLargestInteger && word <= kLargestInteger) {
    return {static_cast<double>(word), false};
  }
  const auto value = std::bit_cast<float>(word);
  // Negative NaNs were already taken as integers above, so this catches the positive ones. They
  // become 0.0 but still count as given in float form; infinities pass unchanged.
  return {std::isnan(value) ? 0.0 : value, true};
}

ColumnOptions decode_columns(const radida_search_options& packed) {
  return {
      .ri = packed.ri_column != 0,
      .true_false_query = packed.col_tf_query != 0,
      .true_false_library = packed.col_tf_library != 0,
      .evalue = packed.col_evalue != 0,
      .reverse = has(packed.col_flags, RADIDA_COLUMN_REVERSE),
      .pss = has(packed.col_flags, RADIDA_COLUMN_PSS),
      .delta_mass = packed.col_delta_mass != 0,
      .matched_peaks = packed.col_matched_peaks != 0,
  };
}

std::optional<Tolerance> decode_exclusion(const radida_search_options& packed) {
  const float width = packed.exclusion_width;
  // The integer 1 written into the float field means no exclusion at all. A width of 1.0 has the
  // bits 0x3F800000 and is kept as a tolerance, and so is a width of 0.
  if (std::bit_cast<std::uint32_t>(width) == 1) return std::nullopt;
  return Tolerance{width, has(packed.msms_flags, RADIDA_EXCLUSION_PPM)};
}

// Each tolerance has its own ppm bit in msms_flags, so one may be in ppm while another is not. The
// any-precursor bit is taken out of the second-pass mask, because `has` accepts any bit and that
// option alone would otherwise turn on shifted_peaks.
MsmsOptions decode_msms(const radida_search_options& packed) {
  return {
      .precursor_tolerance = {packed.precursor_tolerance,
                              has(packed.msms_flags, RADIDA_PRECURSOR_PPM)},
      .product_tolerance = {packed.product_tolerance, has(packed.msms_flags, RADIDA_PRODUCT_PPM)},
      .exclusion_width = decode_exclusion(packed),
      .precursor_mz = packed.precursor_mz,
      .precursor_window = has(packed.precursor_mode, RADIDA_PRECURSOR_WINDOW),
      .precursor_one_pass = has(packed.precursor_mode, RADIDA_PRECURSOR_ONE_PASS),
      .exclude_precursor = packed.exclude_precursor != 0,
      .any_precursor = has(packed.pass_options, RADIDA_ANY_PRECURSOR),
      .shifted_peaks = has(packed.pass_options, RADIDA_SECOND_PASS & ~RADIDA_ANY_PRECURSOR),
      .dynamic_programming = has(packed.dynamic_programming, 1),
      .prefilter_code = packed.prefilter_code,
      .annotation_off = has(packed.msms_flags, RADIDA_ANNOTATION_OFF),
      .annotation_level = packed.annotation_level,
      .peptide_filter = has(packed.msms_flags, RADIDA_PEPTIDE_FILTER),
      .skip_unassigned_peaks = has(packed.annotation_flags, RADIDA_SKIP_UNASSIGNED_PEAKS),
      .no_glycan_figures = has(packed.annotation_flags, RADIDA_NO_GLYCAN_FIGURES),
      .mark_y1_isotopes = has(packed.annotation_flags, RADIDA_MARK_Y1_ISOTOPES),
      .ion_weighting = packed.ion_weighting != 0,
      .evalue_scoring = packed.evalue_scoring != 0,
      .weigh_replicates = packed.weigh_replicates != 0,
  };
}

}  // namespace

SearchLetter decode_search_letter(std::uint32_t letter) {
  using enum SearchLetter;
  // The order is the hosts' numbering and must not change: 0 is QuickIdentity, 3 is Hybrid and 6
  // is Msms. From 7 on, the value is taken for the letter's own code and cast without a check, so
  // callers may get a value that no enumerator names.
  constexpr std::array kByNumber = {QuickIdentity, Identity, Similarity, Hybrid,
                                    NeutralLoss,   MsmsInEi, Msms};
  return letter < kByNumber.size() ? kByNumber[letter] : static_cast<SearchLetter>(letter);
}

// Translates without judging: charge_match is cast as it comes, and numbers are passed on without
// range checks. The InChIKey is copied into a string of its own. Designated initializers must
// follow the order in which the struct declares its members, so a new option goes in at its
// declared place.
SearchOptions decode_search_options(const radida_search_options& packed) {
  return {
      .letter = decode_search_letter(packed.search_letter),
      .rank_by_reverse = has(packed.search_flags, RADIDA_RANK_BY_REVERSE),
      .rank_by_pss = has(packed.search_flags, RADIDA_RANK_BY_PSS),
      .relative_floor = has(packed.search_flags, RADIDA_RELATIVE_FLOOR),
      .columns_chosen = has(packed.search_flags, RADIDA_COLUMNS_CHOSEN),
      .subset_penalty = packed.subset_penalty != 0,
      .one_pass = packed.one_pass != 0,
      .short_presearch = packed.short_presearch != 0,
      .search_mass = packed.search_mass,
      .use_query_precursor = packed.use_query_precursor != 0,
      .min_abundance = decode_number(packed.min_abundance),
      .min_mz = decode_number(packed.min_mz),
      .max_mz = decode_number(packed.max_mz),
      .charge_match = static_cast<ChargeMatch>(packed.charge_match),
      .inchikey_level = packed.inchikey_level,
      .inchikey = std::string(field_text(packed.inchikey)),
      .ri = {packed.ri_options, packed.ri_window, packed.ri_factor},
      .columns = decode_columns(packed),
      .msms = decode_msms(packed),
  };
}

}  // namespace radida::api

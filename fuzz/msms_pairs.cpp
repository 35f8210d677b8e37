// Fuzzes MS/MS and hybrid scoring. The body is the query, the library spectrum and optionally its
// mzbin record, with form feeds between them.
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "msms/matcher.h"
#include "spectrum_text.h"
#include "storage/library/records/mzbin_record.h"
#include "target.h"

namespace radida::fuzz {
namespace {

// Scores a library spectrum against a query under drawn options, and aborts when a score is not
// finite or changes on repetition. The take functions draw numbers from one shared Input, so
// adding or reordering a draw shifts the meaning of what follows in existing inputs. run builds
// the spectra and the record from the body, then matches, matches something else, and matches
// again to expose state left in the matcher.
Tolerance take_tolerance(Input& input) {
  return {.hundredths = static_cast<float>(input.real()), .in_ppm = input.flag()};
}

OptionNumber take_number(Input& input) {
  const double value = static_cast<float>(input.real());
  // A value that no int16 equals is marked as a float: 2.5 and 40000 both are, while 100 is not.
  return {.value = value, .is_float = value != saturate<std::int16_t>(value)};
}

// Braced initializers run in order, so the draws follow the fields. The exclusion width takes one
// number when its flag is off and three when it is on, which moves the later draws.
MsmsOptions take_msms_options(Input& input) {
  return {.precursor_tolerance = take_tolerance(input),
          .product_tolerance = take_tolerance(input),
          .exclusion_width = input.flag() ? std::optional(take_tolerance(input)) : std::nullopt,
          .precursor_mz = input.integer<std::uint32_t>(),
          .exclude_precursor = input.flag(),
          .any_precursor = input.flag(),
          .shifted_peaks = input.flag(),
          .dynamic_programming = input.flag(),
          .prefilter_code = input.integer<std::uint8_t>(),
          .annotation_off = input.flag(),
          .annotation_level = input.integer<std::int8_t>(),
          .peptide_filter = input.flag(),
          .skip_unassigned_peaks = input.flag(),
          .no_glycan_figures = input.flag(),
          .mark_y1_isotopes = input.flag(),
          .ion_weighting = input.flag(),
          .evalue_scoring = input.flag(),
          .weigh_replicates = input.flag()};
}

SearchOptions take_options(Input& input) {
  return {.letter = input.flag() ? SearchLetter::Hybrid : SearchLetter::Msms,
          .rank_by_reverse = input.flag(),
          .rank_by_pss = input.flag(),
          .relative_floor = input.flag(),
          .search_mass = input.integer<std::uint32_t>(),
          .min_abundance = take_number(input),
          .min_mz = take_number(input),
          .max_mz = take_number(input),
          .msms = take_msms_options(input)};
}

/// The host's block for shifted peaks, with the room behind it.
std::vector<char> shifted_peak_block(std::size_t capacity) {
  constexpr std::size_t kBytesPerEntry = 21;
  const msms::MatchedPeakList head{.capacity = static_cast<std::int32_t>(capacity)};
  // The block is sized by the same capacity that its head states: for 2 entries, the head and 42
  // bytes.
  std::vector<char> block(sizeof head + kBytesPerEntry * capacity);
  std::memcpy(block.data(), &head, sizeof head);
  return block;
}

void require_finite(const msms::PassScores& scores) {
  for (const double score : {scores.dot_product, scores.reverse, scores.score,
                             scores.noise_corrected, scores.partial, scores.log_evalue}) {
    require(std::isfinite(score), "a score is a number");
  }
}

void run(Input input) {
  std::string_view body = input.body();
  OwnedSpectrum query = spectrum_of(take_until(body, '\f'));
  OwnedSpectrum library = spectrum_of(take_until(body, '\f'));
  // A copy, because the sort works in place and the fuzzer's input must not be changed.
  Bytes stored(bytes_of(body).begin(), bytes_of(body).end());
  sort_mzbin_peaks(stored);
  const std::optional<MzbinRecord> mzbin = parse_mzbin_record(stored);

  const msms::Binning binning = input.flag() ? msms::Binning::Mixed : msms::Binning::Exact;
  std::vector<char> block = shifted_peak_block(input.below(64));
  msms::Matcher matcher(*query, take_options(input));
  const auto match = [&] {
    return matcher.match(*library, mzbin ? &*mzbin : nullptr, binning,
                         reinterpret_cast<msms::MatchedPeakList*>(block.data()));
  };

  const msms::MatchResult first = match();
  require_finite(first.primary);
  require_finite(first.unshifted);
  // Matching the query with itself puts other data through the matcher before the repeat.
  matcher.match(*query);
  // Exact equality will do, since the inputs are the same and require_finite has ruled out NaN,
  // which differs from itself.
  require(match().primary.score == first.primary.score, "no score depends on earlier matches");
}

}  // namespace
}  // namespace radida::fuzz

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  radida::fuzz::run({data, size});
  return 0;
}

// The match factors of spectra at unit resolution.
//
// Merging two peak lists mispredicts a branch at every other peak. So the library's peaks find
// their partners through a table, and each sum runs over one list. Sums that are not of whole
// numbers still go up in m/z, so that they round as in a merge.
#include "engine/scoring/match_factors.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scoring/used_peaks.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

/// Heavier query peaks are found by bisection.
constexpr std::int64_t kTabledMzEnd = 8192;
constexpr double kBasePeak = 999.0;

/// An 'I' is presearched and scored as an identity search, but gets no columns or probabilities.
SearchLetter scoring_letter(SearchLetter letter) {
  return letter == static_cast<SearchLetter>('I') ? SearchLetter::Identity : letter;
}

// A search mass from the host wins if it is set, differs from the query's own and the query's
// precursor is not asked for. Next comes the stored precursor m/z, then the molecular weight,
// where 1 or less gives 0.
std::int64_t nominal_precursor(const SpectrumRecord& query, const SearchOptions& options) {
  if (!options.use_query_precursor && options.search_mass != 0 && options.search_mass != query.mw) {
    return options.search_mass;
  }
  if (is_at_least_one(query.precursor_mz)) {
    // Rounds hundredths to a whole m/z with halves going down: 250.50 gives (25050 + 49) / 100 =
    // 250, and 250.51 gives 251.
    return (std::int64_t{stored_value_hundredths(query.precursor_mz)} + 49) / 100;
  }
  return query.mw > 1 ? query.mw : 0;
}

// Looks at all peaks, not just the used ones, and skips zeros. With nothing but zeros the result
// is 1000.
double weakest_abundance(const SpectrumRecord& spectrum) {
  std::uint32_t weakest = 1000;
  for (int peak = 0; peak < spectrum.num_peaks; ++peak) {
    const std::uint32_t abundance = spectrum.abundance[peak];
    if (abundance != 0) weakest = std::min(weakest, abundance);
  }
  return weakest;
}

// Relies on m/z going up. The result is used_peaks when every used peak lies below `mz`.
int first_peak_from(const SpectrumRecord& spectrum, int used_peaks, std::int64_t mz) {
  int peak = 0;
  while (peak < used_peaks && spectrum.mz[peak] < mz) ++peak;
  return peak;
}

/// The divider has enough to do with the ratios, so the usual roots come from a table.
class Roots {
 public:
  Roots() noexcept {
    for (std::uint32_t i = 0; i < table_.size(); ++i) table_[i] = std::sqrt(i);
  }
  double operator()(std::uint32_t abundance) const {
    return abundance < table_.size() ? table_[abundance] : std::sqrt(abundance);
  }

 private:
  std::array<double, 1000> table_{};
};
const Roots root_of;

// The norms are sums of squares already, so no root is taken. One shared peak of 100 against 25
// has a dot of 10 * 5 = 50 and gives 100 * 2500 / (100 * 25) = 100. An empty norm gives 0 instead
// of a division by zero.
double squared_cosine(double dot, double query_norm, double library_norm) {
  if (query_norm == 0.0 || library_norm == 0.0) return 0.0;
  return 100.0 * (dot * dot) / (query_norm * library_norm);
}

}  // namespace

struct PeakComparison::Sums {
  double query = 0.0;
  double library = 0.0;
  // Set by sum_fourth_roots only, before the precursor is left out of the other sums.
  double library_at_precursor = 0.0;

  int shared_count = 0;
  double shared_query = 0.0;
  double shared_library = 0.0;
  double dot = 0.0;

  // These three stay 0 outside the identity searches, and blend_with_ratios then returns the score
  // unchanged.
  int ratio_count = 0;
  double ratio = 0.0;
  double ratio_weight = 0.0;

  /// The more neighbouring peaks are shared, the more their ratios weigh against the cosine.
  double blend_with_ratios(double score) const {
    if (ratio_count == 0) return score;
    const double agreement = ratio_weight == 0.0 ? 0.0 : 100.0 * ratio / ratio_weight;
    // Three shared peaks that form two neighbouring pairs give a share of 2 / 5. A score of 80 and
    // an agreement of 90 then blend to 0.6 * 80 + 0.4 * 90 = 84.
    const double share = static_cast<double>(ratio_count) / (ratio_count + shared_count);
    return (1.0 - share) * score + share * agreement;
  }
};

PeakComparison::PeakComparison(const SpectrumRecord& query, const SearchOptions& options)
    : letter_(scoring_letter(options.letter)),
      weighs_by_mz_(is_identity(letter_)),
      min_mz_(options.min_mz),
      search_mass_(options.search_mass) {
  // A relative floor is a percentage of the query's weakest peak: a minimum of 200 with a weakest
  // peak of 3 gives 6. It holds for library peaks, while query peaks then need only exceed 1.
  const double minimum = whole_abundance(options.min_abundance);
  const double floor =
      options.relative_floor ? minimum / 100.0 * weakest_abundance(query) : minimum;
  library_floor_ = saturate<std::uint32_t>(std::max(1.0, floor));
  const std::uint32_t query_floor = options.relative_floor ? 1 : library_floor_;
  if (letter_ == SearchLetter::MsmsInEi) precursor_ = nominal_precursor(query, options);

  const int used_peaks = count_used_peaks(options, query);
  query_.reserve(used_peaks + 1);
  for (int peak = 0; peak < used_peaks; ++peak) {
    const std::int64_t mz = query.mz[peak];
    // The precursor's peak stays in the list with abundance 0, so it is neither strong nor shared
    // and adds nothing to a norm.
    const bool left_out = letter_ == SearchLetter::MsmsInEi && mz == precursor_;
    const std::uint32_t abundance = left_out ? 0 : query.abundance[peak];
    query_.push_back(
        {mz, abundance, abundance > query_floor, root_of(abundance), mz_weight(mz) * abundance});
  }
  // Has to follow the last real peak, since it appends the empty one. shared_ is sized after that,
  // because find_shared_peaks writes a slot before it knows whether to keep it and so needs one
  // more than there are real peaks.
  index_query();
  shared_.resize(query_.size());
}

void PeakComparison::index_query() {
  // The index that the empty peak is about to get; table entries for an m/z without a query peak
  // keep it. Indexes are 16 bits wide, which bounds the length of the list.
  const auto none = static_cast<std::uint16_t>(query_.size());
  // Must come before the empty peak is appended, as the table's size follows from the heaviest
  // real peak: a last m/z of 300 makes 301 entries.
  index_by_mz_.assign(std::min(query_.back().mz + 1, kTabledMzEnd), none);
  query_.push_back({.mz = INT64_MAX});
  // Going backwards turns the strong counts and norms into sums from each peak to the end. It also
  // leaves the first of several peaks with equal m/z in the table, the same one that bisection
  // finds.
  for (std::uint16_t index = none; index-- > 0;) {
    QueryPeak& peak = query_[index];
    const QueryPeak& next = query_[index + 1];
    peak.strong_from_here = next.strong_from_here + (peak.strong ? 1 : 0);
    peak.strong_norm_from_here = next.strong_norm_from_here + (peak.strong ? peak.norm_term : 0);
    if (peak.mz < std::ssize(index_by_mz_)) index_by_mz_[peak.mz] = index;
  }
}

// Overwrites shared_ on each call, so calls on one object must not overlap. Without an alignment
// all factors are 0.
MatchFactors PeakComparison::compute_match_factors(const SpectrumRecord& library, int used_peaks) {
  const std::optional<Alignment> alignment = align(library, used_peaks);
  if (!alignment) return {};
  Sums sums;
  if (letter_ == SearchLetter::MsmsInEi) {
    sums = sum_fourth_roots(library, used_peaks, alignment->start);
  } else {
    // Fills shared_ and the library's norm; the two sums after it read that list, which is valid
    // until the next call.
    const auto shared = find_shared_peaks(library, used_peaks, *alignment, sums);
    sum_shared_peaks(shared, *alignment, sums);
    if (is_identity(letter_)) sum_neighbour_ratios(shared, sums);
  }

  // One dot product serves all three factors, as a peak without a partner adds nothing to it. They
  // differ only in whether a norm covers all peaks that count or just the shared ones.
  MatchFactors factors{
      .match = sums.blend_with_ratios(squared_cosine(sums.dot, sums.query, sums.library)),
      .reverse = sums.blend_with_ratios(squared_cosine(sums.dot, sums.shared_query, sums.library)),
      .partial = sums.blend_with_ratios(squared_cosine(sums.dot, sums.query, sums.shared_library)),
      .matched_peaks = sums.shared_count,
  };
  if (letter_ == SearchLetter::MsmsInEi) {
    // Scales the match factor alone, from 0.5 without a library peak at the precursor to 1 at an
    // abundance of 999. An abundance of 250 gives about 0.75.
    factors.match *= 0.5 + 0.5 * std::sqrt(sums.library_at_precursor) / std::sqrt(kBasePeak);
  }
  return factors;
}

std::optional<PeakComparison::Alignment> PeakComparison::align(const SpectrumRecord& library,
                                                               int used_peaks) const {
  const std::int64_t library_first = library.mz[0];
  if (letter_ != SearchLetter::NeutralLoss) return Alignment{.start = start_mz(library_first)};

  // Equal losses are to meet. With a library mass of 200 and a search mass of 180 the shift is 20,
  // so a library peak at 150 is compared with a query peak at 130, both losses of 50. The range
  // starts at the widest loss that is compared.
  const std::int64_t library_mass = library.mw;
  const std::int64_t widest_loss =
      min_mz_.value == 0.0
          ? std::min(library_mass - library_first, search_mass_ - query_.front().mz)
          : std::min(search_mass_, library_mass) - start_mz(library_first);
  const Alignment alignment{library_mass - widest_loss, library_mass - search_mass_};

  // Both spectra must show a loss, not just their molecular ion.
  const int first = first_peak_from(library, used_peaks, alignment.start);
  if (first == used_peaks || library.mz[first] >= library_mass) return std::nullopt;
  // The empty peak at the end lies beyond every search mass, so a query without a peak in the
  // range is turned away here too.
  if (query_[first_query_peak_from(search_mass_ - widest_loss)].mz >= search_mass_)
    return std::nullopt;
  return alignment;
}

// A positive minimum is taken as it is, but at least 1. Zero means the later of the two first
// peaks. A negative one gives its magnitude, held between the first peaks: if these are 40 and 60,
// -50 starts at 50, -30 at 40 and -80 at 60.
std::int64_t PeakComparison::start_mz(std::int64_t library_first) const {
  if (min_mz_.value > 0.0) return std::max(min_mz_.rounded(), 1);
  const auto [earlier, later] = std::minmax(library_first, query_.front().mz);
  return min_mz_.value == 0.0 ? later
                              : std::clamp(-std::int64_t{min_mz_.rounded()}, earlier, later);
}

// Always a valid index, since the empty peak is not below any m/z.
std::size_t PeakComparison::first_query_peak_from(std::int64_t mz) const {
  return std::ranges::lower_bound(query_, mz, {}, &QueryPeak::mz) - query_.begin();
}

inline const PeakComparison::QueryPeak& PeakComparison::query_peak_at(std::int64_t mz) const {
  // The query shift can make `mz` negative. The cast turns that into a huge number, which fails
  // this test and ends at the empty peak on the next line.
  if (static_cast<std::uint64_t>(mz) < index_by_mz_.size()) return query_[index_by_mz_[mz]];
  if (mz < kTabledMzEnd) return query_.back();
  // Bisection finds the next peak at or above `mz`, so equality has to be checked.
  const QueryPeak& next = query_[first_query_peak_from(mz)];
  return next.mz == mz ? next : query_.back();
}

/// Sums the library's norm on the way.
inline std::span<const PeakComparison::SharedPeak> PeakComparison::find_shared_peaks(
    const SpectrumRecord& library, int used_peaks, Alignment alignment, Sums& sums) {
  const std::uint32_t floor = library_floor_;
  std::int64_t highest_mz = -1;
  std::uint64_t norm = 0;
  int place = 0;
  SharedPeak* end = shared_.data();
  for (int peak = first_peak_from(library, used_peaks, alignment.start); peak < used_peaks;
       ++peak) {
    const std::int64_t mz = library.mz[peak];
    const std::uint32_t abundance = library.abundance[peak];
    // No query peak is matched twice, even if a host repeats an m/z.
    const QueryPeak& partner =
        mz > highest_mz ? query_peak_at(mz - alignment.query_shift) : query_.back();
    highest_mz = std::max(highest_mz, mz);

    // Flags are combined as integers to avoid branches. With a floor of 5, a library peak of 3
    // counts beside a strong query peak but not beside a weak one or none.
    const int counted = int{partner.strong} | int{abundance > floor};
    norm += counted * mz_weight(mz) * abundance;
    *end = {&partner, abundance, place};
    // The slot has been written in any case; it is kept only if the pair counts and both peaks
    // have some abundance.
    end += counted & int{partner.abundance > 0} & int{abundance > 0};
    // Unshared peaks that count advance the place too, which is how sum_neighbour_ratios notices a
    // gap.
    place += counted;
  }
  sums.library = static_cast<double>(norm);
  return {shared_.data(), end};
}

inline void PeakComparison::sum_shared_peaks(std::span<const SharedPeak> shared,
                                             Alignment alignment, Sums& sums) const {
  // The start is in library m/z, so the shift is taken off before the query is searched.
  const std::size_t first = first_query_peak_from(alignment.start - alignment.query_shift);
  // Begins with every strong query peak from the start on. The loop adds the weak ones that count
  // only because their library partner is strong.
  std::uint64_t query = query_[first].strong_norm_from_here;
  std::uint64_t shared_query = 0;
  std::uint64_t shared_library = 0;
  for (const auto& [peak, abundance, place] : shared) {
    const std::uint64_t weight = mz_weight(peak->mz);
    // Each root would carry the root of the weight, so their product carries the whole weight, in
    // line with the norms.
    sums.dot += peak->root * root_of(abundance) * static_cast<std::uint32_t>(weight);
    query += int{!peak->strong} * peak->norm_term;
    shared_query += peak->norm_term;
    shared_library += weight * abundance;
  }
  sums.query = static_cast<double>(query);
  sums.shared_count = static_cast<int>(shared.size());
  sums.shared_query = static_cast<double>(shared_query);
  sums.shared_library = static_cast<double>(shared_library);
}

inline void PeakComparison::sum_neighbour_ratios(std::span<const SharedPeak> shared, Sums& sums) {
  for (std::size_t i = 1; i < shared.size(); ++i) {
    // query[1] is the peak right after the lower one. If as many strong peaks remain from there as
    // from the upper one, no strong query peak lies between.
    const SharedPeak& lower = shared[i - 1];
    const SharedPeak& upper = shared[i];
    // A peak of either spectrum that counts keeps those on its two sides from being neighbours.
    const int neighbours = int{upper.library_place == lower.library_place + 1} &
                           int{upper.query->strong_from_here == lower.query[1].strong_from_here};
    // Shared peaks have abundances above 0, so no root here is 0. Library peaks of 100 and 400
    // against query peaks of 100 and 100 give 2, which counts as 1 / 2: too steep and too flat are
    // judged alike.
    const double ratio = (root_of(upper.library_abundance) / root_of(lower.library_abundance)) /
                         (upper.query->root / lower.query->root);
    const auto weight = static_cast<double>(neighbours * upper.query->mz);
    sums.ratio += std::min(ratio, 1.0 / ratio) * weight;
    sums.ratio_weight += weight;
    sums.ratio_count += neighbours;
  }
}

/// For an MS/MS spectrum among EI spectra.
PeakComparison::Sums PeakComparison::sum_fourth_roots(const SpectrumRecord& library, int used_peaks,
                                                      std::int64_t start) const {
  Sums sums;
  // The first query peak not yet dealt with. It only moves up, so each query peak enters the norm
  // at most once.
  const QueryPeak* unsummed = &query_[first_query_peak_from(start)];
  const auto sum_query_below = [&](const QueryPeak& end) {
    for (; unsummed < &end; ++unsummed) sums.query += unsummed->strong ? unsummed->root : 0.0;
  };
  std::int64_t highest_mz = -1;
  for (int peak = first_peak_from(library, used_peaks, start); peak < used_peaks; ++peak) {
    const std::int64_t mz = library.mz[peak];
    const QueryPeak& partner = mz > highest_mz ? query_peak_at(mz) : query_.back();
    highest_mz = std::max(highest_mz, mz);

    double abundance = library.abundance[peak];
    if (mz == precursor_) sums.library_at_precursor = abundance;
    // An MS/MS spectrum cannot be expected to have what lies above its precursor.
    if (mz > precursor_ && partner.abundance == 0) abundance /= 10.0;
    // The floor applies to the reduced abundance: with a floor of 5, an unmatched library peak of
    // 60 above the precursor still counts as 6, while one of 40 becomes 4 and drops out.
    if (mz == precursor_ || (!partner.strong && abundance <= library_floor_)) continue;

    const double root = std::sqrt(abundance);
    sums.library += root;
    if (partner.abundance == 0 || abundance == 0.0) continue;
    // Takes in the strong query peaks that were passed over. The partner itself is added
    // separately because it counts even when weak.
    sum_query_below(partner);
    unsummed = &partner + 1;
    sums.query += partner.root;
    sums.shared_count += 1;
    sums.shared_query += partner.root;
    sums.shared_library += root;
    // Roots of roots are the fourth roots; their squares are the plain roots that the norms add
    // up.
    sums.dot += std::sqrt(partner.root) * std::sqrt(root);
  }
  // Strong query peaks after the last shared one still belong to the norm.
  sum_query_below(query_.back());
  return sums;
}

}  // namespace radida::engine

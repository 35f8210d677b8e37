// The match factors of spectra at unit resolution.
//
// Merging two peak lists mispredicts a branch at every other peak. So the library's peaks find
// their partners through a table, and each sum runs over one list. All sums still go up in m/z.
#include "engine/scoring/match_factors.h"

#include <algorithm>
#include <cmath>
#include <span>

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

std::int64_t nominal_precursor(const SpectrumRecord& query, const SearchOptions& options) {
  if (!options.use_query_precursor && options.search_mass != 0 && options.search_mass != query.mw) {
    return options.search_mass;
  }
  if (is_at_least_one(query.precursor_mz)) {
    return (std::int64_t{stored_value_hundredths(query.precursor_mz)} + 49) / 100;
  }
  return query.mw > 1 ? query.mw : 0;
}

double weakest_abundance(const SpectrumRecord& spectrum) {
  std::uint32_t weakest = 1000;
  for (int peak = 0; peak < spectrum.num_peaks; ++peak) {
    const std::uint32_t abundance = spectrum.abundance[peak];
    if (abundance != 0) weakest = std::min(weakest, abundance);
  }
  return weakest;
}

int first_peak_from(const SpectrumRecord& spectrum, int used_peaks, std::int64_t mz) {
  int peak = 0;
  while (peak < used_peaks && spectrum.mz[peak] < mz) ++peak;
  return peak;
}

double squared_cosine(double dot, double query_norm, double library_norm) {
  if (query_norm == 0.0 || library_norm == 0.0) return 0.0;
  return 100.0 * (dot * dot) / (query_norm * library_norm);
}

}  // namespace

struct PeakComparison::Sums {
  double query = 0.0;
  double library = 0.0;
  double library_at_precursor = 0.0;

  int shared_count = 0;
  double shared_query = 0.0;
  double shared_library = 0.0;
  double dot = 0.0;

  int ratio_count = 0;
  double ratio = 0.0;
  double ratio_weight = 0.0;

  /// The more neighbouring peaks are shared, the more their ratios weigh against the cosine.
  double blend_with_ratios(double score) const {
    if (ratio_count == 0) return score;
    const double agreement = ratio_weight == 0.0 ? 0.0 : 100.0 * ratio / ratio_weight;
    const double share = static_cast<double>(ratio_count) / (ratio_count + shared_count);
    return (1.0 - share) * score + share * agreement;
  }
};

PeakComparison::PeakComparison(const SpectrumRecord& query, const SearchOptions& options)
    : letter_(scoring_letter(options.letter)),
      min_mz_(options.min_mz),
      search_mass_(options.search_mass) {
  const double minimum = whole_abundance(options.min_abundance);
  if (options.relative_floor) {
    library_floor_ = std::max(1.0, std::trunc(minimum / 100.0 * weakest_abundance(query)));
  } else {
    query_floor_ = library_floor_ = std::max(1.0, minimum);
  }
  if (letter_ == SearchLetter::MsmsInEi) precursor_ = nominal_precursor(query, options);

  const int used_peaks = count_used_peaks(options, query);
  query_.reserve(used_peaks + 1);
  for (int peak = 0; peak < used_peaks; ++peak) {
    const std::int64_t mz = query.mz[peak];
    const bool left_out = letter_ == SearchLetter::MsmsInEi && mz == precursor_;
    const double abundance = left_out ? 0 : query.abundance[peak];
    query_.push_back({mz, abundance, root(abundance), norm_term(mz, abundance)});
  }
  index_by_mz_.assign(std::min(query_.back().mz + 1, kTabledMzEnd),
                      static_cast<std::uint16_t>(used_peaks));
  for (int peak = used_peaks - 1; peak >= 0; --peak) {
    const std::int64_t mz = query_[peak].mz;
    if (mz < std::ssize(index_by_mz_)) index_by_mz_[mz] = static_cast<std::uint16_t>(peak);
  }
  query_.push_back({.mz = INT64_MAX});
  shared_.resize(query_.size());
}

MatchFactors PeakComparison::compute_match_factors(const SpectrumRecord& library, int used_peaks) {
  const std::optional<Alignment> alignment = align(library, used_peaks);
  if (!alignment) return {};
  Sums sums;
  sum_library_peaks(library, used_peaks, *alignment, sums);
  sum_query_peaks(*alignment, sums);
  sum_shared_peaks(sums);

  MatchFactors factors{
      .match = sums.blend_with_ratios(squared_cosine(sums.dot, sums.query, sums.library)),
      .reverse = sums.blend_with_ratios(squared_cosine(sums.dot, sums.shared_query, sums.library)),
      .partial = sums.blend_with_ratios(squared_cosine(sums.dot, sums.query, sums.shared_library)),
      .matched_peaks = sums.shared_count,
  };
  if (letter_ == SearchLetter::MsmsInEi) {
    factors.match *= 0.5 + 0.5 * std::sqrt(sums.library_at_precursor) / std::sqrt(kBasePeak);
  }
  return factors;
}

std::optional<PeakComparison::Alignment> PeakComparison::align(const SpectrumRecord& library,
                                                               int used_peaks) const {
  const std::int64_t library_first = library.mz[0];
  if (letter_ != SearchLetter::NeutralLoss) return Alignment{.start = start_mz(library_first)};

  const std::int64_t library_mass = library.mw;
  const std::int64_t widest_loss =
      min_mz_.value == 0.0
          ? std::min(library_mass - library_first, search_mass_ - query_.front().mz)
          : std::min(search_mass_, library_mass) - start_mz(library_first);
  const Alignment alignment{library_mass - widest_loss, library_mass - search_mass_};

  // Both spectra must show a loss, not just their molecular ion.
  const int first = first_peak_from(library, used_peaks, alignment.start);
  if (first == used_peaks || library.mz[first] >= library_mass) return std::nullopt;
  if (query_[first_query_peak_from(search_mass_ - widest_loss)].mz >= search_mass_)
    return std::nullopt;
  return alignment;
}

std::int64_t PeakComparison::start_mz(std::int64_t library_first) const {
  if (min_mz_.value > 0.0) return std::max(min_mz_.rounded(), 1);
  const auto [earlier, later] = std::minmax(library_first, query_.front().mz);
  return min_mz_.value == 0.0 ? later
                              : std::clamp(-std::int64_t{min_mz_.rounded()}, earlier, later);
}

std::size_t PeakComparison::first_query_peak_from(std::int64_t mz) const {
  return std::ranges::lower_bound(query_, mz, {}, &QueryPeak::mz) - query_.begin();
}

inline std::size_t PeakComparison::query_index(std::int64_t mz) const {
  if (mz >= 0 && mz < std::ssize(index_by_mz_)) return index_by_mz_[mz];
  const std::size_t none = query_.size() - 1;
  if (mz < kTabledMzEnd) return none;
  const std::size_t index = first_query_peak_from(mz);
  return query_[index].mz == mz ? index : none;
}

inline void PeakComparison::sum_library_peaks(const SpectrumRecord& library, int used_peaks,
                                              Alignment alignment, Sums& sums) {
  const std::size_t none = query_.size() - 1;
  std::int64_t highest_mz = -1;
  int place = 0;
  for (QueryPeak& peak : query_) peak.library_abundance = 0.0;
  for (int peak = first_peak_from(library, used_peaks, alignment.start); peak < used_peaks;
       ++peak) {
    const std::int64_t mz = library.mz[peak];
    // No query peak is matched twice, even if a host repeats an m/z.
    const std::size_t index = mz > highest_mz ? query_index(mz - alignment.query_shift) : none;
    highest_mz = std::max(highest_mz, mz);
    QueryPeak& partner = query_[index];

    double abundance = library.abundance[peak];
    if (letter_ == SearchLetter::MsmsInEi && mz >= precursor_) {
      if (mz == precursor_) {
        sums.library_at_precursor = abundance;
        continue;
      }
      // An MS/MS spectrum cannot be expected to have what lies above its precursor.
      if (partner.abundance == 0.0) abundance /= 10.0;
    }
    partner.library_abundance = abundance;
    const int counted = counts(partner.abundance, abundance);
    sums.library += counted * norm_term(mz, abundance);
    shared_[sums.shared_count] = {index, place};
    sums.shared_count += counted & int{partner.abundance > 0.0} & int{abundance > 0.0};
    place += counted;
  }
}

inline void PeakComparison::sum_query_peaks(Alignment alignment, Sums& sums) {
  int place = 0;
  for (QueryPeak& peak :
       std::span(query_).subspan(first_query_peak_from(alignment.start - alignment.query_shift))) {
    const int counted = counts(peak.abundance, peak.library_abundance);
    sums.query += counted * peak.norm_term;
    peak.place = place;
    place += counted;
  }
}

inline void PeakComparison::sum_shared_peaks(Sums& sums) const {
  struct {
    int query_place = -2;
    int library_place = -2;
    double query_root = 0.0;
    double library_root = 0.0;
  } previous;
  for (const SharedPeak& shared : std::span(shared_).first(sums.shared_count)) {
    const QueryPeak& peak = query_[shared.query_index];
    const double library_root = root(peak.library_abundance);
    const double weight = mz_weight(peak.mz);
    sums.dot += peak.root * library_root * weight;
    sums.shared_query += peak.norm_term;
    sums.shared_library += norm_term(peak.mz, peak.library_abundance);

    // A peak of either spectrum between two shared ones keeps them from being neighbours.
    if (is_identity(letter_) && peak.place == previous.query_place + 1 &&
        shared.library_place == previous.library_place + 1) {
      const double ratio =
          (library_root / previous.library_root) / (peak.root / previous.query_root);
      sums.ratio += std::min(ratio, 1.0 / ratio) * weight;
      sums.ratio_weight += weight;
      ++sums.ratio_count;
    }
    previous = {peak.place, shared.library_place, peak.root, library_root};
  }
}

bool PeakComparison::counts(double query, double library) const {
  return (int{query > query_floor_} | int{library > library_floor_}) != 0;
}

double PeakComparison::root(double abundance) const {
  const double square_root = std::sqrt(abundance);
  return letter_ == SearchLetter::MsmsInEi ? std::sqrt(square_root) : square_root;
}

double PeakComparison::mz_weight(std::int64_t mz) const {
  return is_identity(letter_) ? static_cast<double>(mz) : 1.0;
}

double PeakComparison::norm_term(std::int64_t mz, double abundance) const {
  return letter_ == SearchLetter::MsmsInEi ? std::sqrt(abundance) : mz_weight(mz) * abundance;
}

}  // namespace radida::engine

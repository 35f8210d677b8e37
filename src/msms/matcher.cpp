// The MS/MS match engine: the stages of one comparison, in order. See docs/msms-matching.md.
#include "msms/matcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "msms/comparison.h"
#include "msms/matching/alignment.h"
#include "msms/matching/greedy.h"
#include "msms/matching/isotope_claims.h"
#include "msms/matching/shifted_peaks.h"
#include "msms/scoring/coverage.h"
#include "msms/scoring/evalue.h"
#include "msms/scoring/glycan_figures.h"
#include "msms/scoring/pass_scores.h"
#include "msms/scoring/peptide_score.h"
#include "msms/scoring/score_bound.h"
#include "msms/sharing/merged_pass.h"
#include "msms/spectra/library_labels.h"
#include "msms/spectra/library_peaks.h"

namespace radida::msms {
namespace {

Precursor library_precursor(SpectrumRecord& record, const MzbinRecord* mzbin, bool hybrid) {
  if (hybrid) return Precursor::of_molecular_weight(record.mw);
  const int stored_charge = mzbin == nullptr ? 0 : mzbin->charge();
  const int charge = stored_charge != 0 ? stored_charge : settled_charge(record);
  return Precursor::of_stored_value(record.precursor_mz, charge);
}

ExclusionWindow library_exclusion(const Settings& settings, const Query& query,
                                  const Precursor& precursor) {
  const bool around_own = !settings.hybrid && settings.msms.any_precursor && precursor.is_known();
  return around_own ? ExclusionWindow::around(precursor, settings.msms) : query.exclusion;
}

/// The tolerance applies only where the precursor's peak is left out; else they must be equal.
bool precursors_agree(const Comparison& comparison) {
  const MsmsOptions& options = comparison.settings.msms;
  const Query& query = comparison.query;
  if (!options.annotation_off && !resolves_glycans(comparison.settings.scheme)) return false;
  if (options.any_precursor || !query.precursor.is_known() || !comparison.precursor.is_known()) {
    return false;
  }
  const double tolerance =
      options.exclude_precursor ? options.product_tolerance.at(query.precursor.mz) : 0.0;
  return std::abs(comparison.precursor.mz - query.precursor.mz) <= tolerance;
}

/// A hybrid search shifts by whole masses, but reports the exact difference where it knows it.
double delta_mass(const Comparison& comparison, double shift) {
  constexpr double kPackedPrecision = 7.5e-9;
  const double query = comparison.query.exact_mass;
  if (!comparison.settings.hybrid || query <= 1.0) return shift;
  const double library = exact_mass_of(comparison.record);
  if (library <= 1.0) return shift;
  return std::abs(query - library) < kPackedPrecision * query ? 0.0 : query - library;
}

/// Whether each of the ascending intervals lies within one of the ascending, disjoint stretches.
bool each_within(std::span<const MzInterval> intervals, std::span<const MzInterval> stretches) {
  std::size_t in = 0;
  for (const MzInterval& interval : intervals) {
    while (in < stretches.size() && stretches[in].until < interval.until) ++in;
    if (in == stretches.size() || !(stretches[in].from <= interval.from)) return false;
  }
  return true;
}

bool reports_glycan_figures(const Settings& settings) {
  return settings.scheme == Scheme::Glycan &&
         (!settings.msms.no_glycan_figures || settings.msms.mark_y1_isotopes);
}

}  // namespace

class Matcher::Search {
 public:
  Search(SpectrumRecord& query, const SearchOptions& options)
      : settings_(options),
        query_(query, options, settings_),
        bounds_score_(can_bound_score(settings_, query_)) {}

  MatchResult compare_msms_spectra(SpectrumRecord& record, const MzbinRecord* mzbin,
                                   Binning binning, MatchedPeakList* list, double bar,
                                   const ParsedPeakLines* lines = nullptr) {
    const bool mixed = binning == Binning::Mixed && query_.mixed_bins;
    const Precursor precursor = library_precursor(record, mzbin, settings_.hybrid);
    Comparison comparison{.settings = settings_,
                          .query = query_,
                          .binned = mixed ? *query_.mixed_bins : query_.exact_bins,
                          .record = record,
                          .mzbin = mzbin,
                          .precursor = precursor,
                          .exclusion = library_exclusion(settings_, query_, precursor)};
    if (!read_library(comparison, lines, mixed, bar)) return {};

    const std::span<const LibraryPeak> peaks = peaks_to_select();
    match_unshifted(comparison, peaks);
    if (settings_.second_pass) match_shifted(comparison, peaks);
    MatchResult result;
    report_coverage(comparison, result);
    score(comparison, list, bar, result);
    return result;
  }

  bool reads_only_peaks() const {
    return !settings_.hybrid && settings_.scheme == Scheme::None && !query_.damps_losses &&
           !settings_.rejects_peptides();
  }

  bool may_match(const LibraryFragments& library, Binning binning, double bar) {
    if (settings_.hybrid || settings_.scheme != Scheme::None) return true;
    const bool mixed = binning == Binning::Mixed && query_.mixed_bins;
    const FragmentReach* reach = reach_for(mixed);
    if (reach == nullptr) return false;
    const Precursor precursor = Precursor::of_stored_value(library.precursor_mz, library.charge);
    const bool can_shift = query_.precursor.is_known() && precursor.is_known();
    if (!settings_.second_pass) {
      constexpr double kUnshifted[] = {0.0};
      return reach->any_reaches(library.mzs, kUnshifted) && !falls_short(library, mixed, bar);
    }
    if (!can_shift) return false;
    // The shifted pass adds the difference to each m/z, and tries half of it between multiply
    // charged precursors.
    const double mass = mass_difference(query_.precursor, precursor);
    const bool halves = precursor.absolute_charge() >= 2 && query_.precursor.absolute_charge() >= 2;
    const double shifts[] = {0.0, mass, mass / 2};
    return reach->any_reaches(library.mzs, std::span(shifts, halves ? 3 : 2)) &&
           !falls_short(library, mixed, bar);
  }

  bool can_mark(Binning binning) {
    if (settings_.hybrid || settings_.scheme != Scheme::None) return false;
    const FragmentReach* reach = reach_for(binning == Binning::Mixed && query_.mixed_bins);
    // Where mark_reaching() finds that nothing can be paired.
    if (reach == nullptr || (settings_.second_pass && !query_.precursor.is_known())) return true;
    return reach->marks_by_mz();
  }

  bool mark_reaching(const FragmentIndex& index, Binning binning,
                     std::vector<std::uint8_t>& marks) {
    if (settings_.hybrid || settings_.scheme != Scheme::None) return false;
    const FragmentReach* reach = reach_for(binning == Binning::Mixed && query_.mixed_bins);
    // As may_match(), which then finds nothing that can be paired.
    if (reach == nullptr || (settings_.second_pass && !query_.precursor.is_known())) {
      marks.assign(index.size(), 0);
      return true;
    }
    return reach->mark_reaching(index, settings_.second_pass ? &query_.precursor : nullptr, marks);
  }

  std::optional<FragmentBound> fragment_bound(const LibraryFragments& library, Binning binning) {
    if (!may_match(library, binning, 0.0)) return std::nullopt;
    const bool mixed = binning == Binning::Mixed && query_.mixed_bins;
    if (!bounds_from_fragments(mixed)) {
      constexpr double kUnbounded = std::numeric_limits<double>::infinity();
      return FragmentBound{kUnbounded, kUnbounded};
    }
    ScoreBound& bound = bound_for(mixed);
    const double value = bound.of_fragments(settings_, query_, library);
    return with_promise(value, bound.reaching(), library.mzs.size());
  }

  std::size_t fragment_bounds(const FragmentIndex& index, Binning binning,
                              std::span<const IndexedFragments> spectra,
                              std::span<std::optional<FragmentBound>> bounds) {
    const bool sweeps = can_sweep(binning);
    const Precursor* shifted_from = settings_.second_pass ? &query_.precursor : nullptr;
    sought_.assign(index.size(), {});
    for (const IndexedFragments& spectrum : spectra) {
      if (!sweeps || !index.sweeps(spectrum.number)) continue;
      // One that may_match() refuses for its precursor is left to fragment_bound() too.
      if (shifted_from != nullptr && !index.knows_precursor(spectrum.number)) continue;
      sought_[spectrum.number] = {.fragments = &spectrum.fragments};
    }
    near_.clear();
    const bool swept = sweeps && exact_reach_->near_mzs(index, shifted_from, sought_, near_);
    if (swept) bound_near(index.size());
    std::size_t swept_for = 0;
    for (std::size_t i = 0; i < spectra.size(); ++i) {
      const std::uint32_t number = spectra[i].number;
      if (swept && sought_[number].fragments != nullptr) {
        bounds[i] = swept_bounds_[number];
        ++swept_for;
      } else {
        bounds[i] = fragment_bound(spectra[i].fragments, binning);
      }
    }
    return swept_for;
  }

  /// Whether fragment_bounds() can find what fragment_bound() does by sweeping an index: on the
  /// exact axis of a bounded search, with stretches of m/z to sweep for, where every m/z that
  /// reaches a bin of the bound lies within a stretch, so that the sweep finds it.
  bool can_sweep(Binning binning) {
    if (!bounds_from_fragments(binning == Binning::Mixed && query_.mixed_bins)) return false;
    if (settings_.second_pass && !query_.precursor.is_known()) return false;
    const FragmentReach* reach = reach_for(false);
    if (reach == nullptr || reach->mz_stretches().empty()) return false;
    const ScoreBound& bound = bound_for(false);
    return bound.finds_bins_by_mz() && each_within(bound.reach_intervals(), reach->mz_stretches());
  }

 private:
  /// Whether fragment_bound() bounds the score from the fragments: where falls_short() can hold.
  bool bounds_from_fragments(bool mixed) const {
    return !settings_.hybrid && settings_.scheme == Scheme::None && bounds_score_ && !mixed;
  }
  bool bounds(double bar) const { return bounds_score_ && bar > 0.0; }
  /// `peaks` are the library's peaks as read, or the lines that give them.
  template <typename Peaks>
  bool falls_short(const Comparison& comparison, const Peaks& peaks, bool mixed, double bar) {
    if (!bounds(bar)) return false;
    // The coverage costs more to bound, and is left out where the rest suffices.
    ScoreBound& bound = bound_for(mixed);
    return bound.of(comparison, peaks) < bar || bound.with_coverage() < bar;
  }
  /// Not on a mixed axis, where the lower end of a window may fall as its m/z rises past the seam.
  bool falls_short(const LibraryFragments& library, bool mixed, double bar) {
    if (!bounds(bar) || mixed) return false;
    return bound_for(mixed).of_fragments(settings_, query_, library) < bar;
  }
  /// From the m/z that the sweep found near, each spectrum's bound: none unless any_reaches()
  /// would find one of them to reach, and else of_fragments() from the bins that each reaches.
  void bound_near(std::size_t spectra) {
    const FragmentReach& reach = *exact_reach_;
    ScoreBound& bound = *exact_bound_;
    swept_bounds_.assign(spectra, std::nullopt);
    for (auto near = near_.begin(); near != near_.end();) {
      const std::uint32_t number = near->spectrum;
      bool reaches = false;
      reached_.clear();
      // A spectrum's m/z come in order for each shift, so each look begins where the last ended.
      FragmentReach::Cursor cursor;
      ScoreBound::Reach last_reached;
      for (; near != near_.end() && near->spectrum == number; ++near) {
        // An m/z that reaches a bin lies within one of the stretches, which hold every bin's
        // reach, and so it reaches; only of the others is that asked, until one does.
        const ScoreBound::Reach bins = bound.reached_bins(near->mz, last_reached);
        last_reached = bins;
        if (bins.low == bins.high) {
          reaches = reaches || reach.reaches(near->mz, cursor);
          continue;
        }
        reaches = true;
        reached_.push_back(bins);
      }
      if (reaches) {
        const double value = bound.of_reached(settings_, query_, reached_);
        swept_bounds_[number] =
            with_promise(value, bound.reaching(), sought_[number].fragments->mzs.size());
      }
    }
  }
  /// The bound of that value, for a spectrum of `mzs` m/z that reach a query bin `reaching` times
  /// in all, each m/z counted at each shift at which it does.
  static FragmentBound with_promise(double value, std::optional<std::size_t> reaching,
                                    std::size_t mzs) {
    if (!reaching || mzs == 0 || !std::isfinite(value)) return {value, value};
    return {value, value * std::sqrt(static_cast<double>(*reaching) / static_cast<double>(mzs))};
  }

  /// Null for a query without bins, which no fragment reaches.
  const FragmentReach* reach_for(bool mixed) {
    const BinnedSpectrum& bins = mixed ? *query_.mixed_bins : query_.exact_bins;
    if (bins.bins().empty()) return nullptr;
    std::optional<FragmentReach>& reach = mixed ? mixed_reach_ : exact_reach_;
    if (!reach) reach.emplace(bins);
    return &*reach;
  }
  /// The cells of the bound made for the comparison's bins, if one was: they tell of most m/z that
  /// no bin is within their reach. Else cells that mark nothing.
  MzCells::View reach_cells(const Comparison& comparison) const {
    const bool mixed = &comparison.binned != &query_.exact_bins;
    const std::optional<ScoreBound>& bound = mixed ? mixed_bound_ : exact_bound_;
    return bound ? bound->cells_of(comparison.binned, comparison.axis().reach()) : MzCells::View{};
  }
  ScoreBound& bound_for(bool mixed) {
    std::optional<ScoreBound>& bound = mixed ? mixed_bound_ : exact_bound_;
    if (!bound) bound.emplace(mixed ? *query_.mixed_bins : query_.exact_bins);
    return *bound;
  }

  /// False when the spectra are not to be compared, or their primary score would fall below `bar`.
  bool read_library(Comparison& comparison, const ParsedPeakLines* lines, bool mixed, double bar) {
    const bool can_shift = query_.precursor.is_known() && comparison.precursor.is_known();
    if (comparison.bins().empty() || (settings_.second_pass && !can_shift)) return false;
    // Peaks of lines parsed before carry no labels that could change them, so the bound can be
    // taken before they are made, and most spectra that it turns away never are.
    const bool bounds_lines =
        lines != nullptr && comparison.mzbin == nullptr && reads_only_peaks() && bounds(bar);
    if (bounds_lines) {
      if (!library_.settle_lines(comparison, *lines) ||
          falls_short(comparison, library_.settled_lines(), mixed, bar) ||
          !library_.take_settled_lines()) {
        return false;
      }
    } else if (!library_.read(comparison, lines)) {
      return false;
    }

    if (query_.damps_losses || settings_.rejects_peptides()) {
      comparison.peptide = comparison.mzbin == nullptr
                               ? peptide_of(comparison.record)
                               : peptide_of(*comparison.mzbin, comparison.precursor.charge);
    }
    comparison.has_labels = annotate_peaks(comparison, library_, registry_);
    if (settings_.rejects_peptides()) {
      if (comparison.has_labels) return false;
    } else if (!comparison.has_labels && query_.damps_losses && settings_.msms.peptide_filter) {
      return false;
    }
    return bounds_lines || !falls_short(comparison, library_.peaks(), mixed, bar);
  }

  /// The library's peaks in an order that spares the passes a sort: a pass keeps the order that
  /// it selects its peaks in, and greedy matching takes the strongest first.
  std::span<const LibraryPeak> peaks_to_select() {
    if (settings_.dynamic_programming || library_.in_intensity_order()) return library_.peaks();
    if (const auto ordered = library_.strongest_first()) return *ordered;
    return intensity_order_.of(library_.peaks());
  }

  void match_unshifted(const Comparison& comparison, std::span<const LibraryPeak> peaks) {
    Pass& pass = passes_.unshifted;
    pass.clear(comparison.bins().size());
    select_unshifted_peaks(comparison, peaks, registry_, pass.peaks);
    if (settings_.scheme == Scheme::Peptide && !library_.in_intensity_order()) {
      sort_by_intensity(pass.peaks);
    }
    claims_.stake(comparison, pass.peaks);
    match(comparison, comparison.weighting(), comparison.low_mz, pass);
  }

  void match_shifted(const Comparison& comparison, std::span<const LibraryPeak> peaks) {
    Pass& pass = passes_.shifted;
    pass.clear(comparison.bins().size());
    passes_.shift = mass_difference(query_.precursor, comparison.precursor);
    select_shifted_peaks(comparison, peaks, registry_, passes_.shift, pass.peaks);
    // Shifted, the library spectrum has the query's precursor.
    Weighting weighting = comparison.weighting();
    weighting.library_precursor_mz = weighting.query_precursor_mz;
    match(comparison, weighting, 0.0, pass);
    passes_.link_peaks();
    find_matched_series(passes_, registry_, matched_series_);
  }

  void match(const Comparison& comparison, const Weighting& weighting, double lowest_mz,
             Pass& pass) {
    if (settings_.dynamic_programming) {
      sort_by_mz(pass.peaks);
      aligner_.match_peaks_dp(comparison, weighting, pass);
    } else {
      // Peaks stored strongest first are taken in their order, shifted copies behind them.
      if (!library_.in_intensity_order()) sort_by_intensity(pass.peaks);
      greedy_.accumulate_matches(comparison, weighting, lowest_mz, pass, reach_cells(comparison));
    }
  }

  void report_coverage(const Comparison& comparison, MatchResult& result) const {
    if (comparison.resolves_series()) {
      CoverageCounter counter(comparison);
      counter.add_unshifted(passes_.unshifted);
      if (settings_.second_pass) {
        result.unshifted_coverage = counter.coverage();
        counter.add_shifted(passes_);
      }
      result.coverage = counter.coverage();
    }
    if (settings_.second_pass && reports_glycan_figures(settings_)) {
      result.coverage = glycan_figures(comparison, passes_, registry_, matched_series_);
    }
  }

  /// Of a spectrum whose primary score falls below `bar`, only that score is given: it cannot be
  /// listed, and so nothing else of it is ever shown. Scoring the primary pass reads nothing that
  /// scoring the unshifted one changes, so the primary scores are the same in either order.
  void score(const Comparison& comparison, MatchedPeakList* block, double bar,
             MatchResult& result) {
    Scorer scorer{
        .comparison = comparison,
        .claims = claims_,
        .evalue = settings_.uses_evalue() ? calc_match_evalue(comparison, passes_.unshifted) : 0.0,
        .precursors_agree = precursors_agree(comparison)};
    const bool unshifted_precursors_agree = scorer.precursors_agree;
    Pass* primary = &passes_.unshifted;
    if (settings_.second_pass) {
      std::optional<ShiftedPeakList> list =
          ShiftedPeakList::open(block, comparison, passes_.shifted);
      primary = &merger_.merge(comparison, passes_, list ? &*list : nullptr);
      result.delta_mass = delta_mass(comparison, passes_.shift);
      // The shift makes the precursors agree, which only glycopeptides are given credit for.
      scorer.precursors_agree =
          settings_.msms.exclude_precursor && resolves_glycans(settings_.scheme);
    }

    if (settings_.partial_score) partial_ = *primary;
    result.primary = scorer.score_msms_match(*primary, matched_series_);
    result.annotated = comparison.has_labels;
    result.replicates = replicate_count(comparison, result.primary.dot_product);
    if (result.primary.score < bar) return;

    if (settings_.partial_score) {
      // The query's side carries on from the damping that the primary score gave it.
      partial_.bins = primary->bins;
      result.partial_score = scorer.partial_spectrum_score(partial_);
    }
    if (settings_.second_pass) {
      scorer.precursors_agree = unshifted_precursors_agree;
      result.unshifted = scorer.score_msms_match(passes_.unshifted);
    }
  }

  const Settings settings_;
  const Query query_;

  // Working memory: each comparison fills what it uses anew.
  LibraryPeaks library_;
  IntensityOrder intensity_order_;
  SeriesRegistry registry_;
  std::vector<bool> matched_series_;  ///< empty without a second pass
  IsotopeClaims claims_;
  GreedyMatcher greedy_;
  Aligner aligner_;
  TwoPasses passes_;
  PassMerger merger_;
  Pass partial_;
  // Made on first use, for the binning that asks.
  std::optional<FragmentReach> exact_reach_;
  std::optional<FragmentReach> mixed_reach_;
  const bool bounds_score_;
  std::optional<ScoreBound> exact_bound_;
  std::optional<ScoreBound> mixed_bound_;
  // For fragment_bounds(), by the spectra's numbers in the index: those to sweep for, and their
  // bounds; the m/z found near the query; and the bins that one spectrum's m/z reach.
  std::vector<FragmentReach::Sought> sought_;
  std::vector<std::optional<FragmentBound>> swept_bounds_;
  std::vector<FragmentReach::NearMz> near_;
  std::vector<ScoreBound::Reach> reached_;
};

Matcher::Matcher(SpectrumRecord& query, const SearchOptions& options)
    : search_(std::make_unique<Search>(query, options)) {}

Matcher::~Matcher() = default;

bool Matcher::may_match(const LibraryFragments& library, Binning binning, double bar) {
  return search_->may_match(library, binning, bar);
}

MatchResult Matcher::match(SpectrumRecord& library, const MzbinRecord* mzbin, Binning binning,
                           MatchedPeakList* shifted_peaks, double bar) {
  return search_->compare_msms_spectra(library, mzbin, binning, shifted_peaks, bar);
}

bool Matcher::can_mark(Binning binning) { return search_->can_mark(binning); }

bool Matcher::mark_reaching(const FragmentIndex& index, Binning binning,
                            std::vector<std::uint8_t>& marks) {
  return search_->mark_reaching(index, binning, marks);
}

std::optional<FragmentBound> Matcher::fragment_bound(const LibraryFragments& library,
                                                     Binning binning) {
  return search_->fragment_bound(library, binning);
}

std::size_t Matcher::fragment_bounds(const FragmentIndex& index, Binning binning,
                                     std::span<const IndexedFragments> spectra,
                                     std::span<std::optional<FragmentBound>> bounds) {
  return search_->fragment_bounds(index, binning, spectra, bounds);
}

bool Matcher::can_sweep(Binning binning) { return search_->can_sweep(binning); }

bool Matcher::reads_only_peaks() const { return search_->reads_only_peaks(); }

MatchResult Matcher::match_parsed(SpectrumRecord& library, const ParsedPeakLines* lines,
                                  Binning binning, double bar) {
  return search_->compare_msms_spectra(library, nullptr, binning, nullptr, bar, lines);
}

}  // namespace radida::msms

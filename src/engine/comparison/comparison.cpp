// The comparison loop.
#include "engine/comparison/comparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "engine/comparison/scoped_name.h"
#include "engine/hits/hit_names.h"
#include "engine/scoring/subset_penalty.h"
#include "lookup/structure_reference.h"
#include "msms/spectra/precursor.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/tags.h"

namespace radida::engine {
namespace {

bool is_msms(const Search& search) { return search.options.letter == SearchLetter::Msms; }

bool heeds_peptide_constraints(const Search& search) {
  const SearchOptions& options = search.options;
  const bool by_precursor = options.msms.precursor_window || options.msms.precursor_one_pass;
  if (!is_msms(search)) return false;
  if (options.msms.any_precursor) return !by_precursor;
  return options.one_pass && (!by_precursor || options.inchikey_level != 0);
}

/// Spectra that the host has asked for by list or by InChIKey are wanted whatever they score.
Unscored treatment_of_unscored(const Search& search) {
  const bool key_in_name = search.constraints != nullptr &&
                           parse_tag_code(field_text(search.constraints->name)) == Tag::InchiKey;
  const bool by_key =
      search.options.one_pass && (key_in_name || search.options.inchikey_level != 0);
  return search.list.candidate_order || by_key ? Unscored::Kept : Unscored::Cut;
}

HitOrder hit_order(const Search& search) {
  if (search.list.candidate_order) return HitOrder::Candidates;
  if (search.options.rank_by_reverse) return HitOrder::Reverse;
  return search.options.rank_by_pss ? HitOrder::Partial : HitOrder::Match;
}

CandidateNeeds candidate_needs(const Search& search, const Scorer& scorer) {
  CandidateNeeds needs{
      .precursor = is_msms(search) || search.options.charge_match != ChargeMatch::Any,
      .retention_indexes = scorer.needs_retention_indexes()};
  if (is_msms(search)) {
    const EngineSizes& sizes = search.libraries.settings().sizes;
    needs.peak_text_size =
        std::max(sizes.peak_text, saturate<std::size_t>(search.query.peak_text_size));
    needs.peak_lines =
        std::max(sizes.peak_lines, saturate<std::size_t>(search.query.peak_lines_capacity));
  }
  return needs;
}

bool cache_has_all_needed(const Search& search, const Scorer& scorer) {
  const CandidateNeeds needs = candidate_needs(search, scorer);
  return !needs.precursor && !needs.retention_indexes &&
         search.options.letter != SearchLetter::Hybrid;
}

/// Of the library spectrum, its stored charge and polarity.
bool charges_agree(ChargeMatch match, const SpectrumRecord& query, std::int8_t library_charge,
                   char library_polarity) {
  const auto is_negative = [](std::int8_t charge, char polarity) {
    return charge < 0 || polarity == 'N';
  };
  const auto charge = [](std::int8_t stated) { return stated == 0 ? 1 : stated; };
  if (match == ChargeMatch::Polarity) {
    return is_negative(query.charge, query.polarity) ==
           is_negative(library_charge, library_polarity);
  }
  return match != ChargeMatch::Charge || charge(query.charge) == charge(library_charge);
}

/// Whether the search ranks by the match factor as the MS/MS engine gives it, whatever a spectrum's
/// library and position, and lists only what scores; then a spectrum that scores less than the
/// list's last place, or 0 once it is full of spectra that scored, cannot be listed.
bool lists_best_matches(const Search& search, const CandidateReader& reader) {
  const SearchOptions& options = search.options;
  return is_msms(search) && options.msms.annotation_off && !options.msms.precursor_window &&
         !reader.has_constraints() && hit_order(search) == HitOrder::Match &&
         treatment_of_unscored(search) == Unscored::Cut && !options.subset_penalty;
}

/// In the record: its nominal peaks, and its peak text if it has one.
std::size_t stored_peak_bytes(const SpectrumRecord& spectrum) {
  constexpr std::size_t kNominalPeakBytes = 4;
  std::size_t bytes = kNominalPeakBytes * static_cast<std::size_t>(std::max(spectrum.num_peaks, 0));
  const AccuratePeaks lines(spectrum);
  if (lines.form() != PeakForm::Text) return bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines.line(i).size() + 1;
  return bytes;
}

std::size_t hit_limit(const Search& search) {
  const MsmsOptions& msms = search.options.msms;
  const bool annotated = is_msms(search) && !msms.annotation_off && msms.annotation_level != 0;
  return annotated && search.list.candidate_order ? kLongHitList : kShortHitList;
}

/// For each place in the list, how many spectra a search scores ahead of its walk. Of the spectra
/// whose fragments promise most, fewer leave the bar lower for longer, and more are matched
/// in full where the walk would have passed over them; on a library of 20,000 spectra and a list
/// of 100, 300 took the fewest instructions, and 200, 400 and 600 took 1.0, 0.1 and 0.4 % more.
constexpr std::size_t kScoredAheadPerPlace = 3;

}  // namespace

SearchOutcome compare_candidate_list(const Search& search, std::span<Locator> candidates) {
  Result<std::optional<Constraints>> constraints = constraints_of(search);
  if (!constraints || candidates.empty()) return {constraints.error()};
  std::size_t capacity = hit_limit(search);
  if (search.list.candidate_order) {
    capacity = std::min(capacity, candidates.size());
  } else {
    const auto place = [](Locator locator) {
      return std::uint64_t{static_cast<std::uint8_t>(locator.library)} << 32 | locator.position;
    };
    if (!std::ranges::is_sorted(candidates, {}, place)) {
      std::ranges::stable_sort(candidates, {}, place);
    }
  }
  Comparison comparison(search, *std::move(constraints), capacity, candidates.size());
  comparison.expect(candidates);
  for (const Locator& candidate : candidates) {
    if (!comparison.compare(candidate)) break;
  }
  return comparison.finish();
}

Result<std::optional<Constraints>> constraints_of(const Search& search) {
  const SearchOptions& options = search.options;
  Waivers waivers;
  waivers.set(Waive::PrecursorWindow,
              has_precursor_window(options, search_precursor(search.query, options.msms)));
  // Any code with the polarity bit leaves polarity to the query, whatever the others ask.
  const auto polarity_bit = static_cast<std::uint8_t>(ChargeMatch::Polarity);
  waivers.set(Waive::Polarity,
              (static_cast<std::uint8_t>(options.charge_match) & polarity_bit) != 0);
  waivers.set(Waive::Peptide, !heeds_peptide_constraints(search));
  if (search.list.candidate_order)
    waivers.set({Waive::Peptide, Waive::Fields, Waive::NameOperators});
  return setup_search_constraints(search.constraints, waivers);
}

Comparison::Comparison(const Search& search, std::optional<Constraints> constraints,
                       std::size_t capacity, std::uint64_t candidate_count)
    : search_(search),
      precursor_(search_precursor(search.query, search.options.msms)),
      unscored_(treatment_of_unscored(search)),
      structure_steps_(search.list.with_structures ? capacity / 10 : 0),
      scorer_(search.query, search.options, setup_query_ri(search.query.ri, search.options),
              search.list.columns),
      reader_(search.libraries, std::move(constraints), candidate_needs(search, scorer_)),
      uses_cache_(!reader_.has_constraints() && cache_has_all_needed(search, scorer_)),
      store_(capacity, hit_order(search)),
      fragments_(lists_best_matches(search, reader_) ? search.fragments : nullptr),
      room_(std::min(capacity, search.list.max_hits)),
      tracker_(search.progress,
               fmt::format("Comparing {} library spectra with submitted spectrum. %d%% done.",
                           candidate_count),
               static_cast<double>(candidate_count + structure_steps_ + 2)) {
  if (has_precursor_window(search.options, precursor_)) {
    window_ = precursor_window(precursor_, search.options.msms.precursor_tolerance);
  }
  for (int library = 0; library < search.libraries.size(); ++library) {
    binnings_.push_back(
        binning_for(search.libraries.features_of(library), search.options, precursor_));
  }
  search.cache.begin_search();
  if (fragments_ != nullptr) fragments_->begin_search();
  if (lists_best_matches(search, reader_) && search.libraries.settings().bounds_msms_scores) {
    bar_.emplace(room_);
  }
  tracker_.step(Report::OnRise);
}

void Comparison::expect(std::span<const Locator> candidates) {
  if (uses_cache_) search_.cache.prefetch(candidates);
}

void Comparison::score_ahead(std::span<const Locator> candidates) {
  if (fragments_ == nullptr || !scorer_.reads_only_peaks() || room_ == 0) return;
  // Without a second pass far fewer spectra are matched in full, and the sweep costs more than the
  // early bar spares them.
  if (!search_.options.msms.second_pass()) return;
  // Those whose fragments promise most: the walk would match most of them in full anyway.
  screen(candidates);
  struct Pick {
    double promise;
    std::size_t place;
  };
  std::vector<Pick> picks;
  picks.reserve(screened_.size());
  for (std::size_t place = 0; place < screened_.size(); ++place) {
    const std::optional<msms::FragmentBound>& bound = screened_[place].bound;
    // A promise that is not a number orders nothing; its spectrum is walked as it comes.
    if (bound && !std::isnan(bound->promise)) picks.push_back({bound->promise, place});
  }
  const auto higher = [](const Pick& a, const Pick& b) {
    return a.promise > b.promise || (a.promise == b.promise && a.place < b.place);
  };
  const std::size_t count = std::min(picks.size(), kScoredAheadPerPlace * room_);
  std::ranges::partial_sort(picks, picks.begin() + static_cast<std::ptrdiff_t>(count), higher);
  picks.resize(count);

  // The best first, so that the bar rises soonest and spares the matching of the rest.
  for (const Pick& pick : picks) {
    const Locator candidate = candidates[pick.place];
    const KeptSpectrum kept{*fragments_->recall_fragments(candidate, screened_[pick.place].number),
                            fragments_->recall_record(candidate)};
    if (!kept.record) continue;
    restore_kept_record(kept, candidate, reader_.spectrum());
    ahead_.push_back({pick.place, rate(candidate, &kept)});
  }
  std::ranges::sort(ahead_, {}, &ScoredAhead::place);
}

void Comparison::screen(std::span<const Locator> candidates) {
  // The first recall of a library's spectrum checks its revision, and where that changed, the cache
  // lets go of every spectrum and its index, also those recalled before: the screen stops there
  // and is made again from the start, when every library that it recalled from has been checked.
  while (!screen_once(candidates)) {
  }
}

bool Comparison::screen_once(std::span<const Locator> candidates) {
  const std::uint64_t generation = fragments_->generation();
  // The kept spectra that the fragment index holds are bounded together, in each binning, where
  // the search can sweep the index.
  constexpr std::size_t kBinnings = 2;
  std::array<std::optional<const msms::FragmentIndex*>, kBinnings> indexes;
  std::array<bool, kBinnings> sweeps{};
  std::array<std::vector<msms::Matcher::IndexedFragments>, kBinnings> indexed;
  std::array<std::vector<std::size_t>, kBinnings> places;
  screened_.clear();
  screened_.reserve(candidates.size());
  for (std::size_t place = 0; place < candidates.size(); ++place) {
    const Locator candidate = candidates[place];
    const std::optional<KeptFragments> kept = recall_kept(candidate);
    if (fragments_->generation() != generation) return false;
    Screened& screened = screened_.emplace_back(
        Screened{kept.has_value(), false, kept ? kept->number : 0, std::nullopt});
    if (!kept || !is_comparable(*kept)) continue;
    screened.comparable = true;
    const msms::Binning binning = binning_of(candidate.library);
    const msms::LibraryFragments fragments{kept->mzs, kept->precursor_mz, kept->settled_charge};
    const auto in = static_cast<std::size_t>(binning);
    if (!indexes.at(in)) {
      indexes[in] = fragment_index_for(binning);
      sweeps[in] = scorer_.can_sweep(binning);
    }
    if (const msms::FragmentIndex* index = *indexes[in]; index != nullptr && sweeps[in] &&
                                                         kept->number < index->size() &&
                                                         index->sweeps(kept->number)) {
      if (indexed[in].empty()) {
        indexed[in].reserve(candidates.size() - place);
        places[in].reserve(candidates.size() - place);
      }
      indexed[in].push_back({kept->number, fragments});
      places[in].push_back(place);
      continue;
    }
    if (!may_reach(*kept, binning)) continue;
    screened.bound = scorer_.fragment_bound(fragments, binning);
  }
  std::vector<std::optional<msms::FragmentBound>> bounds;
  for (std::size_t in = 0; in < kBinnings; ++in) {
    if (indexed[in].empty()) continue;
    bounds.resize(indexed[in].size());
    scorer_.fragment_bounds(**indexes[in], static_cast<msms::Binning>(in), indexed[in], bounds);
    for (std::size_t i = 0; i < bounds.size(); ++i) screened_[places[in][i]].bound = bounds[i];
  }
  return true;
}

bool Comparison::compare(const Locator& candidate) {
  const std::size_t place = place_++;
  if (next_ahead_ < ahead_.size() && ahead_[next_ahead_].place == place) {
    // Scored and offered to the bar already: only kept here.
    const KeptSpectrum kept{*fragments_->recall_fragments(candidate, screened_[place].number),
                            fragments_->recall_record(candidate)};
    restore_kept_record(kept, candidate, reader_.spectrum());
    keep(candidate, ahead_[next_ahead_++].rated, kept.fragments.stored_charge, &kept);
    return !tracker_.step();
  }
  const bool in_candidate_order = search_.list.candidate_order;
  std::optional<KeptFragments> fragments;
  if (place < screened_.size() && screened_[place].kept) {
    if (passes_over(screened_[place])) return !tracker_.step();
    fragments = fragments_->recall_fragments(candidate, screened_[place].number);
  } else {
    fragments = recall_kept(candidate);
    if (fragments && passes_over(candidate, *fragments)) return !tracker_.step();
  }
  // Only searches that may pass over spectra keep them, and none of those lists candidates in
  // their order. Passing over has found that the spectrum is comparable.
  if (fragments && scorer_.reads_only_peaks()) {
    if (const KeptSpectrum kept{*fragments, fragments_->recall_record(candidate)}; kept.record) {
      restore_kept_record(kept, candidate, reader_.spectrum());
      score_and_keep(candidate, &kept);
      return !tracker_.step();
    }
  }
  // Reading an mzbin record may turn the locator into its data record's, or into one that holds the
  // spectrum's ID; the rest of the step uses that one.
  Locator read_as = candidate;
  if (read(read_as) != Status::Ok) {
    outcome_.status = Status::CandidateUnreadable;
    return false;
  }
  const bool comparable = is_comparable(reader_.spectrum());
  if (!comparable && in_candidate_order) {
    outcome_.status = Status::HitLost;
    return false;
  }
  const std::int8_t stored_charge = reader_.spectrum().charge;
  if (comparable && reader_.meets_constraints()) score_and_keep(read_as);
  if (fragments_ != nullptr && !fragments && !names_mzbin_record(read_as)) {
    remember_compared(stored_charge);
  }
  return !tracker_.step() && !(in_candidate_order && store_.full());
}

SearchOutcome Comparison::finish() {
  const bool failed = outcome_.status == Status::CandidateUnreadable;
  if (failed || tracker_.cancelled() || outcome_.compared == 0) return outcome_;
  if (!search_.list.candidate_order) tracker_.step(Report::Now);

  std::vector<Hit> hits = std::move(store_).take_ranked(search_.list.max_hits);
  if (structure_steps_ > 0)
    tracker_.set_step_size(static_cast<double>(structure_steps_) /
                           static_cast<double>(hits.size()));
  HitList list = complete_hit_list(search_.libraries, std::move(hits), search_.options,
                                   search_.list, unscored_, tracker_);
  tracker_.finish();
  if (tracker_.cancelled()) return outcome_;
  return {list.lost_hit ? Status::HitLost : outcome_.status, std::move(list), outcome_.compared};
}

Status Comparison::read(Locator& candidate) {
  if (names_mzbin_record(candidate)) return reader_.read_mzbin(candidate);
  if (uses_cache_ && search_.cache.recall(candidate, reader_.spectrum())) return Status::Ok;
  const Status status = reader_.read(candidate);
  if (uses_cache_ && status == Status::Ok) search_.cache.remember(reader_.spectrum());
  return status;
}

bool Comparison::is_comparable(const SpectrumRecord& spectrum) const {
  const SearchOptions& options = search_.options;
  if (options.letter == SearchLetter::Hybrid &&
      (query_weight(search_.query, options) == 0 || spectrum.mw <= 1)) {
    return false;
  }
  return charges_agree(options.charge_match, search_.query, spectrum.charge, spectrum.polarity) &&
         (!window_ || window_->contains(spectrum.precursor_mz));
}

bool Comparison::is_comparable(const KeptFragments& kept) const {
  return charges_agree(search_.options.charge_match, search_.query, kept.stored_charge,
                       kept.polarity) &&
         (!window_ || window_->contains(kept.precursor_mz));
}

/// Nothing unless the search may pass over spectra and has kept this one.
inline std::optional<KeptFragments> Comparison::recall_kept(Locator candidate) {
  if (fragments_ == nullptr || names_mzbin_record(candidate)) return std::nullopt;
  return fragments_->recall_fragments(candidate);
}

/// True for a kept spectrum that is not to be compared, or that would score 0 where enough others
/// have scored more to fill the list, or less than the list's last place. The latter two are
/// counted as compared, as they would have been.
bool Comparison::passes_over(Locator candidate, const KeptFragments& kept) {
  if (!is_comparable(kept)) return true;
  if (scored_above_zero_ < room_) return false;
  const msms::Binning binning = binning_of(candidate.library);
  const double bar = bar_ ? bar_->in_percent() : 0.0;
  if (may_reach(kept, binning) &&
      scorer_.may_match({kept.mzs, kept.precursor_mz, kept.settled_charge}, binning, bar)) {
    return false;
  }
  ++outcome_.compared;
  return true;
}

bool Comparison::may_reach(const KeptFragments& kept, msms::Binning binning) {
  std::optional<ReachMarks>& reach = reach_marks_.at(static_cast<std::size_t>(binning));
  if (!reach || reach->generation != fragments_->generation()) {
    reach = ReachMarks{fragments_->generation(), false, {}};
    const msms::FragmentIndex* index = fragment_index_for(binning);
    reach->known = index != nullptr && scorer_.mark_reaching(*index, binning, reach->marks);
  }
  // Spectra kept after the index was made are not in it.
  return !reach->known || kept.number >= reach->marks.size() || reach->marks[kept.number] != 0;
}

const msms::FragmentIndex* Comparison::fragment_index_for(msms::Binning binning) {
  // A search whose screen the index cannot answer does not make one.
  return scorer_.can_mark(binning) ? fragments_->fragment_index() : nullptr;
}

inline bool Comparison::passes_over(const Screened& screened) {
  if (!screened.comparable) return true;
  if (scored_above_zero_ < room_) return false;
  const double bar = bar_ ? bar_->in_percent() : 0.0;
  // As Scorer::may_match() would find with that bar.
  if (screened.bound && !(bar > 0.0 && screened.bound->value < bar)) return false;
  ++outcome_.compared;
  return true;
}

/// Its hit's name is the one that it would be given now, after the MS/MS engine settled its charge.
void Comparison::remember_compared(std::int8_t stored_charge) {
  SpectrumRecord& spectrum = reader_.spectrum();
  const auto settled = static_cast<std::int8_t>(msms::settled_charge(spectrum));
  const HitName name = msms_name();
  fragments_->remember(spectrum, {stored_charge, settled, &name, stored_peak_bytes(spectrum)});
}

void Comparison::score_and_keep(Locator locator, const KeptSpectrum* kept) {
  // Before the MS/MS engine settles it.
  const std::int8_t stored_charge =
      kept ? kept->fragments.stored_charge : reader_.spectrum().charge;
  keep(locator, rate(locator, kept), stored_charge, kept);
}

Comparison::Rated Comparison::rate(Locator locator, const KeptSpectrum* kept) {
  SpectrumRecord& spectrum = reader_.spectrum();
  Rated rated{score(spectrum, locator.library, kept), false};
  Scores& scores = rated.values.scores;
  rated.scored = scores.match > 0 || scores.ranking_reverse > 0 || scores.partial > 0;
  if (search_.options.subset_penalty &&
      !is_user_library(search_.libraries.kind_of(locator.library)))
    apply_subset_penalty(scores, spectrum.subset_mask);
  if (scores.match > 0 || scores.ranking_reverse > 0) ++scored_above_zero_;
  // What fell short of the bar was not scored, and could not have been listed.
  if (bar_ && (rated.scored || !(bar_->in_percent() > 0.0))) bar_->offer(scores.match);
  return rated;
}

void Comparison::keep(Locator locator, const Rated& rated, std::int8_t stored_charge,
                      const KeptSpectrum* kept) {
  SpectrumRecord& spectrum = reader_.spectrum();
  const bool from_main = !is_user_library(search_.libraries.kind_of(locator.library));
  const HitValues& values = rated.values;
  const bool scored = rated.scored;
  ++outcome_.compared;
  // A spectrum scored ahead may meet a higher bar here than when it was scored; that it scored
  // nothing under either shows that enough others scored to fill the list.
  if (bar_ && !scored && bar_->in_percent() > 0.0) return;

  Hit* hit = store_.admit(locator, values);
  if (hit == nullptr) return;
  hit->from_main = from_main;
  hit->id_word = lookup::cas_or_catalogue_key(spectrum.cas, spectrum.library_number);
  hit->structure.number = spectrum.structure_ref.number;
  if (is_msms(search_)) {
    hit->charge = stored_charge;
    const bool named = scored || unscored_ == Unscored::Kept || peptide_to_annotate();
    if (!named) {
      hit->name = {};
    } else if (kept) {
      const KeptRecord& record = *kept->record;
      hit->name = {std::string(record.name), std::string(record.shown_name), record.has_named_mods};
    } else {
      hit->name = msms_name();
    }
  } else {
    hit->name.text = field_text(spectrum.name);
  }
}

HitValues Comparison::score(SpectrumRecord& spectrum, int library, const KeptSpectrum* kept) {
  if (!is_msms(search_))
    return scorer_.score_library_spectrum(spectrum, {.mzbin = reader_.mzbin()});
  const msms::Binning binning = binning_of(library);
  const double bar = bar_ ? bar_->in_percent() : 0.0;
  if (kept) {
    const KeptRecord& record = *kept->record;
    return scorer_.score_parsed_spectrum(spectrum, record.lines ? &*record.lines : nullptr,
                                         record.has_accurate_peaks, binning, bar);
  }

  // To annotate a peptide's peaks, the MS/MS engine must find its sequence in the name.
  std::optional<ScopedName> renamed;
  if (const auto peptide = peptide_to_annotate()) renamed.emplace(spectrum, *peptide);
  return scorer_.score_library_spectrum(spectrum, {reader_.mzbin(), binning, nullptr, bar});
}

msms::Binning Comparison::binning_of(int library) const {
  if (library >= 0 && library < std::ssize(binnings_)) return binnings_[library];
  return binning_for(search_.libraries.features_of(library), search_.options, precursor_);
}

std::optional<std::string> Comparison::peptide_to_annotate() {
  if (search_.options.msms.annotation_off) return std::nullopt;
  return tagged_peptide_name(reader_.spectrum(), reader_.stored_names());
}

HitName Comparison::msms_name() {
  return reader_.has_data_record() ? msms_hit_name(reader_.spectrum(), reader_.stored_names())
                                   : msms_hit_name(reader_.spectrum(), *reader_.mzbin());
}

}  // namespace radida::engine

// Making the ranked hits of a search into the list that the host receives.
#include "engine/hits/hit_list.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <tuple>
#include <utility>

#include "engine/hits/probabilities.h"
#include "engine/hits/same_compound.h"
#include "lookup/structure_reference.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/reading/spectrum_reader.h"
#include "storage/spectrum/names/compound_name.h"

namespace radida::engine {
namespace {

/// Probabilities mean something only in a list that is ranked by match factor.
bool ranked_by_match(const SearchOptions& options, const ListOptions& list_options) {
  return !options.rank_by_reverse && !options.rank_by_pss && !list_options.candidate_order;
}

bool scores_nothing(const Hit& hit) { return hit.values.scores == Scores{}; }
bool ranks_nothing(const Hit& hit) {
  return hit.values.scores.match == 0 && hit.values.scores.ranking_reverse == 0;
}
bool has_odds(const Hit& hit) { return hit.values.odds > 0.0; }

/// Removes the first worthless hit and all behind it, and gives them.
std::vector<Hit> cut_from_first(std::vector<Hit>& hits, bool (*worthless)(const Hit&)) {
  const auto first = std::ranges::find_if(hits, worthless);
  std::vector<Hit> cut(std::make_move_iterator(first), std::make_move_iterator(hits.end()));
  hits.erase(first, hits.end());
  return cut;
}

/// A hit that was read from an mzbin record alone is known by its ID. False if that leads nowhere.
bool locate_data_record(LibrarySet& libraries, Hit& hit) {
  const std::uint32_t position = hit.locator.position;
  if ((position & kIdMark) == 0) return true;
  const std::optional<Locator> found =
      find_spectrum(libraries, hit.locator.library, position & ~kIdMark);
  if (!found) return false;
  hit.locator = *found;
  hit.id = position & ~kIdMark;
  return true;
}

void locate_data_records(LibrarySet& libraries, const ListOptions& list_options, HitList& list) {
  for (auto hit = list.hits.begin(); hit != list.hits.end();) {
    if (locate_data_record(libraries, *hit)) {
      ++hit;
    } else {
      list.lost_hit = list_options.candidate_order;
      hit = list.hits.erase(hit, list.lost_hit ? list.hits.end() : hit + 1);
    }
  }
}

void expand_names(const LibrarySet& libraries, std::span<Hit> hits, std::size_t length) {
  for (Hit& hit : hits) {
    std::string& name = hit.name.text;
    name = expanded_name(name, readable_name_options(libraries.kind_of(hit.locator.library)));
    if (name.size() > length) name.resize(length);
  }
}

/// The drop to a hit that scores nothing speaks for the top hit, even if it is then cut.
void weigh_identity_hits(HitList& list, Unscored unscored) {
  const FirstHits firsts = first_hits_of_compounds(list.hits);
  list.top_probability = top_hit_probability(list.hits, firsts);
  if (unscored == Unscored::Cut) cut_from_first(list.hits, scores_nothing);
  assign_hit_probabilities(list.hits, firsts);
}

void weigh_msms_hits(std::span<Hit> hits, const MsmsOptions& options, Unscored unscored) {
  if (unscored == Unscored::Cut) hits = {hits.begin(), std::ranges::find_if_not(hits, has_odds)};
  const FirstHits firsts = group_hits(hits);
  if (options.shifted_peaks) return;
  if (std::ranges::none_of(hits, [](const Hit& hit) { return hit.values.annotated; })) {
    assign_hit_probabilities(hits, firsts);
    return;
  }
  if (options.weigh_replicates) weigh_odds_by_replicates(hits);
  assign_msms_probabilities(hits, firsts);
}

void resolve_structures(LibrarySet& libraries, std::span<Hit> hits, ProgressTracker& tracker) {
  for (Hit& hit : hits) {
    if (tracker.cancelled()) return;
    hit.structure.kind = RADIDA_STORE_UNDECIDED;
    hit.structure.library = static_cast<std::uint8_t>(hit.locator.library);
    // A data record that was read for scoring has told all it knows, so its position is withheld.
    const lookup::SpectrumClues clues{hit.id, hit.locator.library,
                                      hit.id != 0 ? hit.locator.position : 0, hit.id_word};
    // Without a structure the reference is cleared, which says all.
    std::ignore = lookup::resolve_structure_reference(libraries, clues, hit.structure);
    tracker.step();
  }
}

}  // namespace

HitList complete_hit_list(LibrarySet& libraries, std::vector<Hit> hits,
                          const SearchOptions& options, const ListOptions& list_options,
                          Unscored unscored, ProgressTracker& tracker) {
  const bool msms = options.letter == SearchLetter::Msms;
  const bool by_match = ranked_by_match(options, list_options);
  const bool msms_by_match = msms && by_match;
  if (!msms_by_match && !options.one_pass) unscored = Unscored::Kept;

  HitList list{.hits = std::move(hits)};
  if (!msms) expand_names(libraries, list.hits, list_options.name_length);
  if (by_match && is_identity(options.letter)) {
    weigh_identity_hits(list, unscored);
  } else if (unscored == Unscored::Cut && msms_by_match) {
    list.unranked = cut_from_first(list.hits, ranks_nothing);
  } else if (unscored == Unscored::Cut) {
    cut_from_first(list.hits, scores_nothing);
  }
  list.has_column_values =
      !list.hits.empty() && (!msms || list_options.candidate_order || has_odds(list.hits.front()));
  if (msms_by_match) {
    weigh_msms_hits(list.hits, options.msms, unscored);
  } else if (list_options.with_marks) {
    group_hits(list.hits);
  }
  // Marks and probabilities were given with every hit in place; a dropped hit leaves them as they
  // are.
  locate_data_records(libraries, list_options, list);
  if (list_options.with_structures) resolve_structures(libraries, list.hits, tracker);
  return list;
}

}  // namespace radida::engine

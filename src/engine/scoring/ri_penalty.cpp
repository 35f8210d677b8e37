// Comparing retention indexes.
#include "engine/scoring/ri_penalty.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace radida::engine {
namespace {

/// How comparable two indexes are, best first. A better kinship beats a smaller distance.
enum class Kinship : std::uint8_t { Same, SameEstimated, Cross, CrossEstimated, None };

LibraryRi measured_index(const SpectrumRecord& library, int slot) {
  return {static_cast<std::int32_t>(ri_slot(library.ri, slot).value),
          ri_slot_type(library.ri, slot)};
}

// A stored value of 0 means that there is no estimate.
std::optional<LibraryRi> estimated_index(const SpectrumRecord& library) {
  const auto value = static_cast<std::int32_t>(PackedRi::from_word(library.ri_estimated).value);
  if (value == 0) return std::nullopt;
  return LibraryRi{value, RiType::Estimated};
}

Kinship measured_kinship(const QueryRi& query, const QueryRiEntry& entry, RiType type) {
  const Kinship by_role = entry.role == RiRole::Cross ? Kinship::Cross : Kinship::Same;
  if (type == RiType::Any) return Kinship::Same;
  if (type == RiType::Unspecified) {
    return query.use_unspecified && entry.role != RiRole::Unrelated ? by_role : Kinship::None;
  }
  if (type == entry.type) return by_role;
  return query.cross_match && type == other_non_polar(entry.type) ? Kinship::Cross : Kinship::None;
}

/// Estimates are made for the semi-standard non-polar column.
Kinship estimated_kinship(const QueryRi& query, const QueryRiEntry& entry) {
  // Asks how a measured index of that column would relate to the entry, then lowers the answer to
  // its estimated counterpart.
  switch (measured_kinship(query, entry, RiType::SemiStandardNonPolar)) {
    case Kinship::Same:
      return Kinship::SameEstimated;
    case Kinship::Cross:
      return Kinship::CrossEstimated;
    default:
      return Kinship::None;
  }
}

double penalty_for(std::int64_t distance, const QueryRi& query) {
  constexpr double kPerFactorWithoutWindow = 1000.0;
  constexpr double kProhibitiveFactor = 100000.0;
  // Without a window every difference costs the same, whatever its size. Returning here also keeps
  // the division below from meeting a window of 0.
  if (query.window == 0) return distance > 0 ? query.factor * kPerFactorWithoutWindow : 0.0;
  // Counts windows beyond the first. A window of 10, a factor of 50 and a distance of 25 give 50 *
  // (2.5 - 1) = 75; a distance of 10 costs nothing.
  const double excess = static_cast<double>(distance) / query.window - 1.0;
  const double factor = query.factor == UINT16_MAX ? kProhibitiveFactor : query.factor;
  return excess > 0.0 ? factor * excess : 0.0;
}

/// The measured index of that type, or else the estimate if it is of that type.
std::optional<LibraryRi> index_of_type(const SpectrumRecord& library, RiType type) {
  for (int slot = 0; slot < ri_slot_count(library.ri); ++slot) {
    if (ri_slot_type(library.ri, slot) == type) return measured_index(library, slot);
  }
  return type == RiType::SemiStandardNonPolar ? estimated_index(library) : std::nullopt;
}

std::optional<LibraryRi> index_to_show(const SpectrumRecord& library, const QueryRi& query) {
  // Without measured indexes only the estimate can be shown, and only if some entry could be
  // compared with it.
  if (ri_slot_count(library.ri) == 0) {
    const bool comparable = std::ranges::any_of(query.entries, [&](const QueryRiEntry& entry) {
      return estimated_kinship(query, entry) != Kinship::None;
    });
    return comparable ? estimated_index(library) : std::nullopt;
  }
  // With several entries there is no single column type to choose by.
  if (query.entries.size() != 1) return std::nullopt;

  const LibraryRi first = measured_index(library, 0);
  if (first.type == RiType::Any || (first.type == RiType::Unspecified && query.use_unspecified)) {
    return first;
  }
  const QueryRiEntry& entry = query.entries.front();
  // The entry's own type comes first. For the semi-standard column this includes the estimate,
  // which therefore goes before a measured index of the other non-polar column.
  if (const auto own = index_of_type(library, entry.type)) return own;
  const std::optional<RiType> other = other_non_polar(entry.type);
  const bool may_cross = entry.role == RiRole::ChosenOrCross || entry.role == RiRole::Cross;
  return may_cross && other ? index_of_type(library, *other) : std::nullopt;
}

char display_letter(RiType type) {
  if (type == RiType::SemiStandardNonPolar) return 'S';
  if (type == RiType::Any) return 'A';
  // For the remaining types the enumerator's value serves as the letter.
  return static_cast<char>(type);
}

}  // namespace

std::optional<RiMatch> ri_penalty(const SpectrumRecord& library, const QueryRi& query,
                                  std::int64_t shift) {
  std::optional<RiMatch> best;
  // Only a strictly lower rank is accepted, and no distance is below 0, so an index of kinship
  // None can never become the best.
  std::pair<Kinship, std::int64_t> best_rank{Kinship::None, 0};
  for (const QueryRiEntry& entry : query.entries) {
    // A value of 0 marks the placeholder of a search without a penalty, so there is nothing to
    // compare.
    if (entry.value == 0) break;
    // Held at 0 when the shift exceeds the index: 1200 with a shift of 1300 is expected at 0.
    const std::int64_t expected = std::max<std::int64_t>(entry.value - shift, 0);
    const auto consider = [&](LibraryRi index, Kinship kinship) {
      // Pairs compare by kinship first, so Same at a distance of 80 beats Cross at 5. On a tie the
      // earlier index stays.
      const std::pair<Kinship, std::int64_t> rank{kinship, std::abs(expected - index.value)};
      if (rank >= best_rank) return;
      best_rank = rank;
      best = RiMatch{index, penalty_for(rank.second, query)};
    };
    for (int slot = 0; slot < ri_slot_count(library.ri); ++slot) {
      const LibraryRi index = measured_index(library, slot);
      if (index.value == 0) break;
      consider(index, measured_kinship(query, entry, index.type));
    }
    // The estimate competes even where measured indexes exist, but it wins only against a lesser
    // kinship.
    if (const auto index = estimated_index(library))
      consider(*index, estimated_kinship(query, entry));
  }
  return best;
}

float ri_column_value(const SpectrumRecord& library, const QueryRi& query,
                      const std::optional<RiMatch>& match) {
  if (!query.shown) return 0.0F;
  // An index that was compared is the one shown, so that column and penalty refer to the same
  // value.
  const std::optional<LibraryRi> index = match ? match->index : index_to_show(library, query);
  if (!index) return 0.0F;
  constexpr std::int32_t kLetterUnit = PackedRi::kMaxValue + 1;
  // Packs two things into one number: the remainder by kLetterUnit is the index and the quotient
  // is the letter's code. A semi-standard index of 1200 becomes 1200 + 83 * kLetterUnit.
  return static_cast<float>(index->value + kLetterUnit * display_letter(index->type));
}

}  // namespace radida::engine

// Choosing the retention indexes of the query that a search goes by.
#include "engine/scoring/query_ri.h"

#include <algorithm>

namespace radida::engine {
namespace {

// Reduces a query's stored retention indexes to the entries that library spectra are compared
// with. setup_query_ri reads the column choice from the option bits, copies the stored slots and
// lets entry_for pick the index that serves for the chosen column. It then settles whether a
// penalty applies, and only after that which entries remain: a placeholder of value 0, the one
// fitting index, or all measured ones.
constexpr unsigned kColumnTypeBits =
    RADIDA_RI_SEMI_STANDARD | RADIDA_RI_NON_POLAR | RADIDA_RI_POLAR;

bool has(const RiOptions& options, radida_ri_option option) { return (options.bits & option) != 0; }

/// The column type that the host has chosen, and the one that may stand in for it.
struct ColumnChoice {
  RiType type;
  std::optional<RiType> cross;

  RiRole own_role() const { return cross ? RiRole::ChosenOrCross : RiRole::Chosen; }
};

// Exactly one of the three type bits must be set. None or several give nothing, and setup_query_ri
// then returns an empty result.
std::optional<ColumnChoice> column_choice(const RiOptions& options) {
  RiType type{};
  switch (options.bits & kColumnTypeBits) {
    case RADIDA_RI_SEMI_STANDARD:
      type = RiType::SemiStandardNonPolar;
      break;
    case RADIDA_RI_NON_POLAR:
      type = RiType::StandardNonPolar;
      break;
    case RADIDA_RI_POLAR:
      type = RiType::StandardPolar;
      break;
    default:
      return std::nullopt;
  }
  // The polar column has no counterpart, so it gets no cross type even when cross matching is on.
  return ColumnChoice{type,
                      has(options, RADIDA_RI_CROSS_MATCH) ? other_non_polar(type) : std::nullopt};
}

std::vector<QueryRiEntry> entries_of(const RiBlock& block) {
  std::vector<QueryRiEntry> entries;
  entries.reserve(kRiSlots);
  for (int slot = 0; slot < ri_slot_count(block); ++slot) {
    entries.push_back(
        {static_cast<std::int32_t>(ri_slot(block, slot).value), ri_slot_type(block, slot)});
  }
  return entries;
}

bool is_lone(const std::vector<QueryRiEntry>& measured, RiType type) {
  return measured.size() == 1 && measured.front().type == type;
}

/// The measured index that serves for the chosen column.
std::optional<QueryRiEntry> entry_for(const std::vector<QueryRiEntry>& measured,
                                      const ColumnChoice& choice) {
  // A lone index without a definite type is taken as measured on the chosen column and relabelled
  // so.
  if (is_lone(measured, RiType::Any) || is_lone(measured, RiType::Unspecified)) {
    return QueryRiEntry{measured.front().value, choice.type, choice.own_role()};
  }
  const auto own = std::ranges::find(measured, choice.type, &QueryRiEntry::type);
  if (own != measured.end()) return QueryRiEntry{own->value, own->type, choice.own_role()};
  // Reached only without an index of the chosen type. An empty cross type equals no entry's type,
  // so nothing is found then.
  for (const QueryRiEntry& entry : measured) {
    if (entry.type == choice.cross) return QueryRiEntry{entry.value, entry.type, RiRole::Cross};
  }
  return std::nullopt;
}

}  // namespace

bool names_ri_column_type(const RiOptions& options) {
  return (options.bits & kColumnTypeBits) != 0;
}

std::optional<RiType> other_non_polar(RiType type) {
  if (type == RiType::SemiStandardNonPolar) return RiType::StandardNonPolar;
  if (type == RiType::StandardNonPolar) return RiType::SemiStandardNonPolar;
  return std::nullopt;
}

QueryRi setup_query_ri(const RiBlock& query, const SearchOptions& options, LoneUnspecifiedRi lone) {
  if (options.letter == SearchLetter::Msms || options.letter == SearchLetter::MsmsInEi) return {};
  const std::optional<ColumnChoice> choice = column_choice(options.ri);
  if (!choice) return {};

  QueryRi ri{
      .shown = options.columns.ri,
      .cross_match = has(options.ri, RADIDA_RI_CROSS_MATCH),
      .use_unspecified = has(options.ri, RADIDA_RI_USE_USER),
      .window = options.ri.window,
      .factor = options.ri.factor,
  };
  const std::vector<QueryRiEntry> measured = entries_of(query);
  // Drops the whole result, so the "RI" column stays empty as well as the penalty.
  if (is_lone(measured, RiType::Unspecified) && lone == LoneUnspecifiedRi::ByOption &&
      !ri.use_unspecified) {
    return {};
  }

  const std::optional<QueryRiEntry> fitting = entry_for(measured, *choice);
  // Without the strict option, indexes of other types still allow a penalty even though none fits
  // the choice.
  const bool any_type_will_do = !has(options.ri, RADIDA_RI_STRICT_TYPE) && !measured.empty();
  ri.penalised = has(options.ri, RADIDA_RI_PENALTY) && (fitting || any_type_will_do);
  if (!ri.penalised) {
    // The value 0 stops ri_penalty at once, while type and role still steer what the "RI" column
    // shows.
    ri.entries = {{0, choice->type, choice->own_role()}};
  } else if (fitting) {
    ri.entries = {*fitting};
  } else {
    // Each of several indexes is compared within its own column type only.
    ri.entries = measured;
    ri.cross_match = ri.cross_match && measured.size() == 1;
  }
  return ri;
}

}  // namespace radida::engine

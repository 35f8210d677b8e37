// Retention indexes: lists and packed forms.
#include "storage/spectrum/ri/retention_index.h"

#include <cstring>

#include "base/numbers.h"

namespace radida {
namespace {

struct TypeNames {
  RiType type;
  std::string_view short_name;
  std::string_view long_name;
};

constexpr std::array<TypeNames, 5> kTypeNames{{
    {RiType::SemiStandardNonPolar, "s", "SemiStdNP"},
    {RiType::StandardNonPolar, "n", "StdNP"},
    {RiType::StandardPolar, "p", "StdPolar"},
    {RiType::Any, "a", "Any"},
    {RiType::Unspecified, "u", "User"},
}};

/// Nothing when the value does not fit.
std::optional<PackedRi> packed(const RetentionIndex& index, std::uint32_t least_count) {
  const auto value = round_half_up<std::uint32_t>(index.value);
  // The rounded value decides: 0.4 becomes 0 and is refused, 16383.4 becomes 16383 and stays.
  // Anything above kMaxValue would run into the deviation's bits of the word.
  if (value == 0 || value > PackedRi::kMaxValue) return std::nullopt;
  // Deviation and count are capped, not refused: a deviation of 300 is stored as 255.
  return PackedRi{
      value, std::min(round_half_up<std::uint32_t>(index.deviation), PackedRi::kMaxDeviation),
      std::clamp(saturate<std::uint32_t>(index.count), least_count, PackedRi::kMaxCount)};
}

PackedRiSet pack(RiList& list, std::uint32_t least_count_for_any) {
  // The order is that of the letters, M N P S U V, so with an Unspecified entry at the front only
  // an Estimated one can follow.
  list.sort_by_type();
  PackedRiSet set;
  if (!list.empty() && list.front().type == RiType::Unspecified && list.front().value < 0.5) {
    // The removal marker takes a slot with value 0 and count 1. The loop below cannot add it,
    // since packed() refuses a value of 0.
    add_ri_slot(set.block, RiType::Unspecified, PackedRi{.count = 1}.word());
  }
  for (const RetentionIndex& index : list.entries()) {
    const auto fields = packed(index, index.type == RiType::Any ? least_count_for_any : 1);
    if (!fields) continue;
    if (index.type == RiType::Estimated) {
      set.estimated = fields->word();
    } else {
      add_ri_slot(set.block, index.type, fields->word());
    }
  }
  return set;
}

}  // namespace

std::string_view ri_type_name(RiType type, RiNames names) {
  const auto* const row = std::ranges::find(kTypeNames, type, &TypeNames::type);
  if (row == kTypeNames.end()) return {};
  return names == RiNames::Short ? row->short_name : row->long_name;
}

RiType ri_type_hint(std::uint32_t option_bits) {
  // Just one of the three bits must be set: 0b1010 gives StandardNonPolar, as higher bits are
  // masked off, while 0b011 names two columns and gives Unspecified.
  switch (option_bits & 0b111) {
    case 0b001:
      return RiType::SemiStandardNonPolar;
    case 0b010:
      return RiType::StandardNonPolar;
    case 0b100:
      return RiType::StandardPolar;
    default:
      return RiType::Unspecified;
  }
}

void RiList::add_item(RetentionIndex item) {
  const bool is_unspecified = item.type == RiType::Unspecified;
  // "u=0" gets through as the removal marker. Once its count is raised to 1 below, it equals
  // kRiRemovalMarker.
  if (item.value < 1.0 && !(is_unspecified && item.value == 0.0)) return;
  if (item.type == RiType::Any) {
    clear();
    item.deviation = 0.0;
    // pack_ri_list() stores this as 1, pack_ri_list_ext() as 0.
    item.count = 0;
  } else {
    if (size_ == 1 && front().type == RiType::Unspecified) clear();
    if (item.count == 0) item.count = 1;
  }

  const std::span<RetentionIndex> in_use(entries_.data(), size_);
  // Comes before the test for a full list, so a repeated type is updated even there: "s=1234
  // s=1240" ends as 1240.
  if (const auto same = std::ranges::find(in_use, item.type, &RetentionIndex::type);
      same != in_use.end()) {
    *same = item;
    return;
  }
  if (full() || (is_unspecified && !empty())) return;
  if (item.type == RiType::Estimated && kind_ == Kind::Measured) return;
  push_back(item);
  has_keyword_entry_ = true;
}

void RiList::assign(const RetentionIndex& index) {
  clear();
  push_back(index);
}

void RiList::push_back(const RetentionIndex& index) {
  if (!full()) entries_[size_++] = index;
}

void RiList::clear() {
  size_ = 0;
  has_keyword_entry_ = false;
}

void RiList::sort_by_type() {
  if (size_ < 2) return;
  std::ranges::stable_sort(std::span(entries_.data(), size_), {}, &RetentionIndex::type);
}

RetentionIndex ri_slot_entry(const RiBlock& block, int slot) {
  const PackedRi fields = ri_slot(block, slot);
  return {static_cast<double>(fields.value), static_cast<double>(fields.deviation),
          static_cast<std::int32_t>(fields.count), ri_slot_type(block, slot)};
}

void add_ri_slot(RiBlock& block, RiType type, std::uint32_t word) {
  const int slot = ri_slot_count(block);
  if (slot == kRiSlots) return;
  block.types[slot] = static_cast<char>(type);
  block.values[slot] = word;
  // The count sits in the upper four bits, so filling the third slot gives 0x30.
  block.header = static_cast<std::uint8_t>((slot + 1) << 4);
}

bool same_ri_block(const RiBlock& a, const RiBlock& b) {
  // The bytes of unused slots count too, so blocks with equal entries can differ. pack() starts
  // from a zeroed block.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

RiBlock pack_ri_list(RiList& list) { return pack(list, 1).block; }

PackedRiSet pack_ri_list_ext(RiList& list) { return pack(list, 0); }

RiList unpack_ri_block(const RiBlock& block) {
  RiList list;
  for (int slot = 0; slot < ri_slot_count(block); ++slot) {
    const RetentionIndex entry = ri_slot_entry(block, slot);
    if (entry.value != 0.0) {
      // A slot of value 0 has a meaning only if it is Unspecified and no entry came before it;
      // otherwise it is left out.
      list.push_back(entry);
    } else if (list.empty() && entry.type == RiType::Unspecified) {
      list.push_back(kRiRemovalMarker);
    }
  }
  list.sort_by_type();
  return list;
}

}  // namespace radida

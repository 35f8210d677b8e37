// The layout of index keys.
#include "storage/library/keys/index_keys.h"

#include "base/text.h"
#include "storage/library/accurate_id_list.h"
#include "storage/library/nominal_id_list.h"

namespace radida {
namespace {

using enum FileKind;

constexpr isam::IndexFormat unique(std::size_t length) { return {length, false}; }
constexpr isam::IndexFormat repeated(std::size_t length) {
  return {length + isam::kSuffixLength, true};
}

/// The indexes that are walked over ranges of numbers have them in that order.
bool is_big_endian(FileKind index) {
  switch (index) {
    case StructureIdIndex:
    case StructureCasIndex:
    case CasIndex:
    case SecondCasIndex:
    case NameIndex:
    case FormulaIndex:
    case WeightIndex:
    case SynonymIndex:
    case ContributorIndex:
      return false;
    default:
      return true;
  }
}

template <std::unsigned_integral Number>
isam::Key key_of(Number stored) {
  return {bytes_of_block(stored), sizeof stored};
}

isam::Key key_of(const ByteWriter& fields) { return {fields.view(), fields.size()}; }

}  // namespace

std::optional<isam::IndexFormat> index_format(FileKind index, LibraryKind library) {
  switch (index) {
    case IdIndex:
      return unique(has_32bit_ids(library) ? 4 : 2);
    case StructureIdIndex:
    case NameIndex:
    case SynonymIndex:
    case ContributorIndex:
    case PeakTextIndex:
    case RiTextIndex:
    case MzbinIndex:
      return unique(4);
    case StructureCasIndex:
    case CasIndex:
    case SecondCasIndex:
    case CatalogueNumberIndex:
    case FormulaIndex:
    case PrecursorIndex:
    case MzbinPrecursorIndex:
    case CompoundIdIndex:
      return repeated(4);
    case WeightIndex:
      return repeated(2);
    case RiIndex:
      return unique(5);
    case EvaluationIndex:
      return unique(6);
    case ExactMassIndex:
      return repeated(7);
    case InchikeyIndex:
      return repeated(kInchikeyLength);
    case CompoundHashIndex:
      return repeated(kCompoundHashLength);
    case AlphabeticNameIndex:
    case AlphanumericNameIndex:
      return repeated(18);
    case LongAlphabeticNameIndex:
    case LongAlphanumericNameIndex:
      return repeated(251);
    case PeakIndex:
    case LossIndex:
    case MaxMassIndex:
    case PeakAm0Index:
    case PeakAm2Index:
    case LossAm0Index:
    case PeakPm0Index:
      return NominalLayout{has_32bit_ids(library), index == PeakPm0Index}.index_format();
    case PeakEmIndex:
    case PeakEm0Index:
    case PeakEm1Index:
    case PeakEm2Index:
      return accurate_index_format(AccurateLayout::Peaks);
    case LossEm0Index:
      return accurate_index_format(AccurateLayout::ChargeLosses);
    case LossEm1Index:
      return accurate_index_format(AccurateLayout::PrecisionLosses);
    default:
      return std::nullopt;
  }
}

isam::Key number_key(FileKind index, std::uint32_t number) {
  if (index == WeightIndex) return key_of(static_cast<std::uint16_t>(number));
  return key_of(is_big_endian(index) ? reverse_bytes(number) : number);
}

std::uint32_t number_of_key(FileKind index, const isam::Key& key) {
  ByteReader reader(key);
  if (index == WeightIndex) return reader.u16();
  if (index == IdIndex && key.size() == sizeof(std::uint16_t)) return reader.big_u16();
  return is_big_endian(index) ? reader.big_u32() : reader.u32();
}

isam::Key id_key(std::uint32_t id, LibraryKind library) {
  if (has_32bit_ids(library)) return number_key(IdIndex, id);
  return key_of(reverse_bytes(static_cast<std::uint16_t>(id)));
}

isam::Key RiKey::encode() const { return key_of(ByteWriter().big_u32(id).write(column_type)); }

RiKey RiKey::decode(ByteView key) {
  ByteReader reader(key);
  return {reader.big_u32(), reader.read<char>()};
}

isam::Key EvaluationKey::encode() const { return key_of(ByteWriter().big_u32(id).big_u16(part)); }

EvaluationKey EvaluationKey::decode(ByteView key) {
  ByteReader reader(key);
  return {reader.big_u32(), reader.big_u16()};
}

isam::Key ExactMassKey::encode() const {
  return key_of(ByteWriter().big_u32(mass).u8(rank).u8(percent).i8(offset));
}

ExactMassKey ExactMassKey::decode(ByteView key) {
  ByteReader reader(key);
  return {reader.big_u32(), reader.u8(), reader.u8(), reader.i8()};
}

bool has_inchikey_shape(std::string_view text) {
  return text.size() >= kInchikeyLength && is_upper(text[0]) && text[14] == '-' &&
         text[25] == '-' && is_upper(text[26]);
}

isam::Key inchikey_key(std::string_view inchikey) {
  return {bytes_of(inchikey.empty() ? kNoInchikey : inchikey), kInchikeyLength};
}

std::optional<isam::Key> compound_hash_key(std::string_view hash) {
  if (!has_inchikey_shape(hash) && hash != kNoInchikey) return std::nullopt;
  return isam::Key(bytes_of(hash), kCompoundHashLength);
}

}  // namespace radida

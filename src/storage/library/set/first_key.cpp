// Judging an optional index by its first key.
#include "storage/library/set/first_key.h"

#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/stored_number.h"

namespace radida {
namespace {

/// The later forms begin with a key of two zeros and a version.
Features peak_pm0_form(const isam::Key& first) {
  ByteReader key(first);
  // A first key that does not start with two zero bytes is the form that the editor writes.
  // Otherwise the third byte is the version: 00 00 01 gives PeakPm0Form2 and 00 00 02 gives
  // PeakPm0Form3.
  if (key.u16() != 0) return Feature::PeakPm0;
  switch (key.u8()) {
    case 1:
      return Feature::PeakPm0Form2;
    case 2:
      return Feature::PeakPm0Form3;
    default:
      // An unknown version yields no feature, which is_valid_first_key() takes as an invalid key.
      return {};
  }
}

bool is_valid_first_key(const isam::Key& first, FileKind kind) {
  using enum FileKind;
  ByteReader key(first);
  switch (kind) {
    case CatalogueNumberIndex:
    case ExactMassIndex:
    case CompoundIdIndex:
      return number_of_key(kind, first) != 0;
    case PrecursorIndex:
    case MzbinPrecursorIndex:
      // The lower bound belongs to the range and the upper one does not.
      return number_of_key(kind, first) >= kUnstatedPrecursorHundredths &&
             number_of_key(kind, first) < kPackedOne;
    case PeakPm0Index:
      return !peak_pm0_form(first).empty();
    case PeakEmIndex:
    case PeakEm0Index:
    case PeakEm1Index:
    case PeakEm2Index:
    case LossEm0Index:
    case LossEm1Index:
      return key.u8() != 0;
    case LossAm0Index:
      // The second read happens only when the first four bytes are zero, and then takes the fifth.
      // So 00 00 00 00 01 passes, and five zero bytes do not.
      return key.u32() != 0 || key.u8() != 0;
    case RiIndex: {
      const RiKey ri = RiKey::decode(first);
      return ri.id != 0 && contains("MNPSUV", ri.column_type);
    }
    case InchikeyIndex:
    case CompoundHashIndex:
      return has_inchikey_shape(text_of(first)) || text_of(first).starts_with(kNoInchikey);
    default:
      // Kinds without a rule of their own pass with whatever key comes first, so for them Valid
      // means only that the index is not empty.
      return true;
  }
}

}  // namespace

FirstKey check_index_first_key(isam::Index& index, FileKind kind) {
  const isam::Entry first = index.first();
  // An entry is false both at the end of an index and after a failed read; failed() tells the two
  // apart.
  if (!first) return first.failed() ? FirstKey::Unreadable : FirstKey::Empty;
  return is_valid_first_key(first.key, kind) ? FirstKey::Valid : FirstKey::Invalid;
}

Features peak_pm0_form(isam::Index& index) {
  const isam::Entry first = index.first();
  return first ? peak_pm0_form(first.key) : Features();
}

Features compound_hash_features(isam::Index& index) {
  if (check_index_first_key(index, FileKind::CompoundHashIndex) != FirstKey::Valid) return {};
  Features found = Feature::CompoundHashes;
  // Keys are in order, so this search lands on the first kNoInchikey key if there is one.
  // Otherwise it gives a later key or none, and the prefix test below turns the feature off.
  const isam::Entry unhashed = index.at_or_after(bytes_of(kNoInchikey));
  found.set(Feature::UnhashedCompounds, text_of(unhashed.key).starts_with(kNoInchikey));
  return found;
}

}  // namespace radida

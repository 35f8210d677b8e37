// Taking a spectrum out of the files of a user library.
#include "maintenance/edit/deleting.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "maintenance/edit/side_data.h"
#include "maintenance/keys/spectrum_keys.h"
#include "maintenance/names/name_sort.h"
#include "maintenance/peaks/peak_indexes.h"
#include "storage/library/keys/index_keys.h"

namespace radida::maintenance {
namespace {

using isam::Error;
using enum FileKind;

bool is_indexed(UserFiles& files, const IndexEntry& entry) {
  // The suffix of a key is its position.
  const Bytes whole = ByteWriter().append(entry.key).big_u32(entry.position).take();
  const isam::Entry found = files.index(entry.index).at_or_after(whole);
  return found && isam::compare_keys(found.key, whole) == 0;
}

/// The order in which the spectrum's formula is filed. Nothing when the formula index has lost it.
std::optional<HeavyHydrogen> verify_user_spectrum(UserFiles& files, const EditRecord& stored) {
  if (stored.formula.empty()) return kFormulaKeyOrder;
  for (const auto order : {HeavyHydrogen::AfterHydrogen, HeavyHydrogen::Alphabetical}) {
    if (is_indexed(files, formula_key(stored, order))) return order;
  }
  // A spectrum that has lost its weight key as well is left from an edit that was cut short, and
  // must be deletable. One without a weight has no key that could tell.
  const bool cut_short = stored.mw > 0 && !is_indexed(files, weight_key(stored));
  return cut_short ? std::optional(kFormulaKeyOrder) : std::nullopt;
}

/// A key cannot be computed while the structure or the InChI library is out of reach, and that may
/// have been otherwise when the spectrum was indexed.
IndexEntry former_inchikey(UserFiles& files, const EditRecord& stored) {
  const IndexEntry none = {InchikeyIndex, inchikey_key(kNoInchikey), stored.position};
  if (!stored.inchikey.empty() || files.open(InchikeyIndex) != Error::None ||
      is_indexed(files, none)) {
    return none;
  }
  isam::Index& index = files.index(InchikeyIndex);
  for (isam::Entry entry = index.first(); entry; entry = index.next()) {
    if (entry.position == stored.position) return {InchikeyIndex, entry.key, entry.position};
  }
  return none;
}

Status failure_to_remove(FileKind index) {
  switch (index) {
    case CasIndex:
      return Status::CasKeyNotRemoved;
    case FormulaIndex:
      return Status::FormulaKeyNotRemoved;
    case WeightIndex:
      return Status::MwKeyNotRemoved;
    case CompoundIdIndex:
    case CatalogueNumberIndex:
      return Status::NumberKeyNotRemoved;
    default:
      return Status::KeyNotRemoved;
  }
}

/// The other indexes may lack a key for good reasons, such as having been added later.
bool must_have_key(FileKind index) {
  return index == FormulaIndex || index == WeightIndex || index == CompoundIdIndex ||
         index == CatalogueNumberIndex;
}

Status remove_key(Transaction& transaction, const IndexEntry& entry) {
  Error error = transaction.files().open(entry.index);
  if (error == Error::None) {
    error = transaction.remove_key(entry);
  } else if (error != Error::Io) {
    error = Error::NoSuchKey;
  }
  if (error == Error::None) return Status::Ok;
  if (error != Error::NoSuchKey || entry.index == IdIndex) return failure_to_remove(entry.index);
  if (must_have_key(entry.index)) transaction.note_flaw(failure_to_remove(entry.index));
  return Status::Ok;
}

}  // namespace

Status delete_user_spectrum(Transaction& transaction, const EditRecord& stored) {
  const std::optional<HeavyHydrogen> order = verify_user_spectrum(transaction.files(), stored);
  if (!order) return Status::DeleteRefused;

  std::vector<IndexEntry> keys = spectrum_keys(stored, transaction.files().kind(), *order);
  keys.push_back(former_inchikey(transaction.files(), stored));
  for (const IndexEntry& entry : keys) {
    if (const Status status = remove_key(transaction, entry); status != Status::Ok) return status;
  }
  transaction.release_record(SpectrumData, stored.position);

  Status status = remove_from_name_sort(transaction, stored);
  if (status == Status::Ok) status = remove_side_data(transaction, stored.id);
  if (status == Status::Ok) status = remove_from_peak_indexes(transaction, stored);
  return status;
}

}  // namespace radida::maintenance

// Keeping the seven nominal peak indexes of a user library up to date.
#include "maintenance/peaks/peak_indexes.h"

#include <algorithm>
#include <iterator>

#include "base/numbers.h"
#include "maintenance/peaks/id_lists.h"
#include "maintenance/peaks/peak_selection.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {
namespace {

using isam::Error;

struct PeakGroup {
  FileKind index;
  PeakSelection select;
};

// Removal finds a spectrum's lists by running the same selections over its peaks again, so a
// changed selection would leave IDs behind in libraries that were filled with the former one.
constexpr PeakGroup kGroups[] = {
    {FileKind::PeakIndex, select_all_peaks},
    {FileKind::MaxMassIndex, select_high_mass_peaks},
    {FileKind::LossIndex, select_small_losses},
    {FileKind::PeakAm0Index, select_strongest_peaks},
    {FileKind::PeakAm2Index, select_weightiest_peaks},
    {FileKind::LossAm0Index, select_strongest_losses},
    {FileKind::PeakPm0Index, select_product_peaks},
};

// Asked before the index is opened, so that adding a spectrum without a usable precursor does not
// create peak_pm0.
bool concerns(const PeakGroup& group, const EditRecord& record) {
  return group.index != FileKind::PeakPm0Index || is_at_least_one(record.precursor);
}

// Rounds half up: 12345 hundredths become 1235 tenths, 12344 become 1234. The sum is taken in 64
// bits, so that adding 5 cannot wrap.
std::uint16_t precursor_tenths(const EditRecord& record) {
  return saturate<std::uint16_t>((std::uint64_t{stored_value_hundredths(record.precursor)} + 5) /
                                 10);
}

/// The later forms of peak_pm0 announce themselves by a first key with the value 0.
bool is_of_later_form(UserFiles& files, FileKind index) {
  if (index != FileKind::PeakPm0Index) return false;
  const isam::Entry first = files.index(index).first();
  // An empty index has no first key and passes as the present form.
  return first && ByteReader(first.key).u16() == 0;
}

Error open_for_adding(UserFiles& files, FileKind index) {
  // Searches trust a loss_am0 index to list every spectrum, so only a build starts one late.
  const bool may_start =
      index != FileKind::LossAm0Index || files.index(FileKind::IdIndex).size().value_or(0) == 1;
  // With the new spectrum already in the ID index, a size of 1 means that it is the library's
  // first. A size that cannot be read counts as 0 and starts nothing.
  return may_start ? files.open_or_create(index) : files.open(index);
}

/// All lists that may hold the spectrum, whether an edit or a build put it there.
PeakFeatures lists_holding(const PeakGroup& group, const EditRecord& record) {
  // The two selections bound different things, so one loss can rank differently in them. With a MW
  // of 5000 and peaks at m/z 500 (abundance 999) and 2000 (500), an edit drops the loss of 4500
  // and lists value 3001 in bucket 16; a build keeps both and lists 3001 in bucket 15.
  PeakFeatures lists = group.select(record.peaks, record.mw);
  if (group.index != FileKind::LossAm0Index) return lists;
  for (const PeakFeature list : select_rebuilt_losses(record.peaks, record.mw)) {
    if (std::ranges::find(lists, list) == lists.end()) lists.push_back(list);
  }
  return lists;
}

}  // namespace

Status add_to_peak_indexes(Transaction& transaction, const EditRecord& record) {
  const std::uint16_t precursor = precursor_tenths(record);
  for (const PeakGroup& group : kGroups) {
    if (!concerns(group, record)) continue;
    const Error error = open_for_adding(transaction.files(), group.index);
    // Only a loss_am0 that may not be started late gets here.
    if (error == Error::Absent) continue;
    // An index that cannot take the ID fails the whole add, where a removal may pass over it.
    if (error != Error::None || is_of_later_form(transaction.files(), group.index)) {
      return Status::PeakIndexUnusable;
    }
    IdLists lists(transaction, group.index);
    for (const PeakFeature list : group.select(record.peaks, record.mw)) {
      const Status status = lists.add(list, record.id, precursor);
      if (status != Status::Ok) return status;
    }
  }
  return Status::Ok;
}

Status remove_from_peak_indexes(Transaction& transaction, const EditRecord& record) {
  for (const PeakGroup& group : kGroups) {
    if (!concerns(group, record)) continue;
    const Error error = transaction.files().open(group.index);
    if (error == Error::Absent) continue;
    // A failed read or write does not show the index to be damaged, and it may still hold the ID,
    // so the removal stops instead of noting a flaw.
    if (error == Error::Io) return Status::PeakIndexUnusable;
    if (error != Error::None || is_of_later_form(transaction.files(), group.index)) {
      transaction.note_flaw(Status::PeakIndexUnusable);
      continue;
    }
    IdLists lists(transaction, group.index);
    for (const PeakFeature list : lists_holding(group, record)) {
      if (const Status status = lists.remove(list, record.id); status != Status::Ok) return status;
    }
  }
  return Status::Ok;
}

}  // namespace radida::maintenance

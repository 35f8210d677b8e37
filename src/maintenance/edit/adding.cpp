// Putting a spectrum into the files of a user library.
#include "maintenance/edit/adding.h"

#include <optional>
#include <utility>

#include "maintenance/edit/side_data.h"
#include "maintenance/files/userid_log.h"
#include "maintenance/keys/derived_keys.h"
#include "maintenance/keys/spectrum_keys.h"
#include "maintenance/names/name_sort.h"
#include "maintenance/peaks/peak_indexes.h"
#include "storage/formula/composition.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/nominal_id_list.h"

namespace radida::maintenance {
namespace {

using isam::Error;
using enum FileKind;

/// The peak indexes have room for no more.
constexpr std::uint32_t kHighestKeptId = 0xFF'FFFF;

/// One above the highest; 0 when there is none to give.
std::uint32_t assign_new_id(UserFiles& files) {
  const bool wide = has_32bit_ids(files.kind());
  const isam::Entry last = files.index(IdIndex).last();
  ByteReader key(last.key);
  const std::uint32_t highest = wide ? key.big_u32() : key.big_u16();
  if (last.failed() || highest >= (wide ? 0xF'FFFFU : 0xFFFFU)) return 0;
  // In the peak indexes a low half of 0 means a free slot.
  return id_offset_of(highest + 1) == 0 ? highest + 2 : highest + 1;
}

void complete_masses(EditRecord& record, const UserFiles& files) {
  const auto normal = normalized_formula(record.formula);
  if (record.mw == 0 && normal && std::in_range<std::uint16_t>(normal->nominal_mass)) {
    record.mw = static_cast<std::uint16_t>(normal->nominal_mass);
  }
  if (files.is_open(ExactMassIndex) && check_exact_mass_formula(record.formula)) {
    record.exact_mass = formula_mass_packed(record.formula).value_or(record.exact_mass);
  }
}

/// Absent when the library does without that index.
Error open_for_adding(UserFiles& files, FileKind index) {
  if (index == ExactMassIndex || index == InchikeyIndex) return files.open(index);
  if (index == CompoundHashIndex) {
    // A library with compound hashes has these two as well, if only empty.
    for (const FileKind companion : {CompoundIdIndex, CatalogueNumberIndex}) {
      if (files.open_or_create(companion) == Error::Io) return Error::Io;
    }
  }
  return files.open_or_create(index);
}

Status add_keys(Transaction& transaction, const EditRecord& record) {
  for (const IndexEntry& entry : spectrum_keys(record, transaction.files().kind())) {
    const Error opening = open_for_adding(transaction.files(), entry.index);
    if (opening == Error::Io) return Status::FilesNotOpened;
    if (opening != Error::None) continue;

    // The name index leads to the first spectrum of each name only.
    const Error error = transaction.add_key(entry);
    const bool name_is_known = entry.index == NameIndex && error == Error::DuplicateKey;
    if (error != Error::None && !name_is_known) return Status::KeyNotAdded;
  }
  return Status::Ok;
}

}  // namespace

Status add_user_spectrum(Transaction& transaction, EditRecord& record, const Settings& settings) {
  UserFiles& files = transaction.files();
  if (settings.entry_limit != 0 &&
      files.index(IdIndex).size().value_or(0) >= settings.entry_limit) {
    return Status::EntryLimitReached;
  }
  if (record.id == 0) record.id = assign_new_id(files);
  if (record.id == 0 || record.id > kHighestKeptId) return Status::SpectrumRefused;

  complete_masses(record, files);
  const std::optional<Bytes> stored = edit_record_to_library_record(record, settings.sizes.record);
  if (!stored) return Status::SpectrumTooLong;
  if (!log_added_id(files.folder(), record.id, record.names)) return Status::UserLogFailed;
  record.position = transaction.add_record(SpectrumData, *stored).value_or(0);
  if (record.position == 0) return Status::NoRoomForRecord;

  for (const auto add : {add_keys, add_to_name_sort, add_side_data, add_to_peak_indexes}) {
    if (const Status status = add(transaction, record); status != Status::Ok) return status;
  }
  return Status::Ok;
}

}  // namespace radida::maintenance

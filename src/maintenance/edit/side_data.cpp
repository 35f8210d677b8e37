// What a user library keeps under a spectrum's ID.
#include "maintenance/edit/side_data.h"

#include <string>

#include "maintenance/keys/derived_keys.h"
#include "storage/library/keys/index_keys.h"

namespace radida::maintenance {
namespace {

using isam::Error;
using enum FileKind;

/// The keys of all these indexes begin with the ID.
auto entries_of(Transaction& transaction, FileKind index, std::uint32_t id) {
  // The key form of PeakTextIndex serves as the prefix for whichever index is asked, so an index
  // whose keys carry more behind the ID, such as EvaluationIndex with its part number, gives up
  // its entries for that ID too.
  return transaction.entries_with_prefix(index, number_key(PeakTextIndex, id));
}

/// What a damaged file holds is beyond reach, and no reason to keep the spectrum.
Status remove_entries(Transaction& transaction, FileKind index, std::uint32_t id) {
  // Io is the one error that stops the edit here. After any other, the index counts as holding
  // nothing for this ID.
  if (const Error error = transaction.files().open(index); error != Error::None) {
    return error == Error::Io ? Status::FilesNotOpened : Status::Ok;
  }
  const auto entries = entries_of(transaction, index, id);
  if (!entries) return Status::KeyNotRemoved;
  for (const IndexEntry& entry : *entries) {
    // The key goes before its record, so that a failed removal never leaves a key that points to
    // released space.
    if (transaction.remove_key(entry) != Error::None) return Status::KeyNotRemoved;
    if (const auto data = data_kind_of(index)) transaction.release_record(*data, entry.position);
  }
  return Status::Ok;
}

// An empty text leaves no trace, and its files are not even created. The record is written first
// because the key has to carry its position.
Status add_text(Transaction& transaction, FileKind index, const isam::Key& key, ByteView text) {
  if (text.empty()) return Status::Ok;
  if (transaction.files().open_or_create(index) != Error::None) return Status::FilesNotOpened;
  const auto position = transaction.add_record(data_kind_of(index).value_or(index), text);
  if (!position) return Status::RecordNotWritten;
  const Error error = transaction.add_key({index, key, *position});
  return error == Error::None ? Status::Ok : Status::KeyNotAdded;
}

Status add_retention_indexes(Transaction& transaction, const EditRecord& record) {
  // The index is never created here. When add_side_data() comes to this step, remove_side_data()
  // has already tried to open it, so a library without a usable one just goes without these
  // entries.
  if (!transaction.files().is_open(RiIndex)) return Status::Ok;
  for (const RiEntry& entry : ri_entries(record.id, {record.ri})) {
    const Error error = transaction.add_key({RiIndex, entry.key.encode(), entry.word});
    // A duplicate means that the same entry is already in the index, which is as good as having
    // added it.
    if (error != Error::None && error != Error::DuplicateKey) return Status::KeyNotAdded;
  }
  return Status::Ok;
}

Status add_evaluation_texts(Transaction& transaction, const EditRecord& record) {
  if (record.evaluation_texts.empty()) return Status::Ok;
  if (transaction.files().open_or_create(EvaluationIndex) != Error::None) {
    return Status::FilesNotOpened;
  }
  const auto earlier = entries_of(transaction, EvaluationIndex, record.id);
  if (!earlier) return Status::KeyNotAdded;
  EvaluationKey key{.id = record.id};
  // Numbering goes on from the last text that the ID has: with a last part of 3, two new texts
  // become parts 4 and 5.
  if (!earlier->empty()) key = EvaluationKey::decode(earlier->back().key);

  for (const std::string& text : record.evaluation_texts) {
    // A part that wraps round to 0 has used up the numbers. Going on could meet the keys of
    // earlier texts.
    if (++key.part == 0) return Status::KeyNotAdded;
    const Status status = add_text(transaction, EvaluationIndex, key.encode(), bytes_of(text));
    if (status != Status::Ok) return status;
  }
  return Status::Ok;
}

}  // namespace

Status add_side_data(Transaction& transaction, const EditRecord& record) {
  const isam::Key key = number_key(PeakTextIndex, record.id);
  // An add that was cut short may have left texts under this ID.
  Status status = remove_side_data(transaction, record.id);
  // From here on each step runs only if all before it went well, and the first failure is the
  // answer.
  if (status == Status::Ok)
    status = add_text(transaction, PeakTextIndex, key, record.accurate_peaks);
  if (status == Status::Ok) status = add_text(transaction, RiTextIndex, key, record.ridata);
  if (status == Status::Ok) status = add_retention_indexes(transaction, record);
  if (status == Status::Ok) status = add_evaluation_texts(transaction, record);
  return status;
}

Status remove_side_data(Transaction& transaction, std::uint32_t id) {
  // EvaluationIndex is left out on purpose: add_side_data() comes through here first and then puts
  // its new texts behind the earlier ones.
  for (const FileKind index : {PeakTextIndex, RiTextIndex, RiIndex}) {
    if (const Status status = remove_entries(transaction, index, id); status != Status::Ok) {
      return status;
    }
  }
  return Status::Ok;
}

Status remove_evaluation_texts(Transaction& transaction, std::uint32_t id) {
  return remove_entries(transaction, EvaluationIndex, id);
}

}  // namespace radida::maintenance

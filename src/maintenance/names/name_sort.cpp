// Keeping the name sort of a user library up to date, spectrum by spectrum.
#include "maintenance/names/name_sort.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "lookup/names/name_key.h"
#include "maintenance/names/indexed_names.h"
#include "storage/library/records/name_sort_record.h"
#include "storage/spectrum/names/compound_name.h"
#include "storage/spectrum/names/name_hash.h"

namespace radida::maintenance {
namespace {

using isam::Error;
using lookup::NameKeyOptions;

constexpr FileKind kMainIndex = FileKind::AlphanumericNameIndex;
constexpr FileKind kLettersIndex = FileKind::AlphabeticNameIndex;

Error open_name_sort(UserFiles& files) {
  const Error error = files.open(kMainIndex);
  return error == Error::None ? files.open(kLettersIndex) : error;
}

std::optional<isam::Key> sort_key(FileKind index, std::string_view name, NameKeyOptions options) {
  if (index == kLettersIndex) options.form = lookup::NameKeyForm::LettersThenAlphanumeric;
  const lookup::NameKey key = make_name_key(name, options, lookup::kShortNameKeyLength + 1);
  if (!key) return std::nullopt;
  return isam::Key(bytes_of(key.text), key.text.size());
}

Status add_name(Transaction& transaction, const NameSortRecord& record,
                const NameKeyOptions& options) {
  if (!sort_key(kMainIndex, record.name, options)) return Status::Ok;
  const auto position = transaction.add_record(FileKind::NameSortData, record.encode());
  if (!position) return Status::RecordNotWritten;
  for (const FileKind index : {kMainIndex, kLettersIndex}) {
    const auto key = sort_key(index, record.name, options);
    if (key && transaction.add_key({index, *key, *position}) != Error::None) {
      return Status::KeyNotAdded;
    }
  }
  return Status::Ok;
}

/// Finds a spectrum's entries under any of the keys that some writer may have given a name.
class NameRemoval {
 public:
  NameRemoval(Transaction& transaction, std::uint32_t id) : transaction_(transaction), id_(id) {}

  bool failed() const { return failed_; }

  void remove(std::string_view stored_name) {
    const std::string name = expanded_name(stored_name);
    for (const bool keep_suffix : {true, false}) {
      const std::optional<IndexEntry> entry = own_entry(name, {.keep_suffix = keep_suffix});
      if (!entry) continue;
      remove_key(*entry);
      transaction_.release_record(FileKind::NameSortData, entry->position);
      remove_letters_key(name, {.keep_suffix = keep_suffix}, entry->position);
      return;
    }
  }

 private:
  std::optional<IndexEntry> own_entry(std::string_view name, const NameKeyOptions& options) {
    const auto key = sort_key(kMainIndex, name, options);
    if (!key) return std::nullopt;
    const auto entries = transaction_.entries_with_prefix(kMainIndex, *key);
    failed_ |= !entries;
    for (const IndexEntry& entry : entries.value_or({})) {
      if (id_at(entry.position) == id_) return entry;
    }
    return std::nullopt;
  }

  std::uint32_t id_at(std::uint32_t position) {
    const isam::RecordFile& file = transaction_.files().records(FileKind::NameSortData);
    if (file.read(position, buffer_) != Status::Ok) return 0;
    return NameSortRecord::decode(buffer_).value_or(NameSortRecord{}).id;
  }

  void remove_letters_key(std::string_view name, const NameKeyOptions& options,
                          std::uint32_t position) {
    const std::string stripped = strip_name_punctuation(greek_codes_to_words(name));
    for (const auto& key :
         {sort_key(kLettersIndex, name, options), sort_key(kLettersIndex, name, {}),
          sort_key(kLettersIndex, stripped, options)}) {
      if (key && remove_key({kLettersIndex, *key, position})) return;
    }
  }

  bool remove_key(const IndexEntry& entry) {
    const Error error = transaction_.remove_key(entry);
    failed_ |= error != Error::None && error != Error::NoSuchKey;
    return error == Error::None;
  }

  Transaction& transaction_;
  std::uint32_t id_;
  Bytes buffer_;
  bool failed_ = false;
};

}  // namespace

Status add_to_name_sort(Transaction& transaction, const EditRecord& record) {
  if (const Error error = open_name_sort(transaction.files()); error != Error::None) {
    return error == Error::Io ? Status::FilesNotOpened : Status::Ok;
  }
  NameKeyOptions options;
  for (const IndexedName& name : indexed_names(record)) {
    const Status status = add_name(transaction, {record.id, name.sorted}, options);
    if (status != Status::Ok) return status;
    // Only the first name is listed whatever it looks like.
    options.refuse_tags = true;
  }
  return Status::Ok;
}

Status remove_from_name_sort(Transaction& transaction, const EditRecord& record) {
  if (const Error error = open_name_sort(transaction.files()); error != Error::None) {
    return error == Error::Io ? Status::FilesNotOpened : Status::Ok;
  }
  NameRemoval removal(transaction, record.id);
  for (const IndexedName& name : indexed_names(record)) {
    removal.remove(name.sorted);
    // A rebuild lists a peptide by its bare sequence.
    if (name.bare != name.sorted) removal.remove(name.bare);
  }
  return removal.failed() ? Status::KeyNotRemoved : Status::Ok;
}

}  // namespace radida::maintenance

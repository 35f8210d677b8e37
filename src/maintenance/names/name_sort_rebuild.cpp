// Making the name sort of a user library anew, with its records in the order of their names.
#include "maintenance/names/name_sort_rebuild.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <ranges>
#include <string>
#include <tuple>
#include <vector>

#include "base/text.h"
#include "isam/record_file.h"
#include "lookup/names/name_key.h"
#include "maintenance/files/file_set.h"
#include "maintenance/files/userid_log.h"
#include "storage/library/records/data_record.h"
#include "storage/library/records/name_sort_record.h"
#include "storage/spectrum/names/compound_name.h"
#include "storage/spectrum/names/name_list.h"

namespace radida::maintenance {
namespace {

using isam::Error;
using enum FileKind;

/// The data file first: no index must ever stand beside the records of another generation.
constexpr std::array kFiles = {NameSortData, AlphabeticNameIndex, AlphanumericNameIndex};

/// Reports after every tenth item of each of the two passes.
class PassProgress {
 public:
  explicit PassProgress(const ProgressChannel& channel) : channel_(channel) {}

  void begin_pass(std::string_view items, std::size_t total) {
    ++pass_;
    items_ = items;
    total_ = std::max<std::size_t>(total, 1);
    done_ = 0;
  }

  /// True when the host asks to stop.
  bool step() {
    constexpr std::size_t kPercentPerPass = 50;
    constexpr std::chrono::milliseconds kTextInterval{333};
    constexpr std::size_t kItemsPerReport = 10;
    if (++done_ % kItemsPerReport != 0 || channel_.callback == nullptr) return false;
    const auto percent = static_cast<std::uint8_t>(
        kPercentPerPass * std::min(done_, total_) / total_ + kPercentPerPass * (pass_ - 1));
    const std::string text =
        fmt::format("pass {} of 2: {} of {} {} ({}%)", pass_, done_, total_, items_, percent);
    if (const auto now = channel_.clock->now(); !last_text_ || now - *last_text_ >= kTextInterval) {
      last_text_ = now;
      send_progress(channel_, percent, text, Report::Now);
    }
    send_progress(channel_, percent, text, Report::PercentOnly);
    return send_progress(channel_, percent, text, Report::AskCancel);
  }

 private:
  const ProgressChannel& channel_;
  std::size_t pass_ = 0;
  std::string_view items_;
  std::size_t total_ = 1;
  std::size_t done_ = 0;
  std::optional<std::chrono::milliseconds> last_text_;
};

struct SortedName {
  std::string key;  ///< the alphanumeric key, a blank, and the letters key
  std::uint32_t id;
  std::string name;
};

void list_entry_names(const RecordHead& head, std::uint32_t id, std::vector<SortedName>& list) {
  constexpr std::size_t kKeySize = 40;
  lookup::NameKeyOptions options{.form = lookup::NameKeyForm::AlphanumericThenLetters};
  for (const std::string_view name : name_segments(head.names)) {
    const bool is_sequence = parse_tag_code(name) == Tag::PeptideSequence;
    lookup::NameKey key =
        make_name_key(expanded_name(is_sequence ? tag_value(name) : name), options, kKeySize);
    if (key)
      list.push_back({std::move(key.text), id, greek_words_to_codes(name, LetterCase::Ignore)});
    options.refuse_tags = true;
  }
}

Result<std::vector<SortedName>> collect_names(isam::Instance& isam, const Library& library,
                                              PassProgress& progress) {
  const auto spectra = isam::RecordFile::open(user_file_path(library.folder, SpectrumData));
  auto ids = isam.open(user_file_path(library.folder, IdIndex));
  if (!spectra || !ids) return Status::FilesNotOpened;
  if (ids->key_length() != 2 && ids->key_length() != 4) return Status::BadIdWidth;

  progress.begin_pass("spectra", ids->size().value_or(0));
  std::vector<SortedName> names;
  Bytes record;
  isam::Entry entry = ids->first();
  for (; entry; entry = ids->next()) {
    if (spectra->read(entry.position, record) == Status::Ok) {
      ByteReader reader(record);
      const RecordHead head = read_record_head(reader);
      if (const std::uint32_t id = head.fixed.id(library.kind)) list_entry_names(head, id, names);
    }
    if (progress.step()) return Status::Cancelled;
  }
  if (entry.failed()) return Status::FilesNotOpened;
  std::ranges::stable_sort(names, {}, &SortedName::key);
  return names;
}

Error add_sort_key(isam::Index& index, std::string_view text, std::uint32_t position) {
  return index.add(isam::Key(bytes_of(text), lookup::kShortNameKeyLength, std::byte{' '}),
                   position);
}

struct NewNameSort {
  isam::RecordFile& records;
  isam::Index& alphanumeric;
  isam::Index& alphabetic;

  Status add(const SortedName& name) const {
    const std::vector<std::string_view> keys = split_tokens(name.key, " ");
    if (keys.empty()) return Status::Ok;
    const auto position = records.add(NameSortRecord{name.id, name.name}.encode());
    if (!position) return Status::RecordNotWritten;

    const std::string_view key = keys[0].substr(0, lookup::kShortNameKeyLength);
    Error error = add_sort_key(alphanumeric, key, *position);
    if (error == Error::None && keys.size() > 1) {
      const std::string letters =
          keys[1] == key ? std::string(key) : fmt::format("{} {}", keys[1], key);
      error = add_sort_key(alphabetic, letters, *position);
    }
    return error == Error::None ? Status::Ok : Status::NameKeyNotAdded;
  }
};

Status write_new_files(isam::Instance& isam, const Library& library,
                       const std::vector<SortedName>& names, PassProgress& progress) {
  const auto path = [&](FileKind file) { return rebuilt_file_path(library.folder, file); };
  for (const FileKind file : kFiles) {
    if (create_user_file(isam, path(file), file, library.kind) != Error::None) {
      return Status::FilesNotCreated;
    }
  }
  auto records = isam::RecordFile::open(path(NameSortData), isam::Access::Write);
  auto alphanumeric = isam.open(path(AlphanumericNameIndex), isam::Access::Write);
  auto alphabetic = isam.open(path(AlphabeticNameIndex), isam::Access::Write);
  if (!records || !alphanumeric || !alphabetic) return Status::FilesNotCreated;

  progress.begin_pass("names", names.size());
  const NewNameSort sort{*records, *alphanumeric, *alphabetic};
  for (const SortedName& name : names) {
    if (const Status status = sort.add(name); status != Status::Ok) return status;
    if (progress.step()) return Status::Cancelled;
  }
  const bool committed =
      alphanumeric->commit() == Error::None && alphabetic->commit() == Error::None;
  // Put in place unsynced, they could be empty or torn after a loss of power.
  const auto synced = [&](FileKind file) { return isam.sync(path(file)); };
  return committed && std::ranges::all_of(kFiles, synced) ? Status::Ok : Status::FilesNotFlushed;
}

bool remove_old_files(isam::Instance& isam, std::string_view folder) {
  return std::ranges::all_of(std::views::reverse(kFiles),
                             [&](FileKind file) { return remove_user_file(isam, folder, file); });
}

Status put_in_place(isam::Instance& isam, std::string_view folder) {
  const bool replaced =
      remove_old_files(isam, folder) && std::ranges::all_of(kFiles, [&](FileKind file) {
        return isam.rename(rebuilt_file_path(folder, file), user_file_path(folder, file));
      });
  return replaced ? Status::Ok : Status::FilesNotCreated;
}

}  // namespace

Status rebuild_name_sort(isam::Instance& isam, const Library& library,
                         const ProgressChannel& progress) {
  if (!user_library_exists(library.folder)) return Status::DataFileMissing;
  if (!log_name_sort_rebuild(library.folder)) return Status::FilesNotCreated;
  PassProgress passes(progress);
  const auto names = collect_names(isam, library, passes);
  Status status = names ? write_new_files(isam, library, *names, passes) : names.error();
  if (status == Status::Ok) status = put_in_place(isam, library.folder);
  if (status == Status::Cancelled) remove_old_files(isam, library.folder);
  for (const FileKind file : kFiles) {
    std::ignore = isam.remove(rebuilt_file_path(library.folder, file));
  }
  return status;
}

}  // namespace radida::maintenance

// An index that is being built under a temporary name.
#include "maintenance/builds/new_index.h"

#include <tuple>
#include <utility>

#include "maintenance/files/file_set.h"
#include "platform/path.h"
#include "storage/library/keys/index_keys.h"

namespace radida::maintenance {
namespace {

// Keeps a growing index apart from the one in use, then swaps them. The files are written under
// names ending in ".new"; commit() closes and syncs them, and put_in_place() renames them over the
// old ones. Whatever still bears such a name is deleted by the destructor, so a build can be
// dropped at any point. The library's feature flag is changed together with the file of keys.
std::string unfinished(const std::string& path) { return path + ".new"; }

}  // namespace

std::unique_ptr<NewIndex> NewIndex::create(LibrarySet& libraries, const Library& library,
                                           const BuildTarget& target) {
  // The path of the lists is never the longer one.
  std::optional<std::string> keys_path = library.path(target.index);
  if (!keys_path) return nullptr;
  const std::optional<FileKind> lists = own_data_file(target.index);
  std::unique_ptr<NewIndex> index(new NewIndex(libraries, library.number, target,
                                               *std::move(keys_path),
                                               lists ? library.path(*lists) : std::nullopt));
  // When only the keys could be created, returning null destroys the object, and its destructor
  // removes them.
  return index->create_files() ? std::move(index) : nullptr;
}

NewIndex::NewIndex(LibrarySet& libraries, int library, const BuildTarget& target,
                   std::string keys_path, std::optional<std::string> lists_path)
    : libraries_(libraries),
      library_(library),
      target_(target),
      keys_path_(std::move(keys_path)),
      lists_path_(std::move(lists_path)),
      log_(lists_path_.value_or(keys_path_) + ".log") {}

NewIndex::~NewIndex() {
  // The files are closed before they are removed by name. After put_in_place() those names are
  // gone, so the finished index is not touched.
  keys_.reset();
  lists_.reset();
  std::ignore = libraries_.isam().remove(unfinished(keys_path_));
  if (lists_path_) platform::remove_file(unfinished(*lists_path_));
}

bool NewIndex::create_files() {
  const isam::IndexFormat format = *index_format(target_.index, libraries_.kind_of(library_));
  auto keys = libraries_.isam().create(unfinished(keys_path_), format);
  if (!keys) return false;
  keys_ = *std::move(keys);
  if (!lists_path_) return true;

  auto lists = isam::RecordFile::create(unfinished(*lists_path_), isam::Space::Reused);
  if (!lists) return false;
  lists_ = *std::move(lists);
  return true;
}

ListFailure NewIndex::add_list(ByteView key, ByteView list) {
  // The list goes first because its position is what the key stores. If the key then fails, the
  // record stays in the file with no key leading to it.
  const std::optional<std::uint32_t> position = lists_->add(list);
  if (!position) return {Status::ListNotWritten, 0, isam::Error::Io};
  const isam::Error error = keys_->add(key, *position);
  return {error == isam::Error::None ? Status::Ok : Status::ListKeyNotAdded, *position, error};
}

bool NewIndex::commit() {
  const bool committed = keys_->commit() == isam::Error::None;
  // Closed even when the commit failed, and before the syncing below, which works by name.
  keys_.reset();
  lists_.reset();
  // After a loss of power, an index that had been put in place unsynced could be empty or torn.
  return committed && (!lists_path_ || platform::sync_file(unfinished(*lists_path_))) &&
         libraries_.isam().sync(unfinished(keys_path_));
}

// With lists, the old keys go first, then the new lists arrive, and the new keys come last. A stop
// in between leaves the library without this index, not with keys and lists that do not match.
// Without lists a single rename does it all.
bool NewIndex::put_in_place() {
  close_old_files();
  // The old keys must never lead into the new lists.
  if (lists_path_ &&
      !(remove_old_keys() && platform::rename_file(unfinished(*lists_path_), *lists_path_))) {
    return false;
  }
  if (!libraries_.isam().rename(unfinished(keys_path_), keys_path_)) return false;
  libraries_.set_features(library_, target_.feature, true);
  return true;
}

void NewIndex::remove_old() {
  close_old_files();
  // If the old keys cannot be removed, their lists stay too, since those keys still point into
  // them.
  if (remove_old_keys() && lists_path_) platform::remove_file(*lists_path_);
}

void NewIndex::close_old_files() {
  libraries_.close_file(library_, target_.index);
  if (const auto lists = own_data_file(target_.index)) libraries_.close_file(library_, *lists);
}

bool NewIndex::remove_old_keys() {
  if (!libraries_.isam().remove(keys_path_)) return false;
  libraries_.set_features(library_, target_.feature, false);
  return true;
}

}  // namespace radida::maintenance

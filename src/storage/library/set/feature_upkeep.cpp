// Keeping the features of a user library true while it is edited.
#include "storage/library/set/feature_upkeep.h"

#include <algorithm>
#include <array>

#include "platform/path.h"
#include "storage/library/set/first_key.h"

namespace radida {
namespace {

using enum FileKind;

/// The files of a user library, looked at afresh rather than through the set's open files.
class UserFolder {
 public:
  /// `edited`, if any, must outlive it.
  UserFolder(isam::Instance& isam, std::string_view folder, const EditedFolder* edited = nullptr)
      : isam_(isam), folder_(folder), edited_(edited) {}

  std::string path(FileKind file) const { return user_file_path(folder_, file); }
  // A file that the edit's listing lacks is absent without a look at the disk. Without an `edited`
  // folder, the disk alone decides.
  bool has(FileKind file) const { return !lacks(file) && platform::file_exists(path(file)); }
  // The index must be of a kind that has a data file, since the result of `data_kind_of` is used
  // unchecked.
  bool has_pair(FileKind index) const { return has(index) && has(*data_kind_of(index)); }
  Result<isam::Index, isam::Error> open(FileKind index) const {
    if (lacks(index)) return isam::Error::Absent;
    return isam_.open(path(index));
  }

  // A first key noted in `edited` is taken as it stands, and the index is then not opened. Other
  // indexes are opened and checked.
  FirstKey first_key(FileKind kind) const {
    if (edited_ != nullptr) {
      if (const auto known = edited_->first_keys.find(kind); known != edited_->first_keys.end()) {
        return known->second;
      }
    }
    Result<isam::Index, isam::Error> index = open(kind);
    return first_key_of(index, kind);
  }

  /// An index that is absent is empty: the editor removes those that it has emptied.
  static FirstKey first_key_of(Result<isam::Index, isam::Error>& index, FileKind kind) {
    // Static, and given an index that is already open, so that a caller can go on using the same
    // index after the check.
    if (index) return check_index_first_key(*index, kind);
    return index.error() == isam::Error::Absent ? FirstKey::Empty : FirstKey::Unreadable;
  }

  /// Whether the file is either absent or fit to be added to.
  bool is_sound(FileKind file) const {
    // For a data file, being fit means that it opens as a record file. For an index, it means an
    // empty or valid first key, and an absent one counts as empty.
    if (!is_index(file)) return !has(file) || isam::RecordFile::open(path(file)).ok();
    const FirstKey first = first_key(file);
    return first == FirstKey::Empty || first == FirstKey::Valid;
  }

 private:
  // Asks by the file's name in a user library, and says no when there is no `edited` folder.
  bool lacks(FileKind file) const {
    return edited_ != nullptr && edited_->listing.lacks(file_name(file, LibraryKind::User));
  }

  isam::Instance& isam_;
  // A view, so the string that holds the folder's path must outlive this object.
  std::string_view folder_;
  const EditedFolder* edited_;
};

// An unreadable index says nothing about its content, so the feature keeps its earlier value. An
// empty or invalid one clears it.
void follow_first_key(Features& features, Feature feature, FirstKey first) {
  if (first != FirstKey::Unreadable) features.set(feature, first == FirstKey::Valid);
}

void refresh_compound_features(const UserFolder& files, Features& features) {
  // Opened here and not through `first_key`, because the features that depend on the content of
  // the hashes are read from the same open index.
  Result<isam::Index, isam::Error> hash_index = files.open(CompoundHashIndex);
  const FirstKey hashes = UserFolder::first_key_of(hash_index, CompoundHashIndex);
  follow_first_key(features, Feature::CompoundHashes, hashes);
  if (hash_index) features.set(compound_hash_features(*hash_index));
  // Beside compound hashes, these two indexes count even while they are empty.
  const auto first_key = [&](FileKind index) {
    // Without valid hashes the index is judged by its own first key. With them, an absent ID index
    // is empty, becomes valid here and sets its feature. An unreadable one becomes invalid, so its
    // feature is cleared where `follow_first_key` would otherwise have kept it.
    const FirstKey first = files.first_key(index);
    if (hashes != FirstKey::Valid) return first;
    return first == FirstKey::Valid || first == FirstKey::Empty ? FirstKey::Valid
                                                                : FirstKey::Invalid;
  };
  follow_first_key(features, Feature::CompoundIds, first_key(CompoundIdIndex));
  follow_first_key(features, Feature::CatalogueNumbers, first_key(CatalogueNumberIndex));
}

// Clears all present features before setting the new ones. Setting alone would leave behind a
// feature that the edit has taken away.
void replace_features(LibrarySet& libraries, int library, Features features) {
  libraries.set_features(library, libraries.features_of(library), false);
  libraries.set_features(library, features, true);
}

}  // namespace

void refresh_edited_features(LibrarySet& libraries, int library, const EditedFolder& edited) {
  const Library* changed = libraries.find(library);
  if (changed == nullptr) return;
  const UserFolder files(libraries.isam(), changed->folder, &edited);
  // Starts from a copy of the present features, so those that are not looked at here, such as the
  // ones from the folder's name, survive the replacement below.
  Features features = changed->features;
  // Unlike the indexes below, an empty or absent retention-index file leaves its feature as it
  // was. A valid first key sets the feature and an invalid one clears it.
  if (const FirstKey ri = files.first_key(RiIndex); ri != FirstKey::Empty) {
    follow_first_key(features, Feature::RetentionIndexes, ri);
  }
  follow_first_key(features, Feature::RiTexts, files.first_key(RiTextIndex));
  follow_first_key(features, Feature::EvaluationTexts, files.first_key(EvaluationIndex));
  follow_first_key(features, Feature::Inchikeys, files.first_key(InchikeyIndex));
  follow_first_key(features, Feature::ExactMasses, files.first_key(ExactMassIndex));
  refresh_compound_features(files, features);
  replace_features(libraries, library, features);
}

// Goes by the presence of the files alone, without opening an index or checking a first key. No
// `edited` folder is passed, so each answer comes from the disk. The two precursor indexes are
// looked for by themselves, the others together with their data files.
void refresh_accurate_mz_features(LibrarySet& libraries, int library) {
  const Library* edited = libraries.find(library);
  if (edited == nullptr) return;
  const UserFolder files(libraries.isam(), edited->folder);
  libraries.set_features(library, Feature::Precursors, files.has(PrecursorIndex));
  libraries.set_features(library, Feature::MzbinPrecursors, files.has(MzbinPrecursorIndex));
  libraries.set_features(library, Feature::PeakTexts, files.has_pair(PeakTextIndex));
  libraries.set_features(library, Feature::Mzbin, files.has_pair(MzbinIndex));
  libraries.set_features(library, Feature::PeakPm0, files.has_pair(PeakPm0Index));
}

bool may_receive_accurate_mz(isam::Instance& isam, std::string_view folder) {
  const UserFolder files(isam, folder);
  // Any one of these files rules the folder out, even without its partner.
  if (files.has(MzbinData) || files.has(MzbinIndex) || files.has(MzbinPrecursorIndex)) return false;
  constexpr std::array kEdited = {PeakTextData, PeakTextIndex, PrecursorIndex, PeakPm0Data,
                                  PeakPm0Index};
  // Absent files pass, so a folder that has none of these yet is accepted. One damaged file is
  // enough to refuse it.
  if (!std::ranges::all_of(kEdited, [&](FileKind file) { return files.is_sound(file); })) {
    return false;
  }
  Result<isam::Index, isam::Error> peaks = files.open(PeakPm0Index);
  // An index that does not open is no obstacle here, because `is_sound` has already refused one
  // that is present but unreadable. One that opens must not be of form 2 or 3.
  return !peaks || !peak_pm0_form(*peaks).has_any({Feature::PeakPm0Form2, Feature::PeakPm0Form3});
}

bool has_loss_am0_files(isam::Instance& isam, std::string_view folder, const EditedFolder& edited) {
  // An edit that held the index open for writing held its data file too, and removes neither.
  if (const auto held = edited.first_keys.find(LossAm0Index); held != edited.first_keys.end()) {
    // The first key from the edit settles the question without the disk. An invalid or unreadable
    // one means no.
    return held->second == FirstKey::Empty || held->second == FirstKey::Valid;
  }
  const UserFolder files(isam, folder, &edited);
  // `is_sound` accepts absent files too, so `has_pair` must first establish that both exist.
  return files.has_pair(LossAm0Index) && files.is_sound(LossAm0Data) &&
         files.is_sound(LossAm0Index);
}

}  // namespace radida

// An SD store, opened for the length of one operation.
#pragma once

#include <optional>
#include <string_view>

#include "base/progress.h"
#include "chem/stores/offset_index.h"
#include "chem/stores/structure_stores.h"

namespace radida::chem {

class OpenStore {
 public:
  /// `slot` counts for StoreKind::Slot only, and must outlive the result, as must `libraries`.
  /// BadReference for what is no SD store; NoStore when its file cannot be opened.
  static ReadResult<OpenStore> open(const LibrarySet& libraries, Store store, SlotFile* slot);

  SdFile& file() { return own_file_ ? *own_file_ : slot_->file; }

  /// What the default names of its entries begin with.
  std::string_view name_prefix() const;

  /// A library's index is opened for reading. The others are opened to be extended, and created if
  /// need be. Nothing when it is cut short, except that the user's is then begun anew.
  std::optional<OffsetIndex> open_index();

 private:
  OpenStore(const LibrarySet& libraries, Store store) : libraries_(libraries), store_(store) {}

  const LibrarySet& libraries_;
  Store store_;
  std::optional<SdFile> own_file_;
  SlotFile* slot_ = nullptr;
};

/// Reads the entries of a store one after the other. The file and the index must outlive it.
class StoreScan {
 public:
  /// Each entry that is read is added to `index`, if there is one. The host hears of every
  /// hundredth, and cannot cancel.
  StoreScan(SdFile& file, StorePosition start, OffsetIndex* index = nullptr,
            const ProgressChannel& progress = {})
      : file_(file), position_(start), index_(index), progress_(progress) {}

  /// Of the entry that next() will read.
  StorePosition position() const { return position_; }

  /// NoEntry at the end of the store.
  ReadResult<SdEntry> next();

  /// Reads on until the position has reached both the number and the ordinal of `goal`.
  ReadError skip_to(StorePosition goal);

 private:
  SdFile& file_;
  StorePosition position_;
  OffsetIndex* index_;
  ProgressChannel progress_;
};

}  // namespace radida::chem

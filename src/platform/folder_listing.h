// The names that one look at a folder found, for work that asks after many files of the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radida::platform {

/// The names in a folder when it was listed. Where the system finds names with regard to case, a
/// name that is not there as spelt costs a listing of its folder, and one listing can answer for
/// every name that it lacks, for as long as nothing adds a file to the folder. Where the system
/// itself disregards case, nothing is listed and no name is known to be missing.
class FolderListing {
 public:
  /// Knows of no name, so lacks none.
  FolderListing() = default;
  static FolderListing of(std::string_view folder);

  /// True only when the folder held no file of that name in any spelling.
  bool lacks(std::string_view name) const;

  /// Whether the folder was listed, so that lacks() may answer true.
  bool is_known() const { return names_.has_value(); }

 private:
  std::optional<std::vector<std::string>> names_;
};

}  // namespace radida::platform

// The names that one look at a folder found.
#include "platform/folder_listing.h"

#include <algorithm>

#include "base/text.h"
#include "platform/os.h"

namespace radida::platform {

FolderListing FolderListing::of(std::string_view folder) {
  FolderListing listing;
  listing.names_ = os::folder_names(os::native_path(folder));
  return listing;
}

bool FolderListing::lacks(std::string_view name) const {
  return names_ && std::ranges::none_of(*names_, [&](const std::string& listed) {
           return equals_ignoring_case(listed, name);
         });
}

}  // namespace radida::platform

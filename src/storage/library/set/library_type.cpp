// Telling what kind of library a folder holds.
#include "storage/library/set/library_type.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "platform/file_reader.h"
#include "platform/path.h"
#include "storage/library/set/library.h"

namespace radida {
namespace {

// Recognises a library folder by file names alone: each kind has a fixed list, and
// classify_library_folder() tries the lists in turn until holds_all() finds every name of one. The
// contents of those files are not read. read_alias() reads the first line of an alias file and
// returns the folder named there. Neither function calls the other, so following an alias is left
// to the caller.
constexpr std::string_view kMainFiles[] = {
    "ALNUMNAM.IN6", "ALPHANAM.IN6", "BINSUB",       "CONTRIB.DB",   "CONTRIB.IN6", "ZIRK.DB",
    "ZIRK.IN6",     "FITS",         "FORM.IN6",     "LOSS.DB",      "LOSS.IN6",    "MAXMASS.DB",
    "MAXMASS.IN6",  "MW.IN6",       "NAMESORT.ASC", "PEAK.DB",      "PEAK.IN6",    "PEAK_AM0.DB",
    "PEAK_AM0.IN6", "PEAK_AM2.DB",  "PEAK_AM2.IN6", "REGISTRY.IN6", "STRUCT.DB",   "SUBBIN.IN6",
    "SUBINFO",      "SUBSUM",       "SUBTYPES.DAT", "SYNONYM.DB",   "STRUCT.IN6",  "SYNONYM.IN6"};

constexpr std::string_view kUserFiles[] = {
    "FORM.INU",     "LOSS.DBU",     "LOSS.INU", "MAXMASS.DBU",  "MAXMASS.INU",  "MW.INU",
    "NAME.INU",     "PEAK.DBU",     "PEAK.INU", "PEAK_AM0.DBU", "PEAK_AM0.INU", "PEAK_AM2.DBU",
    "PEAK_AM2.INU", "REGISTRY.INU", "USER.DBU", "USER.INU"};

constexpr std::string_view kCasLinkedFiles[] = {
    "CONTRIB.DBR",  "CONTRIB.INR",  "ZIRK.DBR",     "ZIRK.INR",     "LOSS.DBR",
    "LOSS.INR",     "MAXMASS.DBR",  "MAXMASS.INR",  "PEAK.DBR",     "PEAK.INR",
    "PEAK_AM0.DBR", "PEAK_AM0.INR", "PEAK_AM2.DBR", "PEAK_AM2.INR", "REGISTRY.INR"};

// Stops at the first name that is missing, so one absent file rules the whole kind out.
bool holds_all(std::string_view folder, std::span<const std::string_view> names) {
  return std::ranges::all_of(names, [&](std::string_view name) {
    const std::string path = platform::join_path(folder, name);
    // A path over the limit counts as a missing file, and the length is tested before the file
    // system is asked.
    return path.size() <= kMaxPathLength && platform::file_exists(path);
  });
}

}  // namespace

std::optional<std::string> read_alias(std::string_view alias_path) {
  std::optional<platform::FileReader> file = platform::FileReader::open(alias_path);
  std::string line;
  if (!file || !file->read_line_truncated(line, kMaxPathLength)) return std::nullopt;
  const std::string_view folder = trim_right(field_text(line));
  if (folder.empty()) return std::nullopt;
  // The view points into the local line, so the result must be a copy.
  return std::string(folder);
}

LibraryKind classify_library_folder(std::string_view folder) {
  // The order decides for a folder that holds several full sets: with all main and all user files
  // it is Main.
  if (holds_all(folder, kMainFiles)) return LibraryKind::Main;
  if (holds_all(folder, kUserFiles)) return LibraryKind::User;
  if (holds_all(folder, kCasLinkedFiles)) return LibraryKind::CasLinked;
  return LibraryKind::None;
}

}  // namespace radida

// A folder of a test's own, and whole files in it.
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/path.h"

namespace radida::test {

namespace fs = std::filesystem;

// Makes a uniquely named directory under the system's temporary folder and removes it with the
// object, while the helpers write and read whole files in binary, so line ends survive unchanged.
TempFolder::TempFolder() {
  std::random_device random;
  // create_directory() gives false for a directory that already exists, so a number in use leads
  // to another draw; other errors throw.
  do {
    path_ = (fs::temp_directory_path() / ("radida-" + std::to_string(random()))).string();
  } while (!fs::create_directory(path_));
}

// MinGW's remove_all() never returns when a file is still open, since its name stays listed.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::vector<fs::path> paths = {path_};
  for (fs::recursive_directory_iterator entry(path_, ignored); entry != fs::end(entry);
       entry.increment(ignored)) {
    paths.push_back(entry->path());
  }
  // Folders were listed before their content, and remove() takes a directory only when it is
  // empty, so the order is reversed. After an error the remaining paths are still tried.
  for (const fs::path& path : paths | std::views::reverse) fs::remove(path, ignored);
}

std::string TempFolder::operator/(std::string_view name) const {
  return (fs::path(path_) / name).string();
}

std::string TempFolder::write(std::string_view name, std::string_view content) const {
  const std::string path = *this / name;
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string read_file(std::string_view path) {
  const std::ifstream file(platform::system_path(path), std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + std::string(path));
  std::ostringstream content;
  content << file.rdbuf();
  return std::move(content).str();
}

}  // namespace radida::test

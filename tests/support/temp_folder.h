// A folder of a test's own, and whole files in it.
#pragma once

#include <string>
#include <string_view>

namespace radida::test {

/// Removed with all its content when it goes out of scope.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  /// Without a separator at the end.
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const;

  /// Writes a file, creating the folders above it, and gives its path.
  std::string write(std::string_view name, std::string_view content) const;

 private:
  std::string path_;
};

/// Throws when there is no such file.
std::string read_file(std::string_view path);

}  // namespace radida::test

// Writing text files.
#include "platform/text_file.h"

#include "platform/file.h"
#include "platform/os.h"

namespace radida::platform {
namespace {

bool write_at_end(std::string_view path, OpenMode mode, std::string_view text) {
  std::optional<File> file = File::open(path, mode);
  if (!file) return false;
  // A look just after opening would find what opening found, unless another writer came in
  // between, which it could do after that look as well.
  const std::optional<std::uint64_t> end =
      file->size_at_open() ? file->size_at_open() : file->size();
  return end && file->append_at(*end, bytes_of(text)) && file->close();
}

}  // namespace

std::string with_native_line_ends(std::string_view text) {
  if (os::line_end() == "\n") return std::string(text);
  std::string native;
  native.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') {
      native += os::line_end();
    } else {
      native += c;
    }
  }
  return native;
}

bool write_file(std::string_view path, std::string_view text) {
  return write_at_end(path, OpenMode::Create, text);
}

bool append_to_file(std::string_view path, std::string_view text) {
  return write_at_end(path, OpenMode::UpdateOrCreate, text);
}

}  // namespace radida::platform

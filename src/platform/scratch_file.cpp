// A temporary text that is on disk and in memory at once.
#include "platform/scratch_file.h"

#include <string>
#include <utility>

#include "platform/os.h"

namespace radida::platform {

std::optional<ScratchFile> ScratchFile::create(std::string_view path) {
  std::optional<File> file = File::open(path, OpenMode::Create);
  if (!file || !file->resize(kSize)) return std::nullopt;
  const ByteView view = os::map(file->handle_, kSize);
  if (view.empty()) return std::nullopt;
  return ScratchFile(std::move(*file), text_of(view).data());
}

ScratchFile::ScratchFile(File file, const char* view) : file_(std::move(file)), view_(view) {}

bool ScratchFile::assign(std::string_view text) {
  // Written through the file, where a full disk is an error; through the view it would be a signal.
  const bool written = text.size() < kSize && file_.write_at(0, bytes_of(std::string(text) + '\0'));
  length_ = written ? text.size() : 0;
  return written;
}

void ScratchFile::Unmap::operator()(const char* view) const { os::unmap(bytes_of({view, kSize})); }

}  // namespace radida::platform

// A program that uses the library through its exports.
#include "support/host.h"

#include <numeric>
#include <stdexcept>

#include "base/text.h"

namespace radida::test {

// Acts as a host program: each operation fills a radida_request and hands it to newsearch with a
// code. The engine belongs to the process, so the destructor has to undo the settings and the
// selection that a test leaves behind. open() records the folders, from which later requests take
// the indexes and kinds of their libraries.
Host::Host(std::string_view engine_sizes) {
  run(RADIDA_START, engine_sizes);
  // Without it, a test that opens no library would leave files in the current folder.
  libraries().settings().user_folder = user_folder_.path();
}

Host::Host(const std::vector<LibraryFolder>& folders) : Host() {
  // The delegated constructor has finished by now, so the destructor still runs after this throw
  // and cleans the engine up.
  if (open(folders) != RADIDA_OK) throw std::runtime_error("the libraries do not open");
}

Host::~Host() {
  run(RADIDA_CLOSE_LIBRARIES);
  libraries().settings() = {};
  libraries().select({});
}

std::int32_t Host::open(const std::vector<LibraryFolder>& folders, const char* main_folder) {
  folders_ = folders;
  std::string list;
  for (const LibraryFolder& library : folders) list += library.folder + '\r';
  // The request borrows the texts, so `list` and the folder path must outlive the call below.
  radida_request opening = request();
  opening.folder_list = list.c_str();
  opening.main_folder = main_folder;
  opening.user_folder_text = user_folder_.path().c_str();
  return newsearch(&opening, RADIDA_OPEN_LIBRARIES);
}

radida_request Host::request(std::string_view text) const {
  std::vector<int> all(folders_.size());
  std::iota(all.begin(), all.end(), 0);
  return request_for(all, text);
}

radida_request Host::request_for(const std::vector<int>& libraries, std::string_view text) const {
  radida_request request{};
  copy_bounded(request.text, text);
  for (const int library : libraries) {
    const auto number = static_cast<std::size_t>(library);
    // An index outside the opened folders is passed on with the kind None, which lets a test ask
    // for a library that is not there. A negative one becomes a huge size_t and fails the same
    // comparison.
    const LibraryKind kind = number < folders_.size() ? folders_[number].kind : LibraryKind::None;
    request.library_indexes[request.library_count] = library;
    request.library_kinds[request.library_count] = static_cast<std::uint8_t>(kind);
    request.library_count += 1;
  }
  return request;
}

std::int32_t Host::run(std::uint32_t code, std::string_view text) const {
  radida_request plain = request(text);
  return newsearch(&plain, code);
}

std::int32_t Host::read(Locator locator, SpectrumRecord& spectrum, std::uint32_t code) const {
  radida_request reading = request();
  reading.locator = locator;
  reading.spectrum = &spectrum;
  return newsearch(&reading, code);
}

}  // namespace radida::test

// What the benchmarks do as a host.
#include "host.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace radida::bench {
namespace {

// Wraps the numbered calls of newsearch, each on a freshly zeroed or copied request, and turns bad
// results into exceptions. An empty or an overfull candidate list is an ordinary outcome of a
// search and passes. The libraries opened last are state that all calls share: open_libraries has
// to come before add_spectrum or a search, which name a library by its place in that list.
// SpectrumFile and Searcher own the buffers that their records and requests point into.
void run(radida_request& request, std::uint32_t code) {
  const std::int32_t result = newsearch(&request, code);
  if (result != RADIDA_OK && result != RADIDA_E_NO_CANDIDATES && result != RADIDA_E_LIST_FULL) {
    throw std::runtime_error("code " + std::to_string(code) + " gave " + std::to_string(result));
  }
}

// Longer text is cut. The copy writes no terminator, and relies on the request having been zeroed.
void set_text(radida_request& request, const std::string& text) {
  text.copy(request.text, sizeof request.text - 1);
}

// The libraries are consecutive: a count of 2 from library 3 names 3 and 4.
radida_request request_for(int library_count, int first_library = 0) {
  radida_request request{};
  request.library_count = library_count;
  for (int i = 0; i < library_count; ++i) {
    request.library_indexes[i] = first_library + i;
    request.library_kinds[i] = RADIDA_USER_LIBRARY;
  }
  return request;
}

}  // namespace

std::size_t index_spectrum_file(const Path& file, const Path& index) {
  const std::string file_text = file.string();
  const std::string index_text = index.string();
  radida_request request{};
  request.spectrum_file = file_text.c_str();
  request.output_file = index_text.c_str();
  run(request, RADIDA_INDEX_FILE);
  return request.file_number;
}

SpectrumFile::SpectrumFile(const Path& path)
    : path_(path.string()), tags_(4600), peak_text_(140000), peak_lines_(10000) {
  // Several processes may be reading the file.
  const Path index = path_ + ".index" + std::to_string(std::random_device()());
  index_spectrum_file(path, index);
  std::ifstream lines(index);
  for (std::string line; std::getline(lines, line);) {
    // Offsets stay text, since that is how a request takes them. A line without a blank is kept
    // whole, as npos + 1 is 0.
    offsets_.push_back(line.substr(line.rfind(' ') + 1));
  }
  lines.close();
  std::filesystem::remove(index);
  // So size() is never 0, and grown_spectrum can divide by it.
  if (offsets_.empty()) throw std::runtime_error("no spectra in " + path_);

  // The record keeps plain pointers into the vectors, which must therefore never be resized after
  // this.
  spectrum_->tags = tags_.data();
  spectrum_->tags_capacity = static_cast<std::int32_t>(tags_.size());
  spectrum_->peak_text = peak_text_.data();
  spectrum_->peak_text_size = static_cast<std::int32_t>(peak_text_.size());
  spectrum_->peak_lines = peak_lines_.data();
  spectrum_->peak_lines_capacity = static_cast<std::int32_t>(peak_lines_.size());
}

radida_spectrum& SpectrumFile::read(std::size_t number) {
  radida_request request{};
  request.spectrum_file = path_.c_str();
  request.query = spectrum_.get();
  request.option_word = RADIDA_KEEP_SYNONYMS;
  set_text(request, offsets_.at(number));
  run(request, RADIDA_READ_SPECTRUM_AT);
  return *spectrum_;
}

void create_library(const Path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  radida_request request{};
  set_text(request, folder.string());
  run(request, RADIDA_CREATE_LIBRARY);
}

std::vector<Path> library_parts(const Path& data, const std::string& name, int parts) {
  std::vector<Path> folders;
  for (int part = 0; part < parts; ++part) {
    folders.push_back(data / (name + '-' + std::to_string(part)));
  }
  return folders;
}

void open_libraries(const std::vector<Path>& folders) {
  std::string list;
  // Every folder is followed by a carriage return, the last one too. No folders give an empty list
  // and a count of 0, which is how callers close everything.
  for (const Path& folder : folders) list += folder.string() + '\r';
  radida_request request = request_for(static_cast<int>(folders.size()));
  request.folder_list = list.c_str();
  run(request, RADIDA_START);
  run(request, RADIDA_OPEN_LIBRARIES);
}

void close_files() {
  radida_request request{};
  run(request, RADIDA_CLOSE_FILES);
}

void add_spectrum(radida_spectrum& spectrum, int library) {
  radida_request request = request_for(1, library);
  request.query = &spectrum;
  run(request, RADIDA_ADD_SPECTRUM);
}

Searcher::Searcher(const radida_search_options& options, int library_count, int first_library)
    : blank_(request_for(library_count, first_library)) {
  // These pointers lead into this very object. A copy would write its hits into the arrays of the
  // original, which is why copying is deleted.
  blank_.options = options;
  blank_.locators = locators_.data();
  blank_.capacity = kMaxCandidates;
  blank_.max_hits = kMaxHits;
  blank_.scores = scores_.data();
  blank_.second_scores = second_scores_.data();
  blank_.probabilities = probabilities_.data();
  blank_.names = names_.data();
  blank_.entry_size = kNameSize;
  blank_.out_size = sizeof names_;
  for (std::size_t i = 0; i < columns_.size(); ++i) blank_.column_arrays[i] = columns_[i].data();
  blank_.progress_callback = [](radida_progress* /*message*/) {};
}

const radida_request& Searcher::search(radida_spectrum& query) {
  // A fresh copy drops whatever the last search left in the request. The order matters: the
  // presearch fills the locators that the comparison ranks. It runs even when the presearch found
  // no candidates, since run lets that result pass.
  request_ = blank_;
  request_.query = &query;
  run(request_, RADIDA_CHOOSE_COLUMNS);
  run(request_, RADIDA_PRESEARCH);
  run(request_, RADIDA_COMPARE);
  return request_;
}

}  // namespace radida::bench

// A host that reads one spectrum file through the exports.
#pragma once

#include <radida/radida.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/spectrum/record.h"
#include "support/temp_folder.h"

namespace radida::test {

struct IndexLine {
  std::string name;
  std::string offset;
};

/// The reads give the result code and fill `record`.
struct SpectrumFileHost {
  explicit SpectrumFileHost(std::string file_path);
  SpectrumFileHost(const SpectrumFileHost&) = delete;
  SpectrumFileHost& operator=(const SpectrumFileHost&) = delete;

  /// Throws unless the count that comes back is the number of lines.
  std::vector<IndexLine> index();
  std::int32_t read_at(const std::string& offset);
  std::int32_t read_nth(std::uint32_t n);

  TempFolder folder;
  std::string path;
  std::string index_path = folder / "index.txt";
  OwnedSpectrum record;
  radida_request request{};
};

}  // namespace radida::test

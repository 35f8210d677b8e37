// A folder of real spectra, structures and instrument files.
#include "support/corpus.h"

#include <zlib.h>

#include <array>
#include <filesystem>
#include <stdexcept>

namespace radida::test {

// Resolves a name to a readable path: the plain file first, then a copy unpacked earlier, and last
// the ".gz" file, which is unpacked into the temporary folder.
std::string Corpus::file(std::string_view name) const {
  const std::string plain = folder_ + "/" + std::string(name);
  if (std::filesystem::exists(plain)) return plain;
  if (std::filesystem::exists(unpacked_ / name)) return unpacked_ / name;

  gzFile packed = gzopen((plain + ".gz").c_str(), "rb");
  if (packed == nullptr) throw std::runtime_error("the corpus lacks " + plain);
  std::string content;
  std::array<char, 65536> piece{};
  for (int count = 0; (count = gzread(packed, piece.data(), piece.size())) > 0;) {
    // The count is needed because the data may hold zero bytes and the last piece may be short.
    content.append(piece.data(), count);
  }
  gzclose(packed);
  return unpacked_.write(name, content);
}

}  // namespace radida::test

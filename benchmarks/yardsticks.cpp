// The yardsticks.
#include "yardsticks.h"

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "growth.h"

namespace radida::bench {
namespace {

// Does the work that the library's times are divided by. The classes prepare their data in the
// constructor, so that the repeated method only scans, or only reads and inflates. This weight is
// left squared so that a row's norm is a plain sum, and the root is taken once per peak.
float squared_weight(const radida_spectrum& spectrum, int peak) {
  return static_cast<float>(spectrum.mz[peak] * spectrum.abundance[peak]);
}

Bytef* bytes_of(std::string& text) { return reinterpret_cast<Bytef*>(text.data()); }

void require(bool done, const char* what) {
  if (!done) throw std::runtime_error(std::string("the yardstick cannot ") + what);
}

}  // namespace

CosineScan::CosineScan(SpectrumFile& file, std::size_t count) {
  for (std::size_t number = 0; number < count; ++number) {
    const radida_spectrum& spectrum = grown_spectrum(file, number);
    float norm = 0;
    for (int peak = 0; peak < spectrum.num_peaks; ++peak) norm += squared_weight(spectrum, peak);
    for (int peak = 0; peak < spectrum.num_peaks; ++peak) {
      const std::size_t lane = peak % kLanes;
      // Six peaks take two groups, and the two spare lanes keep weight 0 and add nothing to the
      // sums.
      if (lane == 0) groups_.emplace_back();
      groups_.back().mz[lane] = static_cast<std::uint16_t>(spectrum.mz[peak]);
      // Squared weights of 9 and 16 have the norm 25 and become 0.6 and 0.8, a row of length 1.
      groups_.back().weight[lane] = std::sqrt(squared_weight(spectrum, peak) / norm);
    }
    // Rows of 6, 0 and 3 peaks end at 2, 2 and 3. An empty row scores 0.
    row_ends_.push_back(groups_.size());
  }
}

std::size_t CosineScan::best_match(const radida_spectrum& query) {
  for (int peak = 0; peak < query.num_peaks; ++peak) {
    // The query is not scaled to unit length, which would change all cosines by the same factor
    // and not their order. An m/z beyond the table throws.
    query_.at(query.mz[peak]) = std::sqrt(squared_weight(query, peak));
  }
  std::size_t best = 0;
  float best_cosine = 0;
  for (std::size_t row = 0, group = 0; row < row_ends_.size(); ++row) {
    std::array<float, kLanes> sums{};
    // The group index runs on from row to row and is never reset.
    for (; group < row_ends_[row]; ++group) {
#pragma GCC unroll 4
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        sums[lane] += groups_[group].weight[lane] * query_[groups_[group].mz[lane]];
      }
    }
    const float cosine = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    // Of equal rows the first wins, and 0 is returned if nothing matches.
    if (cosine > best_cosine) std::tie(best, best_cosine) = std::pair(row, cosine);
  }
  // Clearing just the peaks that were set spares a pass over all 65536 entries.
  for (int peak = 0; peak < query.num_peaks; ++peak) query_[query.mz[peak]] = 0;
  return best;
}

DeflatedPeaks::DeflatedPeaks(SpectrumFile& spectra, const Path& path)
    : file_(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary) {
  for (std::size_t number = 0; number < spectra.size(); ++number) {
    const radida_spectrum& spectrum = spectra.read(number);
    std::string text;
    for (int line = 0; line < spectrum.peak_lines_count; ++line) {
      text.append(spectrum.peak_lines[line]) += '\n';
    }
    // The buffers only grow, so in the end they hold the largest spectrum, which
    // read_and_inflate_all relies on.
    text_.resize(std::max(text_.size(), text.size()));
    deflated_.resize(compressBound(static_cast<uLong>(text_.size())));
    // Goes in as the room available and comes out as the deflated length.
    auto size = static_cast<uLongf>(deflated_.size());
    require(compress(bytes_of(deflated_), &size, bytes_of(text), static_cast<uLong>(text.size())) ==
                Z_OK,
            "deflate");
    file_.write(deflated_.data(), static_cast<std::streamsize>(size));
    sizes_.push_back(size);
  }
}

void DeflatedPeaks::read_and_inflate_all() {
  // One stream both writes and reads, and has to be repositioned between the two. The pieces have
  // no separators: only the order and values of sizes_ mark them off.
  file_.seekg(0);
  for (const std::size_t size : sizes_) {
    file_.read(deflated_.data(), static_cast<std::streamsize>(size));
    // Set anew for each piece, since uncompress replaces it with the inflated length.
    auto room = static_cast<uLongf>(text_.size());
    require(
        uncompress(bytes_of(text_), &room, bytes_of(deflated_), static_cast<uLong>(size)) == Z_OK,
        "inflate");
  }
}

void insert_into_sqlite(const Path& database) {
  constexpr const char* kScript =
      "PRAGMA synchronous = OFF; CREATE TABLE IF NOT EXISTS entries(key BLOB);"
      "INSERT INTO entries VALUES(randomblob(8))";
  sqlite3* handle = nullptr;
  const bool done = sqlite3_open(database.string().c_str(), &handle) == SQLITE_OK &&
                    sqlite3_exec(handle, kScript, nullptr, nullptr, nullptr) == SQLITE_OK;
  // SQLite can hand out a handle even when opening fails, so it is closed before require may
  // throw.
  sqlite3_close(handle);
  require(done, "insert");
}

std::size_t count_lines(const Path& file) {
  std::ifstream stream(file, std::ios::binary);
  // Counting a block of fixed size in a byte compiles to vector instructions.
  std::array<std::array<char, 128>, 512> blocks{};
  std::size_t count = 0;
  while (stream) {
    // The last read is usually short, and leftovers of the one before would be counted twice.
    blocks = {};
    stream.read(reinterpret_cast<char*>(blocks.data()), sizeof blocks);
    for (const auto& block : blocks) {
      // A block has at most 128 line ends, which fit in a byte.
      std::uint8_t in_block = 0;
      for (const char c : block) in_block = static_cast<std::uint8_t>(in_block + (c == '\n'));
      count += in_block;
    }
  }
  return count;
}

}  // namespace radida::bench

// The plainest fast ways to do what the library does, against which it is measured.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "host.h"

namespace radida::bench {

/// An exhaustive cosine search of spectra that are held in memory as one sparse matrix: a row of
/// unit length for each, with the weights sqrt(m/z x abundance).
class CosineScan {
 public:
  /// Of the first `count` spectra that are grown from the file.
  CosineScan(SpectrumFile& file, std::size_t count);

  /// The number of the nearest spectrum.
  std::size_t best_match(const radida_spectrum& query);

 private:
  /// Rows are padded to whole groups, whose lanes are summed apart so that no sum waits.
  static constexpr std::size_t kLanes = 4;
  struct Group {
    std::array<std::uint16_t, kLanes> mz{};
    std::array<float, kLanes> weight{};
  };

  std::vector<Group> groups_;
  std::vector<std::size_t> row_ends_;
  std::vector<float> query_ = std::vector<float>(UINT16_MAX + 1);  ///< by m/z; 0 between queries
};

/// The accurate peaks of a file's spectra, each deflated by itself, one after another in a file.
class DeflatedPeaks {
 public:
  DeflatedPeaks(SpectrumFile& spectra, const Path& path);

  void read_and_inflate_all();

 private:
  std::fstream file_;
  std::vector<std::size_t> sizes_;
  std::string deflated_;
  std::string text_;
};

/// Opens a database, inserts a row and closes it. Like the library, it does not wait for the disk.
void insert_into_sqlite(const Path& database);

std::size_t count_lines(const Path& file);

}  // namespace radida::bench

// Writes libraries of every kind for tests. The product itself makes only 16-bit user libraries.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "isam/instance.h"
#include "isam/record_file.h"
#include "storage/library/set/library_set.h"
#include "support/stored_records.h"

namespace radida::test {

/// A file is created when it is first written to. To give a library more than add() does, such as a
/// name sort or a peak index, write a function on add_record() and add_key(). Failures throw.
class LibraryWriter {
 public:
  /// Creates the folder with an empty data file and ID index.
  LibraryWriter(const std::string& folder, LibraryKind kind);

  LibraryKind kind() const { return kind_; }
  std::string path(FileKind file) const;

  /// Stores the spectrum with its side data and its keys, except those of synonyms, name sorts,
  /// peaks and exact masses. Gives the position of its data record.
  std::uint32_t add(const StoredSpectrum& spectrum);
  /// Gives the position of the mzbin record.
  std::uint32_t add_mzbin(const StoredMzbin& spectrum);
  /// Appends the body of a packed structure to a main library's file, and gives its offset. Spectra
  /// find it through a key in StructureIdIndex or StructureCasIndex.
  std::uint32_t add_structure(ByteView body);

  std::uint32_t add_record(FileKind file, ByteView record);
  void add_key(FileKind file, ByteView key, std::uint32_t position);
  /// Adds the record to the index's data file, and the key for it.
  std::uint32_t add_keyed_record(FileKind file, ByteView key, ByteView record);

  isam::Index& index(FileKind file);
  isam::RecordFile& data_file(FileKind file);

  /// Commits and closes the files, and gives what a host would open.
  LibraryFolder finish();

 private:
  void add_number(FileKind file, std::uint32_t number, std::uint32_t position);
  void add_side_data(const StoredSpectrum& spectrum);

  std::string folder_;
  LibraryKind kind_;
  isam::Instance isam_;
  std::map<FileKind, isam::Index> indexes_;
  std::map<FileKind, isam::RecordFile> data_files_;
};

/// A whole library at once.
LibraryFolder write_library(const std::string& folder, LibraryKind kind,
                            const std::vector<StoredSpectrum>& spectra);

/// Whole-m/z peaks of accurate ones, as a library keeps them beside those: the intensities at each
/// rounded m/z summed, and scaled so that the largest is 999 and none is below 1.
template <class Peak>
std::vector<NominalPeak> nominal_of(const std::vector<Peak>& peaks) {
  std::map<std::uint32_t, double> sums;
  double largest = 0;
  for (const Peak& peak : peaks) {
    double& sum = sums[static_cast<std::uint32_t>(std::floor(peak.mz + 0.5))];
    sum += peak.intensity;
    largest = std::max(largest, sum);
  }
  std::vector<NominalPeak> nominal;
  for (const auto& [mz, sum] : sums) {
    nominal.push_back({mz, std::max(1U, static_cast<std::uint32_t>(999 * sum / largest))});
  }
  return nominal;
}

}  // namespace radida::test

// Making and filling user libraries as a host does, through the exports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/library/records/record_encoding.h"
#include "support/host.h"

namespace radida::test {

/// The parts of a spectrum that most tests set.
struct NewSpectrum {
  std::string name = "Unnamed";
  std::string formula{};
  std::vector<NominalPeak> peaks = {{50, 999}};
  std::uint32_t mw = 0;  ///< 0: that of the formula
  std::int32_t cas = 0;
  std::vector<std::string> tags{};  ///< synonyms and tagged fields
  std::string comment{};
  double precursor = 0.0;
  std::vector<std::string> accurate_peaks{};  ///< "m/z TAB intensity" each
  std::vector<std::string> ridata{};
  std::string status{};
};

/// With all buffers attached.
OwnedSpectrum make_spectrum(const NewSpectrum& fields);

/// Creates the folder and an empty library in it, and gives what a host would open. Throws on
/// failure.
LibraryFolder create_user_library(const std::string& folder);

/// Runs an editing code on an open library. Gives the result code.
std::int32_t edit(const Host& host, std::uint32_t code, int library, SpectrumRecord& spectrum,
                  std::uint32_t options = 0);

/// Gives the new spectrum's locator. Throws on failure.
Locator add_spectrum(const Host& host, int library, const NewSpectrum& fields);

/// Adds the spectra of a text file, up to `most` of them, and gives their number. They are read
/// with `read_options`, such as RADIDA_ACCURATE_SPECTRUM. Throws on failure.
int add_spectrum_file(const Host& host, int library, const std::string& path,
                      std::uint32_t read_options = RADIDA_KEEP_SYNONYMS, int most = INT32_MAX);

}  // namespace radida::test

// Libraries made from the spectra of the corpus, each spectrum named by its compound.
#pragma once

#include <string>
#include <string_view>

#include "storage/spectrum/record.h"
#include "support/library_writer.h"

namespace radida::test {

/// The first block of the InChIKey, which stereoisomers share.
std::string_view skeleton_of(const SpectrumRecord& record);

/// The MS/MS spectra with their accurate peaks.
LibraryFolder write_msms_library(const std::string& folder);

/// The electron-ionisation spectra; one without an InChIKey is named by its ID alone.
LibraryFolder write_ei_library(const std::string& folder);

}  // namespace radida::test

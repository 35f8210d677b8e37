// A fixture for tests that read spectra from a text.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "formats/spectrum_file.h"
#include "storage/spectrum/stored_number.h"
#include "support/host.h"
#include "support/spectrum_content.h"
#include "support/temp_folder.h"

namespace radida::test {

class Reading : public testing::Test {
 protected:
  /// The first entry, whatever it is like.
  formats::Entry read(std::string_view content, std::string_view file_name = "spectra.txt") {
    // The old file is let go first because the new content may go to the same name. The assignment
    // alone would release it only after the write.
    file.reset();
    file = formats::SpectrumFile::open(folder.write(file_name, content));
    // The record and the options outlive a read, so a test may set either beforehand and read
    // repeatedly into the same record.
    return file->read_at(0, options, *record);
  }
  // Needs an earlier read, since that is what opens the file, and continues behind the entry read
  // last.
  formats::Entry read_next() { return file->read_next(options, *record); }

  std::string name() const { return record->name; }
  std::string comment() const { return record->comment; }
  std::string formula() const { return record->formula; }
  double precursor() const { return stored_value_to_dbl(record->precursor_mz); }
  PeakList peaks() const { return peak_list_of(*record); }
  Strings lines() const { return peak_lines_of(*record); }
  Strings tags() const { return tag_strings_of(*record); }

  TempFolder folder;
  // Has room for tags and peak lines; a test of cramped buffers puts a smaller record in its place
  // before reading.
  OwnedSpectrum record{kAllBuffers};
  formats::ReadOptions options;
  std::optional<formats::SpectrumFile> file;
};

}  // namespace radida::test

// Reads the candidates of a search with just what its scoring and its constraints look at.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/constraints/constraints.h"
#include "storage/library/reading/spectrum_reader.h"

namespace radida::engine {

/// What a search looks at beyond the peaks, names and numbers, and what its constraints need.
struct CandidateNeeds {
  bool precursor = false;  ///< with the charge and the polarity
  bool retention_indexes = false;
  /// Room for accurate peaks; with 0 they are not read.
  std::size_t peak_text_size = 0;
  std::size_t peak_lines = 0;
};

/// All reads go into one spectrum, whose name stays as it is stored.
class CandidateReader {
 public:
  /// The set must outlive the reader.
  CandidateReader(LibrarySet& libraries, std::optional<Constraints> constraints,
                  const CandidateNeeds& needs = {});

  bool has_constraints() const { return constraints_.has_value(); }

  /// Reads a data record.
  Status read(Locator locator);

  /// Reads an mzbin record, and with constraints its data record too. The locator becomes that of
  /// the data record, or else one that holds the spectrum's ID.
  Status read_mzbin(Locator& locator);

  // Of the last read.
  SpectrumRecord& spectrum() { return *spectrum_; }
  /// Null unless it was read_mzbin().
  const MzbinRecord* mzbin() const { return from_mzbin_ ? &reader_.mzbin_record() : nullptr; }
  bool has_data_record() const { return !from_mzbin_ || has_constraints(); }
  /// The name, synonyms and tagged fields of the data record.
  std::string_view stored_names() const {
    return has_data_record() ? reader_.data_record().head.names : "";
  }

  /// Whether the spectrum meets the constraints, with no more missed peaks than their block allows.
  bool meets_constraints() {
    return !constraints_ || meets_constraints(constraints_->allowed_misses());
  }
  /// The same with a further limit.
  bool meets_constraints(int allowed_misses);

 private:
  LibrarySet& libraries_;
  std::optional<Constraints> constraints_;
  ReadFlags flags_;
  SpectrumReader reader_;
  OwnedSpectrum spectrum_;
  bool from_mzbin_ = false;
};

}  // namespace radida::engine

// Stored records made by hand, independently of the code that reads and writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "storage/library/records/mzbin_record.h"
#include "storage/library/records/record_encoding.h"
#include "storage/spectrum/record.h"

namespace radida::test {

std::vector<NominalPeak> nominal_peaks_of(const SpectrumRecord& spectrum);

/// All that a library can keep about a spectrum. What is empty or 0 is not stored.
struct StoredSpectrum {
  std::uint32_t id = 1;
  std::string name = "spectrum";
  std::vector<std::string> synonyms{};  ///< and tagged fields
  std::string formula{};
  std::int32_t cas = 0;
  std::uint32_t library_number = 0;
  std::uint16_t mw = 0;
  std::uint16_t subset_mask = 0;
  std::vector<NominalPeak> peaks{};
  std::string comment{};
  std::uint32_t precursor_mz = 0;  ///< stored value
  Bytes trailing_fields{};         ///< behind that of the precursor
  std::int32_t structure_number = 0;
  std::uint32_t compound_id = 0;
  std::string compound_hash{};

  // Kept in other files than the data record's.
  std::string inchikey{};
  std::string contributor{};
  std::vector<std::pair<char, std::uint32_t>> retention_indexes{};  ///< column type, packed value
  std::string peak_text{};                                          ///< lines that end in LF
  std::vector<std::string> ri_texts{};
  std::vector<std::string> evaluation_texts{};  ///< the oldest first
};

/// The synonyms go into it only for a user library.
Bytes data_record_of(const StoredSpectrum& spectrum, LibraryKind kind);

Bytes compressed_side_text(std::string_view text);

struct StoredMzbin {
  std::uint32_t id = 1;
  MzbinLayout layout = MzbinLayout::Plain;
  std::uint16_t replicates = MzbinRecord::kReplicatesNotGiven;
  std::string name = "spectrum";
  std::uint32_t peptide_length = 0;
  std::string formula{};
  Bytes items{};
  std::int32_t cas = 0;
  std::uint32_t library_number = 0;
  std::uint32_t precursor_mz = 0;  ///< stored value
  std::uint32_t mass = 0;
  std::vector<MzbinPeak> peaks{};
  bool with_unused_fields = false;
  std::optional<std::int8_t> charge{};

  // Any of these makes an annotation block.
  std::uint8_t instrument_class = 0;
  std::uint8_t peptide_flags = 0;
  std::string full_name{};
  bool compress_full_name = false;
  std::string precursor_type{};
};

Bytes mzbin_record_of(const StoredMzbin& spectrum);

}  // namespace radida::test

// A spectrum in the form in which the editor stores it and makes its keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "storage/library/records/record_encoding.h"
#include "storage/library/set/library_set.h"
#include "storage/spectrum/record.h"
#include "storage/spectrum/ri/retention_index.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {

struct EditRecord {
  std::uint32_t id = 0;        ///< 0: yet to be assigned
  std::uint32_t position = 0;  ///< of the data record, once there is one

  // The content of the data record.
  std::int32_t cas = 0;
  std::uint32_t catalogue_number = 0;
  std::uint16_t mw = 0;
  std::string names;  ///< names, tagged fields and synonyms, joined by " $$ "
  std::int32_t structure_number = 0;
  std::uint32_t compound_id = 0;
  std::string compound_hash;
  std::string formula;
  std::vector<NominalPeak> peaks;  ///< no two with the same m/z
  std::string comment;
  std::uint32_t precursor = 0;  ///< a stored value
  std::uint32_t exact_mass = 0;
  std::int8_t charge = 0;
  std::uint8_t instrument_class = 0;
  std::uint8_t peptide_flags = 0;

  // What is kept beside it. A record that was read back has none of these but the InChIKey.
  std::string inchikey;
  RiBlock ri{};
  Bytes accurate_peaks;  ///< encoded, like ridata; empty when there are none
  Bytes ridata;
  std::vector<std::string> evaluation_texts;  ///< the oldest first

  /// Whether it has a precursor, even one whose m/z is not stated.
  bool has_precursor() const { return precursor >= kUnstatedPrecursorHundredths; }
};

struct Inchikey {
  std::string text;       ///< empty when there is none
  bool computed = false;  ///< from the structure, rather than taken from a tag
};

/// All but the ID and the structure number. Settles the charge and the retention indexes in the
/// host's record on the way. SpectrumRefused when its m/z values descend or exceed 16 bits.
/// The peak count must be valid.
Result<EditRecord> spectrum_to_edit_record(SpectrumRecord& spectrum, const Inchikey& inchikey,
                                           RiType ri_hint, const EngineSizes& sizes);

/// The data record, shorter than `size_limit`. Names that do not fit are dropped from `record`, the
/// last first; nothing when not even the first fits.
std::optional<Bytes> edit_record_to_library_record(EditRecord& record, std::size_t size_limit);

/// `library` decides how wide the ID is. Nothing for a record that makes no sense.
std::optional<EditRecord> library_record_to_edit_record(ByteView bytes, LibraryKind library);

/// Tells the host's record under which ID, and where, it has been stored.
void mark_as_stored(SpectrumRecord& spectrum, const EditRecord& record, const Library& library);

}  // namespace radida::maintenance

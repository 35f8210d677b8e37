// From an mzbin record to the fields of a spectrum record.
#include "storage/library/reading/decode_mzbin_record.h"

#include "base/numbers.h"
#include "base/text.h"
#include "storage/annotation/charge.h"
#include "storage/annotation/instrument_class.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/annotation/precursor_type.h"
#include "storage/spectrum/stored_number.h"

namespace radida {
namespace {

/// An arrow in the text, as in "[M+H]+=>[M+H-H2O]+", means a further stage.
std::uint16_t precursor_type_of(std::string_view text) {
  const std::size_t equals = text.find('=');
  const bool has_arrow = equals != kNotFound && char_at(text, equals + 1) == '>';
  return PrecursorTypeCode{classify_precursor_type(text), has_arrow ? 3 : 2}.pack();
}

void put_annotation(const MzbinRecord::Annotation& annotation, ReadFlags flags,
                    SpectrumRecord& spectrum) {
  spectrum.instrument_class = annotation.instrument_class;
  spectrum.peptide_flags |= annotation.peptide_flags;
  if (annotation.full_name && !flags.has(ReadFlag::ShortMzbinName)) {
    const std::string name = read_text_field(*annotation.full_name);
    if (!name.empty()) copy_bounded(spectrum.name, name);
  }
  if (annotation.precursor_type && spectrum.precursor_type == 0) {
    spectrum.precursor_type = precursor_type_of(*annotation.precursor_type);
  }
}

void put_mass(std::uint32_t mass, SpectrumRecord& spectrum) {
  if (mass < kPackedOne) {
    spectrum.mw = mass;
    return;
  }
  spectrum.mw = saturate<std::uint32_t>(packed_f32_to_dbl(mass));
  spectrum.exact_mass = mass;
}

}  // namespace

void decode_mzbin_record(const MzbinRecord& record, LibraryKind library, ReadFlags flags,
                         SpectrumRecord& spectrum) {
  set_spectrum_record_id(spectrum, record.id_in(library));
  spectrum.cas = record.cas;
  spectrum.library_number = record.library_number;
  spectrum.precursor_mz = record.precursor_mz;
  spectrum.precursor_type = record.items.precursor_type;
  if (record.items.compound_id) spectrum.compound_id = *record.items.compound_id;
  put_mass(record.mass, spectrum);
  copy_bounded(spectrum.name, record.name.substr(0, record.name.find('\n', record.peptide_length)));
  copy_bounded(spectrum.formula, record.formula);

  if (record.stored_charge) {
    spectrum.charge = *record.stored_charge;
    spectrum.polarity = spectrum.charge == 0 ? '\0' : polarity_of(spectrum.charge);
  }
  if (record.annotation) {
    put_annotation(*record.annotation, flags, spectrum);
  } else {
    spectrum.peptide_flags &= static_cast<std::uint8_t>(~kPeptideEvidenceBits);
    spectrum.instrument_class = kNoStoredInstrumentClass;
  }
}

}  // namespace radida

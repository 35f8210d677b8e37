// Stored records made by hand.
#include "support/stored_records.h"

#include "base/compression.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

// Lays out the bytes of stored spectra from plain structs, in two formats. data_record_of() writes
// its fields in sequence, with helpers that append to the same writer. mzbin_record_of() first
// builds the variable parts apart, because its head holds their sizes, and then joins them. Many
// values are narrowed by casts without a check, so callers must keep them within the field widths.
void write_escaped(ByteWriter& out, std::uint32_t value, std::uint8_t escape) {
  // The escape byte adds its own value and announces another byte: with escape 255, 600 becomes
  // 255, 255, 90, and exactly 255 becomes 255, 0. The last byte is always below the escape.
  for (; value >= escape; value -= escape) out.u8(escape);
  out.u8(static_cast<std::uint8_t>(value));
}

/// Runs of neighbouring peaks are written step by step, which is as valid.
void write_peaks(ByteWriter& out, const std::vector<NominalPeak>& peaks) {
  out.u16(static_cast<std::uint16_t>(peaks.size()));
  write_escaped(out, peaks.empty() ? 0 : peaks.front().mz, 255);
  // Peaks must ascend in m/z, since a negative step would wrap to a huge unsigned value.
  for (std::size_t i = 1; i < peaks.size(); ++i) {
    write_escaped(out, peaks[i].mz - peaks[i - 1].mz, 204);
  }
  for (const NominalPeak& peak : peaks) {
    // From 250 up an abundance takes two bytes: 999 gives 251 (255 minus the remainder 4) and 199,
    // which reads back as 199 * 5 + 4. The first byte is at least 251, so it cannot be confused
    // with a one-byte abundance, which is at most 249.
    if (peak.abundance >= 250) out.u8(static_cast<std::uint8_t>(255 - peak.abundance % 5));
    out.u8(static_cast<std::uint8_t>(peak.abundance >= 250 ? peak.abundance / 5 : peak.abundance));
  }
}

void write_links(ByteWriter& out, const StoredSpectrum& spectrum) {
  const bool has_items = spectrum.compound_id != 0 || !spectrum.compound_hash.empty();
  if (spectrum.structure_number == 0 && !has_items) return;
  out.text("@");
  if (spectrum.structure_number != 0) out.text(std::to_string(spectrum.structure_number));
  if (has_items) out.text("~");
  if (spectrum.compound_id != 0) {
    std::uint8_t type = 0x10;
    std::uint32_t stored = spectrum.compound_id;
    // A zero byte would look like the end of the links, so it is stored as 0xFF and flagged in the
    // type: 0x00012300 becomes 0xFF0123FF with type 0x19.
    for (unsigned byte = 0; byte < 4; ++byte) {
      if ((stored >> (8 * byte) & 0xFF) != 0) continue;
      type |= static_cast<std::uint8_t>(1U << byte);
      stored |= 0xFFU << (8 * byte);
    }
    out.u8(type).u32(stored);
  }
  if (!spectrum.compound_hash.empty()) {
    out.u8(static_cast<std::uint8_t>(0x40 | spectrum.compound_hash.size()));
    out.text(spectrum.compound_hash);
  }
  out.u8(0);
}

Bytes annotation_block_of(const StoredMzbin& spectrum) {
  const bool named = !spectrum.full_name.empty();
  const bool typed = !spectrum.precursor_type.empty();
  if (spectrum.instrument_class == 0 && spectrum.peptide_flags == 0 && !named && !typed) return {};
  ByteWriter out;
  // The class has the low five bits and the peptide flags the two above: class 3 with flags 1 and
  // a full name gives 0xA3.
  out.u8(static_cast<std::uint8_t>(spectrum.instrument_class | spectrum.peptide_flags << 5 |
                                   (named ? 0x80 : 0)));
  out.u8(typed ? 1 : 0);
  const auto length = static_cast<std::uint16_t>(spectrum.full_name.size());
  if (named && spectrum.compress_full_name) {
    const Bytes stream = compress_bytes(bytes_of(spectrum.full_name));
    // The top bit marks compression, and the size includes the two bytes of the original length: a
    // stream of 100 bytes gives 0x8066.
    out.u16(static_cast<std::uint16_t>(0x8000 | (stream.size() + 2))).u16(length).append(stream);
  } else if (named) {
    out.u16(length).text(spectrum.full_name);
  }
  if (typed) out.u8(static_cast<std::uint8_t>(spectrum.precursor_type.size()));
  return out.text(spectrum.precursor_type).take();
}

}  // namespace

std::vector<NominalPeak> nominal_peaks_of(const SpectrumRecord& spectrum) {
  std::vector<NominalPeak> peaks;
  for (int i = 0; i < spectrum.num_peaks; ++i)
    peaks.push_back({spectrum.mz[i], spectrum.abundance[i]});
  return peaks;
}

Bytes data_record_of(const StoredSpectrum& spectrum, LibraryKind kind) {
  ByteWriter out;
  out.u16(static_cast<std::uint16_t>(spectrum.id)).i32(spectrum.cas).u32(spectrum.library_number);
  out.u16(static_cast<std::uint16_t>(spectrum.id >> 16)).u16(0);
  out.u16(spectrum.mw).u16(spectrum.subset_mask).text(spectrum.name);
  if (is_user_library(kind)) {
    for (const std::string& synonym : spectrum.synonyms) out.text(" $$ ").text(synonym);
  }
  out.u8(0);
  write_links(out, spectrum);
  out.c_string(spectrum.formula);
  write_peaks(out, spectrum.peaks);
  out.c_string(spectrum.comment);
  if (spectrum.precursor_mz != 0) {
    out.u8(is_hundredths(spectrum.precursor_mz) ? 1 : 2).u32(spectrum.precursor_mz);
  }
  return out.append(spectrum.trailing_fields).take();
}

Bytes compressed_side_text(std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  // The length sits above a low byte of 2, so a text of 300 bytes starts with the value 0x12C02.
  return ByteWriter().u32(length << 8 | 2).append(compress_bytes(bytes_of(text))).take();
}

Bytes mzbin_record_of(const StoredMzbin& spectrum) {
  ByteWriter peaks;
  const bool plain =
      spectrum.layout == MzbinLayout::Plain || spectrum.layout == MzbinLayout::UnsortedPlain;
  for (const MzbinPeak& peak : spectrum.peaks) {
    peaks.u32(peak.mz);
    if (!plain) peaks.u16(peak.annotation);
    peaks.u16(peak.intensity);
  }
  ByteWriter formula_area;
  formula_area.c_string(spectrum.formula);
  if (!spectrum.items.empty()) formula_area.append(spectrum.items).u8(0);
  const Bytes annotation = annotation_block_of(spectrum);
  // The name length starts at bit 0, the peptide length at bit 10 and the formula area, less its
  // last zero, at bit 20. A name of 5 characters with formula H2O gives 0x00300005. The flags
  // below start at bit 26, so the formula area may count at most 63.
  auto lengths = static_cast<std::uint32_t>(spectrum.name.size() | spectrum.peptide_length << 10 |
                                            (formula_area.size() - 1) << 20);
  if (spectrum.with_unused_fields) lengths |= 0x5C00'0000;
  if (spectrum.charge) lengths |= 0x2000'0000;
  if (!annotation.empty()) lengths |= 0x8000'0000;

  ByteWriter out;
  out.write(spectrum.layout).u16(spectrum.replicates).u32(spectrum.id).i32(spectrum.cas);
  out.u32(spectrum.library_number).u32(spectrum.precursor_mz).u32(spectrum.mass).u32(lengths);
  out.u32(static_cast<std::uint32_t>(peaks.size())).u32(0).append(peaks.view());
  out.c_string(spectrum.name).append(formula_area.view());
  if (spectrum.with_unused_fields) out.text("8 unused");
  if (spectrum.charge) out.i8(*spectrum.charge);
  if (spectrum.with_unused_fields) out.text("xyz");
  return out.append(annotation).take();
}

}  // namespace radida::test

// The mzbin record: a spectrum's accurate peaks with all that scoring them needs.
// See docs/formats/mzbin-record.md. Views point into the record's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "storage/spectrum/record.h"

namespace radida {

enum class MzbinLayout : std::uint16_t {
  Plain = 1,
  Annotated = 2,
  UnsortedPlain = 3,
  UnsortedAnnotated = 4,
  Extended = 6,  ///< with extended annotation words
  UnsortedExtended = 7,
};

struct MzbinPeak {
  std::uint32_t mz = 0;          ///< packed f32
  std::uint16_t annotation = 0;  ///< 0 in the plain layouts
  std::uint16_t intensity = 0;   ///< packed f16, with its two flag bits
};

/// A text that is stored plain or as a zlib stream.
struct TextField {
  ByteView stored;  ///< without the field's header; empty when there is no text
  bool compressed = false;
};

/// At most 511 characters; empty when the field is too long or does not inflate.
std::string read_text_field(const TextField& field);

struct MzbinRecord {
  static constexpr std::uint16_t kReplicatesNotGiven = 0xFFFF;

  /// The typed items behind the formula.
  struct Items {
    std::optional<std::uint8_t> conversion;
    std::optional<std::uint8_t> stability;
    std::uint16_t precursor_type = 0;
    std::optional<std::uint32_t> compound_id;
  };

  struct Annotation {
    std::uint8_t instrument_class = 0;
    std::uint8_t peptide_flags = 0;
    std::optional<TextField> full_name;
    std::optional<std::string_view> precursor_type;
  };

  MzbinLayout layout = MzbinLayout::Plain;
  std::uint16_t replicates = kReplicatesNotGiven;
  std::uint32_t id = 0;
  std::int32_t cas = 0;
  std::uint32_t library_number = 0;
  std::uint32_t precursor_mz = 0;  ///< stored value
  std::uint32_t mass = 0;          ///< from kPackedOne on the packed exact mass, else the nominal
  ByteView peak_data;
  std::string_view name;           ///< as stored: a peptide's may go on after a line feed
  std::size_t peptide_length = 0;  ///< where the '/' before the charge is in the name; 0: nowhere
  std::string_view formula;
  Items items;
  std::optional<std::int8_t> stored_charge;
  std::optional<Annotation> annotation;

  /// A 16-bit library keeps the ID's low half.
  std::uint32_t id_in(LibraryKind library) const {
    return has_32bit_ids(library) ? id : id & UINT16_MAX;
  }

  bool has_annotated_peaks() const {
    return layout != MzbinLayout::Plain && layout != MzbinLayout::UnsortedPlain;
  }
  /// The unsorted layouts hold their peaks strongest first.
  bool in_intensity_order() const {
    return layout == MzbinLayout::UnsortedPlain || layout == MzbinLayout::UnsortedAnnotated ||
           layout == MzbinLayout::UnsortedExtended;
  }
  std::size_t peak_size() const { return has_annotated_peaks() ? 8 : 6; }
  std::size_t peak_count() const { return peak_data.size() / peak_size(); }
  MzbinPeak peak(std::size_t index) const {
    ByteReader reader(peak_data.subspan(index * peak_size(), peak_size()));
    return {reader.u32(), has_annotated_peaks() ? reader.u16() : std::uint16_t{0}, reader.u16()};
  }

  /// The stored charge, else the one in a peptide's name, else 0.
  int charge() const;
};

/// Nothing when the lengths in the record exceed it.
std::optional<MzbinRecord> parse_mzbin_record(ByteView bytes);

/// Orders the peaks of an unsorted layout by rising m/z, then falling intensity, and makes the
/// layout the sorted one.
void sort_mzbin_peaks(std::span<std::byte> bytes);

}  // namespace radida

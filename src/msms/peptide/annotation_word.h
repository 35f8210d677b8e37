// Annotation words: the packed form of peak labels in mzbin records.
// See docs/formats/peak-labels.md.
#pragma once

#include <cstdint>

#include "msms/peptide/peptide.h"
#include "storage/library/records/mzbin_record.h"

namespace radida::msms {

inline bool has_extended_words(const MzbinRecord& record) {
  return record.layout == MzbinLayout::Extended || record.layout == MzbinLayout::UnsortedExtended;
}

class AnnotationWord {
 public:
  explicit AnnotationWord(std::uint32_t word) : word_(word) {}
  /// The word runs on into the two flag bits of the intensity.
  explicit AnnotationWord(const MzbinPeak& peak)
      : word_(peak.annotation | std::uint32_t{peak.intensity} << 16) {}

  Ion ion() const;
  /// Of an extended word: tells apart glycan ions that have the same m/z.
  int series_tag() const;

  Annotation unpack_plain(const LabelContext& context) const;
  Annotation unpack_extended(const LabelContext& context) const;

 private:
  template <typename T = int>
  T bits(int first, int last) const {
    return static_cast<T>((word_ >> first) & ((2U << (last - first)) - 1));
  }

  Annotation unassigned_peak() const;
  Annotation glycan_ion() const;
  Annotation modified_fragment() const;
  Annotation isotope_peak(const LabelContext& context) const;

  std::uint32_t word_;
};

}  // namespace radida::msms

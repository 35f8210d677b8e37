// Giving a library spectrum's peaks their annotations.
#include "msms/spectra/library_labels.h"

#include "msms/peptide/annotation_word.h"
#include "msms/peptide/peak_label.h"

namespace radida::msms {
namespace {

// Works by place: label i belongs to peak i, as take_settled_lines() fills both lists together.
// Peaks read without labels leave the list empty, and the loop then finds nothing.
bool annotate_from_labels(LibraryPeaks& library, const LabelContext& context,
                          SeriesRegistry& registry) {
  bool has_labels = false;
  for (std::size_t i = 0; i < library.labels().size(); ++i) {
    const std::string_view label = library.labels()[i];
    if (!is_peak_label(label)) continue;
    LibraryPeak& peak = library.peaks()[i];
    // Counted before the scheme is looked at, so the result holds even when no label is parsed. A
    // label outside the m/z range may be parsed but does not count.
    has_labels = has_labels || peak.in_range;
    if (context.scheme == Scheme::None) continue;
    const ParsedLabel parsed = parse_peak_annotation(label, peak.mz, context);
    peak.annotation = parsed.annotation;
    if (resolves_glycans(context.scheme)) peak.series = registry.add_label(parsed);
  }
  return has_labels;
}

/// Of the peaks within the m/z range, or of those outside.
bool annotate_from_words(std::span<LibraryPeak> peaks, bool in_range, const MzbinRecord& record,
                         const LabelContext& context, SeriesRegistry& registry) {
  const bool extended = has_extended_words(record);
  bool has_labels = false;
  for (LibraryPeak& peak : peaks) {
    // The stored word is found by index_in_record, not by the place in `peaks`, because reading
    // may have skipped some of the record's peaks.
    const AnnotationWord word(record.peak(peak.index_in_record));
    if (peak.in_range != in_range || word.ion() == Ion::None) continue;
    has_labels = true;
    if (context.scheme == Scheme::None) continue;
    peak.annotation = extended ? word.unpack_extended(context) : word.unpack_plain(context);
    if (resolves_glycans(context.scheme)) {
      peak.series = registry.add_peak(peak.annotation, extended ? word.series_tag() : 0, peak.mz);
    }
  }
  return has_labels;
}

}  // namespace

bool annotate_peaks(const Comparison& comparison, LibraryPeaks& library, SeriesRegistry& registry) {
  // Cleared before the first return, so that no series of an earlier spectrum survives a
  // comparison without a peptide.
  registry.clear();
  if (comparison.peptide.length == 0) return false;
  const MsmsOptions& options = comparison.settings.msms;
  const LabelContext context{comparison.peptide, comparison.precursor.mz,
                             comparison.settings.scheme, options.ion_weighting,
                             options.mark_y1_isotopes};
  const MzbinRecord* mzbin = comparison.mzbin;
  bool has_labels = false;
  if (mzbin == nullptr || mzbin->peak_count() == 0) {
    has_labels = annotate_from_labels(library, context, registry);
  } else if (mzbin->has_annotated_peaks()) {
    // The peaks outside the range register their series before those within it. Their result is
    // dropped, since only labels within the range count.
    annotate_from_words(library.peaks(), false, *mzbin, context, registry);
    has_labels = annotate_from_words(library.peaks(), true, *mzbin, context, registry);
  }
  // Has to come last, since it judges by the annotations just assigned.
  if (options.skip_unassigned_peaks) {
    for (LibraryPeak& peak : library.peaks()) {
      if (peak.annotation.ion == Ion::Unassigned) peak.annotation.traits.set(Trait::Ignored);
    }
  }
  return has_labels;
}

}  // namespace radida::msms

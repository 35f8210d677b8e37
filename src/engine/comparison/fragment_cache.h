// The MS/MS spectra that searches have compared, decoded, kept for the next searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hits/hit.h"
#include "msms/matching/fragment_reach.h"
#include "msms/spectra/library_peaks.h"
#include "storage/library/set/library_set.h"

namespace radida::engine {

/// What a search needs to know of a spectrum to pass over it unread: whether it is to be compared,
/// and whether any of its peaks can be matched.
struct KeptFragments {
  std::span<const double> mzs;  ///< every m/z that a comparison may read, in the record's order
  std::uint32_t precursor_mz;   ///< the stored value
  std::int8_t stored_charge;
  std::int8_t settled_charge;
  char polarity;
  /// Its number in the fragment index, while the cache's generation is the same.
  std::uint32_t number;
};

/// The rest of what a comparison reads of a spectrum, and what its hit is known by: with it, the
/// spectrum is compared without its record.
struct KeptRecord {
  std::span<const std::uint16_t> nominal_mzs;
  std::span<const std::uint16_t> nominal_abundances;
  /// Nothing when its accurate peaks are not text lines.
  std::optional<msms::ParsedPeakLines> lines;
  bool has_accurate_peaks;  ///< in any form
  std::uint32_t mw;
  std::int32_t cas;
  std::uint32_t library_number;
  std::int32_t structure_number;
  std::string_view name;  ///< as HitName::text
  std::string_view shown_name;
  bool has_named_mods;
};

struct KeptSpectrum {
  KeptFragments fragments;
  /// Nothing when the spectrum must be read to be compared.
  std::optional<KeptRecord> record;
};

/// What a comparison of a spectrum settled, that its record alone does not show.
struct ComparedSpectrum {
  std::int8_t stored_charge;  ///< before the MS/MS engine settled it
  std::int8_t settled_charge;
  /// Its hit's name, as the search would give it; null when it has none to keep.
  const HitName* name;
  std::size_t stored_bytes;  ///< what its peaks take in the record
};

/// Writes the fields of a kept record that a comparison and its hit read, and clears the rest. Its
/// charge is the settled one.
void restore_kept_record(const KeptSpectrum& kept, Locator locator, SpectrumRecord& spectrum);

/// Every search checks the revision of the ID indexes, so edits show at once, whoever made them.
/// It holds no more than the libraries' setting allows, and never more than twice the peak texts of
/// the spectra that it holds, its fragment index included; when it is full, it takes no more. The
/// index takes some 8 bytes for each m/z, however long its text.
class FragmentCache {
 public:
  /// `libraries` must outlive the cache.
  explicit FragmentCache(LibrarySet& libraries) : libraries_(&libraries) {}

  void begin_search();

  /// The entry lasts until the next remember() or begin_search().
  std::optional<KeptSpectrum> recall(Locator locator);
  /// Of the same, only what a search needs to pass over the spectrum, which is quicker to give.
  std::optional<KeptFragments> recall_fragments(Locator locator);
  /// The same, for a spectrum that a recall earlier in this search gave `number`: where the entry
  /// so numbered still holds it, found without looking through the shelf.
  std::optional<KeptFragments> recall_fragments(Locator locator, std::uint32_t number);
  /// The rest of it, for a search that has its fragments already. Nothing also when the cache
  /// holds only its fragments.
  std::optional<KeptRecord> recall_record(Locator locator);

  /// For a spectrum that recall() has just missed, as read from its data record and then compared.
  /// One whose peak lines may not all have been read is not kept.
  void remember(const SpectrumRecord& spectrum, const ComparedSpectrum& compared);

  /// The fragments of the spectra that it holds, numbered as KeptFragments::number gives them,
  /// to find those that a query reaches. It is made anew once a good part of the spectra held came
  /// after it; spectra kept since are not in it. One made anew that would not fit the cache's bound
  /// leaves the one before; null where none has fit. It lasts until the next call, or until the
  /// cache lets go of its spectra.
  const msms::FragmentIndex* fragment_index();
  /// Changes whenever the cache lets go of its spectra, and their numbers with them.
  std::uint64_t generation() const { return generation_; }

  /// Of the spectra and the fragment index.
  std::size_t held_bytes() const;

 private:
  struct Entry {
    Locator locator;
    std::uint32_t first_mz;  ///< where its m/z values begin in lines_.mzs
    std::uint32_t mz_count;
    std::uint32_t first_intensity;  ///< if it has lines
    std::uint32_t first_number;     ///< if it has lines; kCounted when they are 0, 1, 2 and on
    std::uint32_t first_order;      ///< if it has lines and they could be ordered
    std::uint32_t order_count;
    std::uint32_t first_nominal;
    std::uint32_t first_name;
    std::uint16_t nominal_count;
    std::uint16_t name_size;
    std::uint16_t shown_size;
    std::uint32_t precursor_mz;
    std::uint32_t mw;
    std::int32_t cas;
    std::uint32_t library_number;
    std::int32_t structure_number;
    std::int8_t stored_charge;
    std::int8_t settled_charge;
    char polarity;
    bool has_record;
    bool has_lines;
    bool has_order;
    bool has_accurate_peaks;
    bool has_named_mods;
  };
  static constexpr std::uint32_t kCounted = UINT32_MAX;

  struct Shelf {
    isam::Revision ids;
    enum class State : std::uint8_t { Unchecked, Current, Unusable } state = State::Unchecked;
    /// By a record's position, shifted right and wrapped around: its entry's index plus one, or 0
    /// where there is none. A power of two long and at most half full, so that a look for a
    /// missing entry ends soon.
    std::vector<std::uint32_t> places{};
    int shift = 0;  ///< that brought the highest position within the places, when they were made
    std::uint32_t highest = 0;  ///< of the entries' positions
    std::size_t entries = 0;
  };

  /// Null when it holds no entry for the spectrum.
  const Entry* find(Locator locator);
  /// The same, looking first at the entry numbered so.
  const Entry* find(Locator locator, std::uint32_t number);
  /// The same, checking the shelf first: find() asks it where the shelf has not been found current
  /// or the likeliest entries do not answer.
  const Entry* look_up(Locator locator);
  /// The entry found last or the one after it, where it names the locator; else null.
  const Entry* near_last_found(Locator locator);
  /// Whether the entry is the one kept for that spectrum of that library.
  static bool is_entry_of(const Entry& entry, Locator locator);
  KeptFragments fragments_of(const Entry& entry) const;
  std::optional<KeptRecord> record_of(const Entry& entry) const;
  std::optional<msms::ParsedPeakLines> lines_of(const Entry& entry) const;
  /// Where the shelf holds the locator's entry, or else the empty place where it would go. The
  /// shelf must have places.
  std::size_t place_of(const Shelf& shelf, Locator locator) const;
  /// Spreads the shelf's entries over so many places anew.
  void spread(Shelf& shelf, std::size_t places);
  Shelf* current_shelf(int library);
  void check(int library, Shelf& shelf);
  void clear();
  /// What it may hold, fragment index included, for spectra of so many bytes of peak text.
  std::size_t bound_for(std::size_t stored_bytes) const;
  std::size_t index_bytes() const;
  /// Of what it holds but the index.
  std::size_t spectra_bytes() const;
  /// Appends the m/z and, from peak lines, their intensities and numbers. Gives how far counting_
  /// must then reach.
  std::size_t append_peaks(const SpectrumRecord& spectrum, Entry& entry);
  void append_record(const SpectrumRecord& spectrum, const HitName& name, Entry& entry);
  /// Undoes what remember() appended of an entry, but for its m/z.
  void drop_record(Entry& entry);
  /// Undoes all that remember() appended of an entry.
  void drop_from(Entry& entry);

  LibrarySet* libraries_;
  std::vector<Shelf> shelves_;  ///< by library number
  std::vector<Entry> entries_;
  /// The m/z of every entry; intensities only of those with lines, and their numbers only where
  /// some line was left out for want of an m/z.
  msms::PeakLineColumns lines_;
  std::vector<std::uint32_t> counting_;  ///< 0, 1, 2 and on, as far as the most lines of one
  /// Of the entries with lines: which lines a comparison takes first, so that it need not sort.
  std::vector<std::uint16_t> strongest_first_;
  std::vector<std::uint16_t> nominal_mzs_;
  std::vector<std::uint16_t> nominal_abundances_;
  std::string names_;
  std::size_t place_count_ = 0;
  std::size_t stored_bytes_ = 0;  ///< of the spectra that it holds
  std::size_t last_found_ = 0;    ///< the index of the entry that find() gave last
  std::optional<msms::FragmentIndex> index_;
  /// How many entries there were when the index was last made or found not to fit.
  std::size_t indexed_entries_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace radida::engine

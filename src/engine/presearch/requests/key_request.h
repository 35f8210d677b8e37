// Key requests: the questions that a presearch puts to the peak indexes.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "storage/library/set/library.h"
#include "storage/library/split_id_list.h"

namespace radida::engine {

/// Both bounds belong to it.
template <typename T>
struct Window {
  T low{};
  T high{};

  bool contains(T value) const { return low <= value && value <= high; }
  bool overlaps(T lowest, T highest) const { return lowest <= high && low <= highest; }
  bool operator==(const Window&) const = default;
};

/// Of the ranks of library peaks, where 16 is the strongest, or of classes of abundance.
using RankWindow = Window<int>;

/// A window of masses, with the wider one that low-resolution libraries get.
template <typename T>
struct Reach {
  Window<T> narrow;
  Window<T> wide = narrow;

  const Window<T>& in(const Library& library) const {
    return library.has(Feature::LowResolution) ? wide : narrow;
  }
};

/// The three forms of the index of peaks by precursor. A library has at most one.
enum class PrecursorForm : std::uint8_t { None, Tenths, ByPeak, ByPrecursor };

inline PrecursorForm precursor_form(const Library& library) {
  if (library.has(Feature::PeakPm0Form3)) return PrecursorForm::ByPrecursor;
  if (library.has(Feature::PeakPm0Form2)) return PrecursorForm::ByPeak;
  return library.has(Feature::PeakPm0) ? PrecursorForm::Tenths : PrecursorForm::None;
}

/// One integer m/z or loss. In peak_pm0 it serves the libraries of the form Tenths.
struct NominalLookup {
  FileKind index;
  std::uint16_t value = 0;
  RankWindow ranks;
  Window<std::uint16_t> precursor_tenths{0, UINT16_MAX};  ///< peak_pm0 only
};

/// A peak under a precursor, in the libraries whose peak_pm0 has that layout.
struct SplitLookup {
  SplitLayout layout;
  Reach<SplitMz> scanned;   ///< the peaks whose lists are read
  Reach<SplitMz> accepted;  ///< the peaks that count in those lists
  Window<SplitMz> precursor;
  RankWindow ranks;
};

enum class Polarity : std::uint8_t { Any, Positive, Negative };

/// A range of accurate peaks or losses, as packed f32.
struct AccurateLookup {
  FileKind index;
  Reach<std::uint32_t> scanned;
  Reach<std::uint32_t> accepted = scanned;
  RankWindow ranks;
  Polarity polarity = Polarity::Any;
  // These two are for loss_em0.
  int precursor_charge = 0;
  std::optional<std::uint8_t> fragment_charge{};  ///< nothing: entries of any charges count
};

/// An accurate loss within so many ppm of each library spectrum's own precursor.
struct PpmLossLookup {
  double loss = 0.0;
  double ppm = 0.0;
  RankWindow ranks;
  Polarity polarity = Polarity::Any;
};

using Lookup = std::variant<NominalLookup, SplitLookup, AccurateLookup, PpmLossLookup>;

/// How often one request can raise the count of one spectrum.
enum class Counting : std::uint8_t { Once, EachFind };

struct KeyRequest {
  std::vector<Lookup> lookups;
  Counting counting = Counting::Once;
};

/// The accurate indexes hold m/z values and losses in this range.
inline constexpr Window<double> kIndexedMasses = {0.5, 4000.0};

}  // namespace radida::engine

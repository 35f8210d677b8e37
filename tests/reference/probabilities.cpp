// Probabilities of ranked hits, from the two hand-made tables of the top hit and the chain of
// ratios between successive compounds.
#include "reference/probabilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace radida::reference {
namespace {

// Odds-giving probability of the top hit by its distance from a perfect match, in steps of ten;
// from row 80 on every row holds 0.12.
constexpr double kTopByMatch[80] = {
    0.76,   0.7576, 0.755,  0.7525, 0.75,   0.7467, 0.7416, 0.7348, 0.7235, 0.7075,  //
    0.6824, 0.6374, 0.6,    0.569,  0.5342, 0.4958, 0.4749, 0.4699, 0.4442, 0.3934,  //
    0.39,   0.385,  0.355,  0.3422, 0.2949, 0.288,  0.285,  0.2829, 0.266,  0.2485,  //
    0.2443, 0.2397, 0.2207, 0.2177, 0.2119, 0.21,   0.2032, 0.2,    0.2,    0.2,     //
    0.1863, 0.1724, 0.17,   0.17,   0.17,   0.165,  0.165,  0.165,  0.165,  0.16,    //
    0.16,   0.16,   0.16,   0.155,  0.155,  0.155,  0.155,  0.15,   0.15,   0.15,    //
    0.15,   0.15,   0.145,  0.145,  0.145,  0.14,   0.14,   0.14,   0.14,   0.135,   //
    0.135,  0.135,  0.13,   0.13,   0.13,   0.13,   0.125,  0.125,  0.125,  0.125,   //
};
constexpr double kTopByMatchTail = 0.12;
// Row 100 begins at a match of 0; from there on the top hit gets no odds at all.
constexpr int kTopRows = 100;

// By the largest drop between successive compounds, in steps of ten; from row 50 on, 0.88.
constexpr double kTopByDrop[50] = {
    0.183, 0.235, 0.252, 0.284, 0.325, 0.359, 0.391, 0.406, 0.453, 0.481,  //
    0.521, 0.533, 0.575, 0.608, 0.613, 0.628, 0.631, 0.632, 0.661, 0.662,  //
    0.666, 0.68,  0.69,  0.695, 0.721, 0.73,  0.731, 0.747, 0.756, 0.765,  //
    0.768, 0.77,  0.775, 0.78,  0.781, 0.79,  0.805, 0.82,  0.825, 0.83,   //
    0.835, 0.84,  0.845, 0.85,  0.855, 0.86,  0.865, 0.87,  0.875, 0.88,   //
};
constexpr double kTopByDropTail = 0.88;
// A largest drop of 1000 or more leaves the odds from the match alone.
constexpr int kDropRows = 100;

// The weight of a compound against the one before it, for drops of 5, 15, ... 205.
constexpr double kChain[21] = {0.8654, 0.6304, 0.465,  0.3473, 0.2626, 0.2011, 0.1559,
                               0.1224, 0.0973, 0.0783, 0.0638, 0.0526, 0.044,  0.0372,
                               0.0319, 0.0276, 0.024,  0.02,   0.016,  0.014,  0.013};
// The flat weight from a drop of 200 on, where interpolation stops.
constexpr double kHopeless = 0.01;

// The row must not be negative; the caller clamps it to 0.
double top_by_match(int row) { return row < 80 ? kTopByMatch[row] : kTopByMatchTail; }
double top_by_drop(int row) { return row < 50 ? kTopByDrop[row] : kTopByDropTail; }

// The comparison is unsigned, so the words from -50,000,000 to -1 are ruled out, while still lower
// ones pass as large numbers.
bool is_registry_number(std::int32_t id_word) {
  return id_word != 0 && static_cast<std::uint32_t>(id_word) < 0xFD050F80U;
}

/// A catalogue number rather than a registry number, from a library that keeps such numbers.
bool is_of_catalogue(const RankedHit& hit) {
  return !is_registry_number(hit.id_word) && hit.from_catalogue_library;
}

bool has_comparable_id(const RankedHit& hit) {
  return is_registry_number(hit.id_word) || (is_of_catalogue(hit) && hit.id_word != 0);
}

/// Whether the later hit is the compound of the earlier one.
bool same_compound(const RankedHit& later, const RankedHit& earlier) {
  const bool same_class = is_of_catalogue(later) == is_of_catalogue(earlier);
  if (has_comparable_id(later)) {
    return same_class ? later.id_word == earlier.id_word : later.name == earlier.name;
  }
  if (later.name.empty()) return false;
  // The numbers cannot be equal here, since only one of the two is usable. A hit without a usable
  // number thus never joins a numbered one of its class, even under the same name.
  if (has_comparable_id(earlier) && same_class) return later.id_word == earlier.id_word;
  return later.name == earlier.name;
}

/// -1 when no earlier hit is the same compound.
int earlier_same(std::span<const RankedHit> hits, std::size_t i) {
  for (std::size_t j = 0; j < i; ++j) {
    if (same_compound(hits[i], hits[j])) return static_cast<int>(j);
  }
  return -1;
}

// Cuts towards zero and holds the result within 32 bits, where a plain cast would be undefined.
// The negated test also sends a value that is not a number to the minimum.
std::int32_t truncated(double value) {
  if (!(value > std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// Interpolates between the table's drops of 5, 15 and so on. A drop of 20 lies halfway between
// rows 1 and 2 and gives 0.6304 - 0.1654 * 0.5 = 0.5477.
double ratio_of_drop(int drop, TableRows* rows) {
  // A straight line from 1 at no drop to the first table value at 5. A negative drop, from a hit
  // better than the one before, gives a weight above 1.
  if (drop < 5) {
    if (rows) rows->ratio_by_drop.insert(0);
    return 1.0 - (1.0 - kChain[0]) * drop / 5;
  }
  if (drop >= 200) {
    if (rows) rows->hopeless_drop = true;
    return kHopeless;
  }
  // Drops end at 199 here, so k is at most 19 and row k + 1 still exists.
  const int k = (drop - 5) / 10;
  const double f = static_cast<double>((drop - 5) - 10 * k) / 10;
  if (rows) {
    rows->ratio_by_drop.insert(k);
    if (f != 0.0) rows->ratio_by_drop.insert(k + 1);
  }
  return kChain[k] - (kChain[k] - kChain[k + 1]) * f;
}

/// `repeats[i]` is -1 for a hit that stands for its compound, else the hit whose value it repeats.
std::vector<std::int32_t> chained(std::span<const RankedHit> hits, const std::vector<int>& repeats,
                                  TableRows* rows) {
  // Each compound's weight is its ratio times the weight of the compound before it, and its value
  // is its share of the sum. Matches of 900 and 895 weigh 1 and 0.8654 and get 5360 and 4639.
  std::vector<double> weights(hits.size(), 0.0);
  if (hits.empty()) return {};
  // The first hit always stands for its compound, so repeats[0] must be -1.
  weights[0] = 1.0;
  double sum = 1.0;
  std::size_t last = 0;
  for (std::size_t i = 1; i < hits.size(); ++i) {
    if (repeats[i] >= 0) continue;
    // The drop runs from the last compound counted, not from a repeat in between, and repeats add
    // nothing to the sum.
    weights[i] = ratio_of_drop(hits[last].match - hits[i].match, rows) * weights[last];
    sum += weights[i];
    last = i;
  }
  std::vector<std::int32_t> values(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // A repeat must point to an earlier hit, whose value this loop has already filled in.
    values[i] = repeats[i] >= 0 ? values[static_cast<std::size_t>(repeats[i])]
                                : truncated(weights[i] * 10000 / sum);
  }
  return values;
}

void add_unreached(std::vector<std::string>& texts, const char* table, const std::set<int>& seen,
                   int rows) {
  // The last row is left to the check below, where any row seen at or beyond it will do.
  for (int row = 0; row + 1 < rows; ++row) {
    if (!seen.contains(row)) texts.push_back(std::string(table) + " row " + std::to_string(row));
  }
  if (seen.lower_bound(rows - 1) == seen.end()) texts.push_back(std::string(table) + " tail");
}

}  // namespace

std::vector<std::string> unreached_rows(const TableRows& rows) {
  std::vector<std::string> texts;
  // One more than the table's own 80 rows, for the constant tail; the next line does the same with
  // 50.
  add_unreached(texts, "best-match", rows.by_best_match, 81);
  add_unreached(texts, "largest-drop", rows.by_largest_drop, 51);
  add_unreached(texts, "ratio", rows.ratio_by_drop, 21);
  if (!rows.hopeless_drop) texts.emplace_back("drop of 200 or more");
  return texts;
}

std::int32_t top_hit_probability(std::span<const RankedHit> hits, TableRows* rows) {
  if (hits.empty()) return 0;
  // A match above 1000 would give a negative row, hence the lower bound.
  const int row = std::max((1000 - hits[0].match) / 10, 0);
  const double p = row < kTopRows ? top_by_match(row) : 0.0;
  if (rows && row < kTopRows) rows->by_best_match.insert(row);
  double odds = p != 0.0 ? p / (1 - p) : 0.0;
  if (hits.size() >= 2) {
    // Starting from 0 ignores rises. If all later hits repeat the first compound, row 0 still
    // applies and multiplies the odds by 0.183 / 0.817, whereas a single hit skips this step.
    int drop = 0;
    std::int32_t previous = hits[0].match;
    for (std::size_t i = 1; i < hits.size(); ++i) {
      if (earlier_same(hits, i) >= 0) continue;
      drop = std::max(drop, previous - hits[i].match);
      // Moves on only for a new compound, so a drop spans the repeats between two compounds.
      previous = hits[i].match;
    }
    if (drop / 10 < kDropRows) {
      if (rows) rows->by_largest_drop.insert(drop / 10);
      const double g = top_by_drop(drop / 10);
      if (g != 0.0) odds = odds * g / (1 - g);
    }
  }
  // Odds of 0.5 become -2 and end as -200. Odds of 0 stay 0, which also avoids a division by zero.
  if (odds != 0.0 && odds < 1) odds = -1 / odds;
  return truncated(odds * 100);
}

std::vector<std::int32_t> hit_probabilities(std::span<const RankedHit> hits, TableRows* rows) {
  std::vector<int> repeats(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) repeats[i] = earlier_same(hits, i);
  return chained(hits, repeats, rows);
}

// Unlike same_compound, this needs equal charges and then accepts either an equal name or an equal
// number, leaving out empty names and zero numbers.
std::vector<std::uint16_t> group_marks(std::span<const RankedHit> hits) {
  std::vector<std::uint16_t> marks(hits.size(), 0);
  for (std::size_t i = 1; i < hits.size(); ++i) {
    const RankedHit& hit = hits[i];
    for (std::size_t j = 0; j < i; ++j) {
      const RankedHit& earlier = hits[j];
      if (hit.charge != earlier.charge) continue;
      const bool same_name = !hit.name.empty() && hit.name == earlier.name;
      if (same_name || (hit.id_word != 0 && hit.id_word == earlier.id_word)) {
        marks[i] = static_cast<std::uint16_t>(j + 1);
        break;
      }
    }
  }
  return marks;
}

std::vector<std::int32_t> grouped_hit_probabilities(std::span<const RankedHit> hits,
                                                    std::span<const std::uint16_t> marks,
                                                    TableRows* rows) {
  std::vector<int> repeats(hits.size());
  // Turns the 1-based marks, with 0 for none, into the indexes that chained expects, with -1 for
  // none. There must be at least as many marks as hits.
  for (std::size_t i = 0; i < hits.size(); ++i) repeats[i] = static_cast<int>(marks[i]) - 1;
  return chained(hits, repeats, rows);
}

// The first hit's probability q is what the whole list shares, in proportion to the odds. Odds of
// 3 and 1.5 give q = 0.75 and shares of 1 and 0.5, so the values are 5000 and 2500. The first odds
// must not be 0.
std::vector<std::int32_t> msms_hit_probabilities(std::span<const double> odds,
                                                 std::span<const std::uint16_t> marks) {
  if (odds.empty()) return {};
  std::vector<double> shares(odds.size(), 0.0);
  shares[0] = 1.0;
  double sum = 1.0;
  for (std::size_t i = 1; i < odds.size(); ++i) {
    if (marks[i] != 0) continue;
    shares[i] = odds[i] / odds[0];
    sum += shares[i];
  }
  const double q = odds[0] / (odds[0] + 1);
  std::vector<std::int32_t> values(odds.size());
  for (std::size_t i = 0; i < odds.size(); ++i) {
    // As in chained, a mark has to point to an earlier hit, whose value is ready by then.
    values[i] = marks[i] != 0 ? values[marks[i] - 1U] : truncated(q * 10000 * shares[i] / sum);
  }
  return values;
}

// The weight is the fourth root of the count less one: 1 for two spectra, 2 for 17. Odds of 3 and
// 3 with counts of 17 and 2 become 6 and 3, then 3 and 1.5 after rescaling.
std::vector<double> weighed_by_replicates(std::span<const double> odds,
                                          std::span<const std::int32_t> replicates) {
  std::vector<double> weighed(odds.begin(), odds.end());
  for (std::size_t i = 0; i < weighed.size(); ++i) {
    weighed[i] *= std::pow(replicates[i] - 1, 0.25);
  }
  // A first count of 1 would make this divisor 0. Both spans must have the same length.
  const double rescale = odds.empty() ? 1.0 : odds[0] / weighed[0];
  for (double& value : weighed) value *= rescale;
  return weighed;
}

// Takes a power of ten from a straight line, halves it and returns the logarithm, so the result is
// t - 0.301. At 50 percent the first line gives 3.282 and thus 2.981. A match of exactly 0 and
// matches from 99.95 on get fixed exponents instead.
double msms_log_odds(double match_percent, bool evalue_constants) {
  double t = 99;
  if (match_percent == 0) {
    t = -10;
  } else if (match_percent < 99.95) {
    t = evalue_constants ? 0.0609 * match_percent - 1.164 : 0.0801 * match_percent - 0.72331;
  }
  return std::log10(0.5 * std::pow(10.0, t));
}

}  // namespace radida::reference

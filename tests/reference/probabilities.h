// Probabilities of ranked hits, worked out a second time and apart from the library: the values
// that tests expect of a hit list. Nothing here includes or links the library's own code.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace radida::reference {

/// What a host learns of a hit, and all that its probability depends on.
struct RankedHit {
  std::int32_t match = 0;  ///< tenths of a percent
  std::int32_t id_word = 0;
  bool from_catalogue_library = false;  ///< a main or CAS-linked library
  std::string name{};
  std::int32_t charge = 0;
};

/// The rows of the tables that a computation looked at, so that a test can tell which it reached.
struct TableRows {
  std::set<int> by_best_match;
  std::set<int> by_largest_drop;
  std::set<int> ratio_by_drop;
  bool hopeless_drop = false;  ///< a drop of 200 or more
};

/// A text for each row of the three tables, or for a drop of 200 or more, that was never looked at.
/// The last row of a table that repeats to its end stands for all that follow it.
std::vector<std::string> unreached_rows(const TableRows& rows);

/// The top hit's value: positive odds in percent, or minus the inverse odds when below even.
std::int32_t top_hit_probability(std::span<const RankedHit> hits, TableRows* rows = nullptr);

/// Per hit, in hundredths of a percent. Hits of a compound that came earlier repeat its value.
std::vector<std::int32_t> hit_probabilities(std::span<const RankedHit> hits,
                                            TableRows* rows = nullptr);

/// Per hit, 0 or the 1-based position of the first earlier hit of the same name or number and
/// charge.
std::vector<std::uint16_t> group_marks(std::span<const RankedHit> hits);

/// As hit_probabilities, for the first hits of a list whose compounds `group_marks` gave.
std::vector<std::int32_t> grouped_hit_probabilities(std::span<const RankedHit> hits,
                                                    std::span<const std::uint16_t> marks,
                                                    TableRows* rows = nullptr);

/// From the odds of annotated MS/MS hits (probability values, odds times 100).
std::vector<std::int32_t> msms_hit_probabilities(std::span<const double> odds,
                                                 std::span<const std::uint16_t> marks);

/// The odds of hits that were each made from `replicates` spectra (every count at least 2), scaled
/// so that the first hit keeps its own.
std::vector<double> weighed_by_replicates(std::span<const double> odds,
                                          std::span<const std::int32_t> replicates);

/// The decimal logarithm of the odds that an MS/MS hit is right, from its first-pass match factor
/// in percent; `evalue_constants` picks the second straight line.
double msms_log_odds(double match_percent, bool evalue_constants);

}  // namespace radida::reference

// What the search options mean for the MS/MS engine.
#include "msms/settings.h"

#include <algorithm>

namespace radida::msms {
namespace {

// Turns the search options into the values that the engine reads. The constructor's initialisers
// run in the order of declaration, so hybrid must be set first and second_pass after it, since the
// later ones read them.
double prefilter_threshold_of(std::uint8_t code) {
  if (code == 1) return 0.05;
  if (code == 2) return 0.0;
  // Code 3 gives 0.15 and code 11 gives 0.55; 0 and codes above 11 give 0.1.
  return code >= 3 && code <= 11 ? code / 20.0 : 0.1;
}

Scheme scheme_of(const MsmsOptions& options) {
  if (options.annotation_off) return Scheme::None;
  return static_cast<Scheme>(static_cast<std::int8_t>(options.annotation_level + 1));
}

}  // namespace

Settings::Settings(const SearchOptions& options)
    : msms(options.msms),
      hybrid(options.letter == SearchLetter::Hybrid),
      second_pass(hybrid || msms.second_pass()),
      dynamic_programming(hybrid || msms.dynamic_programming),
      partial_score(!hybrid && (options.rank_by_pss || options.columns.pss)),
      scheme(hybrid ? Scheme::None : scheme_of(msms)),
      prefilter_threshold(second_pass ? 0.0 : prefilter_threshold_of(msms.prefilter_code)),
      intensity_floor(
          hybrid && !options.relative_floor ? std::max(options.min_abundance.rounded(), 1) : 0) {}

}  // namespace radida::msms

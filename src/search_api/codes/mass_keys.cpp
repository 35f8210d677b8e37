// Search codes that turn a mass query into a range of keys.
#include "search_api/codes/mass_keys.h"

#include "storage/formula/mass_keys.h"

namespace radida::api {
namespace {

Status store_key_range(Request& request, const MassQuery& query, KeyRounding rounding) {
  const Result<MassKeyRange> range = mass_key_range(query, rounding);
  if (!range) return range.error();
  request.key_request.key_low = range->low;
  request.key_request.key_high = range->high;
  return Status::Ok;
}

Status plain_mass_keys(Request& request, MassQueryMode mode, KeyRounding rounding) {
  request.key_request.key_single = 0;
  const Result<MassQuery> query = parse_mass_query(request.text, mode);
  return query ? store_key_range(request, *query, rounding) : query.error();
}

}  // namespace

Status exact_mass_keys(Engine& /*engine*/, Request& request) {
  return plain_mass_keys(request, MassQueryMode::ExactMass, KeyRounding::Nearest);
}

Status accurate_mass_keys(Engine& /*engine*/, Request& request) {
  return plain_mass_keys(request, MassQueryMode::PeakMz, KeyRounding::Up);
}

Status precursor_keys(Engine& /*engine*/, Request& request) {
  const Result<MassQuery> query = parse_mass_query(request.text, MassQueryMode::Precursor);
  if (!query) return query.error();
  request.key_request.key_single =
      (request.key_request.key_single & ~0xFFU) | static_cast<std::uint8_t>(query->polarity);
  if (query->i_value > 0) request.option_word = query->i_value;
  return store_key_range(request, *query,
                         query->tolerance == 0.0 ? KeyRounding::Up : KeyRounding::Nearest);
}

}  // namespace radida::api

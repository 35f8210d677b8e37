// Search codes that turn a mass query into a range of keys.
#include "search_api/codes/mass_keys.h"

#include "storage/spectrum/stored_number.h"

namespace radida::api {
namespace {

Status plain_mass_keys(Request& request, MassQueryMode mode, KeyRounding rounding) {
  // Cleared before parsing, so that a polarity or a tolerance from an earlier code does not
  // remain, even if the text turns out to be bad.
  request.key_request.key_single = 0;
  const Result<MassQuery> query = parse_mass_query(request.text, mode);
  return query ? store_key_range(request, *query, rounding).error() : query.error();
}

}  // namespace

Status exact_mass_keys(Engine& /*engine*/, Request& request) {
  return plain_mass_keys(request, MassQueryMode::ExactMass, KeyRounding::Nearest);
}

Status accurate_mass_keys(Engine& /*engine*/, Request& request) {
  return plain_mass_keys(request, MassQueryMode::PeakMz, KeyRounding::Up);
}

Status precursor_keys(Engine& /*engine*/, Request& request) {
  return store_precursor_window(request, KeyRounding::Up).error();
}

Status peak_mass_keys(Engine& /*engine*/, Request& request) {
  radida_key_request& keys = request.key_request;
  keys.key_single = 0;
  const Result<MassQuery> query = parse_mass_query(request.text, MassQueryMode::PeakRange);
  if (!query) return query.error();
  // Only a positive tolerance in ppm takes the path below. Any other tolerance, or none, becomes
  // an ordinary range with key_single at 0.
  if (!query->tolerance_in_ppm || query->tolerance <= 0.0) {
    return store_key_range(request, *query, KeyRounding::Ceiling).error();
  }
  // No range is worked out here. For 150.1 with 10 ppm, key_low is 0, key_high is the key of 150.1
  // and key_single is the key of 10.
  keys.key_low = 0;
  keys.key_high = mass_key(round_to_precision(query->mass, query->precision), KeyRounding::Ceiling);
  keys.key_single = mass_key(query->tolerance, KeyRounding::Ceiling);
  return Status::Ok;
}

Result<MassKeyRange> store_key_range(Request& request, const MassQuery& query,
                                     KeyRounding rounding) {
  Result<MassKeyRange> range = mass_key_range(query, rounding);
  // On failure the request keeps its former keys.
  if (range) {
    request.key_request.key_low = range->low;
    request.key_request.key_high = range->high;
  }
  return range;
}

Result<PrecursorWindow> store_precursor_window(Request& request, KeyRounding lone_mass) {
  const Result<MassQuery> query = parse_mass_query(request.text, MassQueryMode::Precursor);
  if (!query) return query.error();
  // Only the low byte changes, and the upper 24 bits stay as the host set them: with a polarity
  // byte of 0x01, 0x12345678 becomes 0x12345601.
  request.key_request.key_single =
      (request.key_request.key_single & ~0xFFU) | static_cast<std::uint8_t>(query->polarity);
  // Without an isotope number in the text, option_word keeps the host's value.
  if (query->i_value > 0) request.option_word = query->i_value;
  // A mass with a tolerance is rounded to the nearest key, whatever `lone_mass` says.
  const Result<MassKeyRange> range =
      store_key_range(request, *query, query->tolerance == 0.0 ? lone_mass : KeyRounding::Nearest);
  // The polarity and the isotope number are already stored by now, so they remain in the request
  // even when the range fails.
  if (!range) return range.error();
  return PrecursorWindow{*range, query->polarity};
}

}  // namespace radida::api

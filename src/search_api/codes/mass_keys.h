// Search codes that turn the mass query in the request's text into key_low and key_high.
#pragma once

#include "search_api/request.h"
#include "storage/formula/mass_keys.h"

namespace radida::api {

Status exact_mass_keys(Engine& engine, Request& request);
Status accurate_mass_keys(Engine& engine, Request& request);

/// The polarity also goes to the low byte of key_single, and an isotope number to option_word.
Status precursor_keys(Engine& engine, Request& request);

/// A tolerance in ppm goes to key_single as a packed f32, with the mass in key_high.
Status peak_mass_keys(Engine& engine, Request& request);

// For the range searches, which leave the keys that they searched in the request.
Result<MassKeyRange> store_key_range(Request& request, const MassQuery& query,
                                     KeyRounding rounding);
/// `lone_mass` rounds a mass without a tolerance.
Result<PrecursorWindow> store_precursor_window(Request& request, KeyRounding lone_mass);

}  // namespace radida::api

// Search codes that convert the request's text or query in place.
#include "search_api/codes/conversions.h"

#include "storage/formula/normalize.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/ri/record_ri.h"

namespace radida::api {
namespace {

// An option_word other than the two named here falls to ToCodes, so every value gives a
// conversion.
GreekConversion greek_conversion(const Request& request) {
  switch (request.option_word) {
    case RADIDA_GREEK_TO_WORDS:
      return GreekConversion::ToWords;
    case RADIDA_GREEK_TO_CODES_IGNORING_CASE:
      return GreekConversion::ToCodesIgnoringCase;
    default:
      return GreekConversion::ToCodes;
  }
}

}  // namespace

Status normalize_request_formula(Engine& /*engine*/, Request& request) {
  // A nominal mass of -1 wraps to 0xFFFFFFFF in the unsigned out_number. The status is Ok even
  // then, so a caller has to look at out_number to tell.
  request.out_number = static_cast<std::uint32_t>(normalize_formula(request.text));
  return Status::Ok;
}

Status convert_text_greek(Engine& /*engine*/, Request& request) {
  // A larger option_word leaves the text as it is and still returns Ok.
  if (request.option_word <= RADIDA_GREEK_TO_CODES_IGNORING_CASE) {
    copy_bounded(request.text, convert_greek(request_text(request), greek_conversion(request),
                                             sizeof request.text));
  }
  return Status::Ok;
}

Status convert_query_greek(Engine& /*engine*/, Request& request) {
  // Unlike the conversion of the text, this one can report that it was not done.
  return convert_record_names(*request.query, greek_conversion(request)) ? Status::Ok
                                                                         : Status::NotDone;
}

Status combine_query_ri(Engine& /*engine*/, Request& request) {
  // Both pointers are followed without a test, so the host must set query and spectrum.
  combine_record_ri(*request.query, *request.spectrum);
  return Status::Ok;
}

}  // namespace radida::api

// One legacy operation in progress.
#include "search_api/legacy/call.h"

#include "search_api/dispatcher.h"

namespace radida::api::legacy {

// Holds the request through which one legacy operation reaches the dispatcher. An operation
// attaches the storage that its search code needs, fills it, and then calls run, which may be
// repeated with other codes on the same request. The attached storage belongs to the call, so
// pointers in the request are good only as long as the call lives.
Call::Call(Engine& owner, radida_search_io& block, std::uint32_t number, std::uint32_t code)
    : engine(owner), state(owner.legacy), io(block), operation(number), code_(code) {
  request.request_code = code;
}

LibraryKind Call::first_selected_kind() const {
  // A first byte of 1 selects library 0 of the state.
  return state.kind_of(byte_value(char_at(selection(), 0)) - 1);
}

Status Call::run(std::uint32_t code) {
  // Some codes leave the result alone when they succeed.
  request.result = RADIDA_OK;
  return dispatch(engine, request, code);
}

void Call::set_progress_span(std::int8_t start, std::int8_t end) {
  request.progress_start = start;
  request.progress_end = end;
}

SpectrumRecord& Call::attach_query() {
  // The query and the spectrum share one storage member, so a call can have only one of them
  // attached at a time.
  request.query = spectrum_.emplace().get();
  return *request.query;
}

SpectrumRecord& Call::attach_spectrum() {
  request.spectrum = spectrum_.emplace().get();
  return *request.spectrum;
}

std::span<Locator> Call::attach_locators() {
  locators_.resize(kMaxLocators);
  // Taken after the resize, because growing a vector may move its elements.
  request.locators = locators_.data();
  return locators_;
}

std::span<StructureRef> Call::attach_structure_refs() {
  structure_refs_.resize(kMaxLocators);
  request.locators2 = structure_refs_.data();
  return structure_refs_;
}

radida_constraints& Call::attach_constraints() {
  request.constraints = &constraints_.emplace();
  return *request.constraints;
}

}  // namespace radida::api::legacy

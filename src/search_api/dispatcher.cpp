// The one door through which every search code runs.
#include "search_api/dispatcher.h"

#include <array>
#include <vector>

#include "search_api/call.h"
#include "search_api/code_table.h"

namespace radida::api {
namespace {

// Each Need stands for one pointer that a code's rule can demand. A new Need must be set here, or
// every rule that asks for it is refused.
Flags<Need> pointers_given(const Request& request) {
  Flags<Need> given;
  given.set(Need::Query, request.query != nullptr);
  given.set(Need::Spectrum, request.spectrum != nullptr);
  given.set(Need::Structure, request.structure != nullptr);
  given.set(Need::OutText, request.out_text != nullptr);
  given.set(Need::SpectrumFile, request.spectrum_file != nullptr);
  given.set(Need::OutputFile, request.output_file != nullptr);
  given.set(Need::ResultBlock, request.result_block != nullptr);
  given.set(Need::LibraryValues, request.library_values != nullptr);
  return given;
}

/// Also tells the host which of its user libraries have 32-bit IDs.
void select_from_request(LibrarySet& libraries, Request& request) {
  std::vector<int> numbers;
  // Stops at the number of open libraries, so an excessive count does not read on through the
  // host's list.
  for (int i = 0; i < request.library_count && i < libraries.size(); ++i) {
    numbers.push_back(int{request.library_indexes[i]});
  }
  libraries.select(numbers);
  // Kinds are matched by position in the selection, which must therefore keep the order of the
  // request's list.
  for (std::size_t position = 0; const int library : libraries.selection()) {
    std::uint8_t& kind = request.library_kinds[position++];
    if (kind == RADIDA_USER_LIBRARY && libraries.kind_of(library) == LibraryKind::WideUser) {
      kind = RADIDA_WIDE_USER_LIBRARY;
    }
  }
}

// The selection lives in the library set and outlasts the call. Where neither branch applies, as
// with a library_count of 0, the earlier one stays in force.
void select_libraries(Selection selection, LibrarySet& libraries, Request& request) {
  if (selection == Selection::FromLocator) {
    libraries.select(std::array{int{request.locator.library}});
  } else if (selection == Selection::FromRequest && request.library_count != 0) {
    select_from_request(libraries, request);
  }
}

Status follow(const CodeRule& rule, Engine& engine, Request& request) {
  // Selecting comes before the pointer check, so even a call refused with BadArgument can change
  // the selection.
  select_libraries(rule.selection, engine.libraries, request);
  if (!pointers_given(request).has(rule.needs)) return Status::BadArgument;
  return rule.handler(engine, request);
}

}  // namespace

Status dispatch(Engine& engine, Request& request, std::uint32_t code) noexcept {
  const CodeRule& rule = rule_for(code);
  Status status = Status::Busy;
  // A nested call skips this block and so leaves the flag of the outer call set.
  if (!engine.running) {
    engine.running = true;
    status = run_contained(engine, [&] { return follow(rule, engine, request); });
    engine.running = false;
  }
  // Under other rules a successful code leaves request.result as it stands, with whatever the
  // handler put there. That is why the return value comes from the request and not from status.
  if (rule.store == Store::Always || status != Status::Ok) request.result = result_code(status);
  return static_cast<Status>(request.result);
}

}  // namespace radida::api

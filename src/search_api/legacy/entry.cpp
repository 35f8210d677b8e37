// The frame around every legacy operation.
#include "search_api/legacy/entry.h"

#include <algorithm>

#include "search_api/legacy/call.h"
#include "search_api/legacy/operation_table.h"

namespace radida::api::legacy {
namespace {

/// The 0-based libraries that the operation reads from the host's selection.
Result<std::vector<int>> oldsearch_check_library_selection(const Call& call, Libraries category) {
  // With None the host's selection is not looked at, so whatever it holds cannot make the
  // operation fail.
  std::string_view numbers = category == Libraries::None ? "" : call.selection();
  if (category == Libraries::First || category == Libraries::FirstIfAny) {
    numbers = numbers.substr(0, 1);
  }
  const bool required = category == Libraries::First || category == Libraries::All;
  // The two "IfAny" categories let an empty selection through. The upper bound matters later too,
  // as oldsearch_set_selected_libraries copies the list without a test of its own.
  if ((required && numbers.empty()) || numbers.size() > RADIDA_MAX_LIBRARIES) {
    return Status::BadSelection;
  }
  std::vector<int> libraries;
  for (const char number : numbers) {
    // Each byte is one library number counted from 1, so a byte of 3 gives index 2. One index of
    // kind None rejects the whole selection.
    libraries.push_back(byte_value(number) - 1);
    if (call.state.kind_of(libraries.back()) == LibraryKind::None) return Status::BadSelection;
  }
  return libraries;
}

// The level and the blocks are tested first, so that a check function may rely on the blocks its
// rule asks for.
Status oldsearch_validate(const Call& call, const OperationRule& rule) {
  if (!call.at_least(rule.needs.level) || !blocks_given(call, rule.needs.blocks)) {
    return Status::BadArgument;
  }
  return rule.needs.check == nullptr ? Status::Ok : rule.needs.check(call);
}

void oldsearch_set_selected_libraries(Call& call, std::span<const int> libraries) {
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    call.request.library_indexes[i] = libraries[i];
    call.request.library_kinds[i] = static_cast<std::uint8_t>(call.state.kind_of(libraries[i]));
  }
  call.request.library_count = static_cast<std::int32_t>(libraries.size());
}

}  // namespace

Status oldsearch_run(Engine& engine, std::uint32_t operation, radida_search_io& io,
                     Listener listener) {
  const OperationRule* rule = find_operation(operation);
  if (rule == nullptr) return Status::BadArgument;
  Call call(engine, io, operation, rule->code);
  const Result<std::vector<int>> libraries =
      oldsearch_check_library_selection(call, rule->libraries);
  if (!libraries) return libraries.error();
  if (const Status status = oldsearch_validate(call, *rule); status != Status::Ok) return status;

  State& state = engine.legacy;
  // A running engine is refused before the callback is stored and before the operation runs.
  if (engine.running) return Status::Busy;
  if (operation == RADIDA_OP_OPEN) {
    // When an opening with Listener::OfThisCall brings its own callback, that one serves this call
    // alone and the stored one stays. Without one, the stored callback is cleared.
    if (listener == Listener::OfOpening || io.progress_callback == nullptr) {
      state.callback = io.progress_callback;
    }
  } else if (operation != RADIDA_OP_SET_LEVEL && !state.libraries_open) {
    // This holds for closing as well: a second close gives NotOpen.
    return Status::NotOpen;
  }
  oldsearch_set_selected_libraries(call, *libraries);
  call.request.progress_callback =
      listener == Listener::OfOpening ? state.callback : io.progress_callback;
  return rule->run(call);
}

}  // namespace radida::api::legacy

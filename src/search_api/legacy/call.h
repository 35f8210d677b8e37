// One legacy operation in progress.
#pragma once

#include <radida/legacy.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "search_api/engine.h"
#include "search_api/legacy/state.h"
#include "search_api/request.h"

namespace radida::api::legacy {

/// The most locators that an operation passes in or out.
inline constexpr std::uint32_t kMaxLocators = 6000;

/// Translates between the host's blocks and a request of its own, and owns all that the request
/// points to, so nothing of one operation reaches the next.
///
/// A host's block may end before the fields of a higher level: test at_least() before touching one,
/// and never copy a block whole.
class Call {
 public:
  Call(Engine& owner, radida_search_io& block, std::uint32_t number, std::uint32_t code);
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  Engine& engine;
  State& state;
  radida_search_io& io;
  const std::uint32_t operation;
  Request request{};

  bool at_least(Level level) const { return state.level >= level; }

  std::string_view text() const { return text_or_empty(io.text); }
  /// 1-based library numbers.
  std::string_view selection() const { return text_or_empty(io.library_selection); }
  LibraryKind first_selected_kind() const;

  /// Runs the search code that the operation stands for.
  Status run() { return run(code_); }
  Status run(std::uint32_t code);

  void set_text(std::string_view text) { copy_bounded(request.text, text); }
  void pass_text() { set_text(text()); }
  void set_progress_span(std::int8_t start, std::int8_t end);

  // Each of these attaches storage of the call's own to the request, zeroed, and gives it.
  SpectrumRecord& attach_query();
  SpectrumRecord& attach_spectrum();
  std::span<Locator> attach_locators();
  std::span<StructureRef> attach_structure_refs();
  radida_constraints& attach_constraints();

 private:
  std::uint32_t code_;
  std::optional<OwnedSpectrum> spectrum_;
  std::vector<Locator> locators_;
  std::vector<StructureRef> structure_refs_;
  std::optional<radida_constraints> constraints_;
};

}  // namespace radida::api::legacy

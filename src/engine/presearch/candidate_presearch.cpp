// The candidate presearch.
#include "engine/presearch/candidate_presearch.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/presearch/candidate_set.h"
#include "engine/presearch/counting/key_scans.h"
#include "engine/presearch/requests/row_requests.h"

namespace radida::engine {
namespace {

// Runs the rows of a search strategy one after another and turns the spectra they choose into
// locators. For each row, the key requests raise the shared counters, and the candidate set then
// takes the spectra with the best counts before the next row clears them. Once the rows are done,
// the candidates are looked up through the index cache. Progress steps run between these stages,
// and at each of them the host can end the search.
constexpr std::string_view kProgressFormat = "Finding possible matching spectra. %d%% complete.";
constexpr std::string_view kFirstProgressText = "Finding possible matching spectra. 0% complete.";
constexpr double kStepsOfRow = 16;
constexpr std::size_t kStepsOfLocating = 3;
// One step for the start of run(), and the rest for write_locators().
constexpr double kOtherSteps = kStepsOfLocating + 1;

// A cancel has no status of its own, so find_candidate_spectra() asks the tracker when it has to
// tell the two apart.
constexpr Status kCancelled = Status::NoCandidates;

/// One run through a strategy. The counters must be set up.
class Presearch {
 public:
  // The set gets the length of the host's list as its room, so write_locators() cannot run past
  // the end of `locators`.
  Presearch(LibrarySet& libraries, PresearchMemory& memory, const PresearchQuery& query,
            const Strategy& strategy, ProgressTracker& tracker, std::span<Locator> locators)
      : memory_(memory),
        query_(query),
        strategy_(strategy),
        tracker_(tracker),
        locators_(locators),
        scanner_(libraries, strategy.needs, memory.cache, memory.counters),
        set_(locators.size()) {}

  PresearchOutcome run() {
    if (advance()) return {kCancelled};
    for (const StrategyRow& row : strategy_.rows) {
      if (const Status status = run_row(row); status != Status::Ok) return {status};
    }
    if (set_.candidates().empty()) return {Status::NoCandidates};
    return write_locators();
  }

 private:
  /// The rows take more steps than the total allows for. Those must not carry the host's bar beyond
  /// the span of this call. True when the host asked to stop.
  bool advance(Flags<Report> flags = kEachItem) {
    // Stepping back first lets the step that follows end at the total at most.
    tracker_.set_done(std::min(tracker_.done(), tracker_.total() - tracker_.step_size()));
    return tracker_.step(flags);
  }

  /// Libraries are asked in groups, by the form of the index that the row needs.
  bool has_group(const StrategyRow& row, PrecursorForm form) const {
    // Rows of other kinds run once, under None. A precursor row runs once for each form that some
    // library has, and never under None.
    return std::ranges::any_of(scanner_.libraries(), [&](const Library* library) {
      if (row.kind != KeyKind::PrecursorPeaks) return form == PrecursorForm::None;
      return form != PrecursorForm::None && form == precursor_form(*library);
    });
  }

  Status run_row(const StrategyRow& row) {
    using enum PrecursorForm;
    // Cleared for the row and not for each form, so that all groups of libraries are ranked
    // together against one target.
    memory_.counters.clear();
    std::size_t last_request_count = 0;
    for (const PrecursorForm form : {None, Tenths, ByPeak, ByPrecursor}) {
      if (!has_group(row, form)) continue;
      const std::vector<KeyRequest> requests = make_key_requests(query_, row, form);
      if (const Status status = run_requests(requests); status != Status::Ok) return status;
      // Each form overwrites the count of the one before, so demand_of() sees that of the last
      // group that ran.
      last_request_count = requests.size();
    }
    set_.add_best(memory_.counters, demand_of(row, last_request_count));
    return advance() ? kCancelled : Status::Ok;
  }

  Status run_requests(std::span<const KeyRequest> requests) {
    if (requests.empty()) return Status::Ok;
    if (advance(Report::AskCancel)) return kCancelled;
    // Three requests make steps of 16 / 4 = 4: three for the requests and one for the advance()
    // that ends the row. The requests of a further group come on top of that.
    tracker_.set_step_size(kStepsOfRow / static_cast<double>(requests.size() + 1));
    for (const KeyRequest& request : requests) {
      const Status status = scanner_.run_key_request(request);
      if (status != Status::Ok) return status;
      if (advance()) return kCancelled;
    }
    return Status::Ok;
  }

  // A short presearch takes no extra counts. Its precursor rows leave out spectra with a count of
  // 1, but only when there are at least two requests. The last row is recognised by its address,
  // so `row` must be the element of the strategy itself and not a copy.
  RowDemand demand_of(const StrategyRow& row, std::size_t request_count) const {
    RowDemand demand{row.target};
    const bool by_precursor = row.kind == KeyKind::PrecursorPeaks;
    if (query_.options.short_presearch) {
      if (by_precursor && request_count >= 2) demand.least_count = 2;
    } else if (&row == &strategy_.rows.back() && !by_precursor &&
               row.kind != KeyKind::AccurateOrShifted) {
      demand.extra = row.kind == KeyKind::PeaksAndLosses ? RowDemand::Extra::IfNewOnesFit
                                                         : RowDemand::Extra::IfAllFit;
    }
    return demand;
  }

  PresearchOutcome write_locators() {
    const std::span<const Candidate> all = set_.candidates();
    const bool msms = query_.options.letter == SearchLetter::Msms;
    tracker_.set_step_size(1.0);
    std::size_t count = 0;
    for (std::size_t part = 1; part <= kStepsOfLocating; ++part) {
      // Ten candidates are located up to 3, 6 and then 10. The last end is always the full size,
      // whatever the rounding before it.
      const std::size_t end = all.size() * part / kStepsOfLocating;
      count += memory_.cache.locate(all.subspan(count, end - count),
                                    msms ? Records::MzbinIfPresent : Records::Data,
                                    locators_.subspan(count));
      // locate() stops at the first candidate that it cannot find, so the first `count` locators
      // are valid.
      if (count < end) return {Status::KeyLost, count};
      if (advance()) return {kCancelled};
    }
    // advance() takes one step back from the total and then forward again, so the bar ends exactly
    // at its end. A cancel here still gives a count of 0, although the locators have been written.
    tracker_.set_done(tracker_.total());
    if (advance({Report::Now, Report::AskCancel})) return {kCancelled};
    return {set_.cut() ? Status::ListFull : Status::Ok, count};
  }

  PresearchMemory& memory_;
  const PresearchQuery& query_;
  const Strategy& strategy_;
  ProgressTracker& tracker_;
  std::span<Locator> locators_;
  KeyScanner scanner_;
  CandidateSet set_;
};

}  // namespace

void announce_presearch(const ProgressChannel& progress) {
  // Only the callback and the clock are passed on, which leaves the rest of the channel at its
  // defaults.
  send_progress({.callback = progress.callback, .clock = progress.clock}, 0, kFirstProgressText,
                Report::Now);
}

PresearchOutcome find_candidate_spectra(LibrarySet& libraries, PresearchMemory& memory,
                                        const SpectrumRecord& query, const SearchOptions& options,
                                        const ProgressChannel& progress,
                                        std::span<Locator> locators) {
  const Strategy strategy = choose_strategy(options);
  ProgressTracker tracker(progress, kProgressFormat,
                          kStepsOfRow * static_cast<double>(strategy.rows.size()) + kOtherSteps);
  // This stays the outcome when the counters cannot be set up or memory runs out, as only a
  // finished run replaces it.
  PresearchOutcome outcome{Status::PresearchNoMemory};
  try {
    if (memory.counters.set_up(libraries)) {
      const PresearchQuery prepared(query, options);
      outcome = Presearch(libraries, memory, prepared, strategy, tracker, locators).run();
    }
  } catch (const std::bad_alloc&) {
    // The cache and the counters may have been left half changed, so both start afresh. The
    // Presearch that referred to them is already gone by now.
    memory = PresearchMemory(libraries);
  }
  if (outcome.count == 0) tracker.say(tracker.cancelled() ? "Canceled" : "No hits found");
  return outcome;
}

}  // namespace radida::engine

// The way of a peak index's entries from the walk over the spectra to their ID lists.
#include "maintenance/builds/list_collector.h"

#include <algorithm>

#include "platform/clock.h"

namespace radida::maintenance {

ListCollector::ListCollector(IndexBuild& build, NewIndex& index, EntryNoun noun)
    : build_(build), log_(index.log()), noun_(noun), store_(index.scratch_path()) {}

Status ListCollector::add(std::span<const Posting> postings) {
  if (!postings.empty()) ++spectra_;
  for (const Posting& posting : postings) {
    // In a list the offset 0 marks a free slot, which is why no spectrum is given such an ID.
    if (posting.id_offset != 0 && !store_.add(posting)) return not_stored();
  }
  return Status::Ok;
}

Result<std::uint64_t> ListCollector::close() {
  if (!store_.flush()) return not_stored();
  entries_to_write_ = std::max<std::uint64_t>(store_.size(), 1);
  return entries_to_write_;
}

Status ListCollector::write_lists(const ListWriter& write) {
  for (const std::uint32_t list : store_.lists()) {
    const std::optional<std::vector<Posting>> postings = store_.read(list);
    if (!postings) {
      log_.print("Error in reading tmp {} block {}\n", noun_.one, list);
      return Status::ScratchNotRead;
    }
    if (build_.count_work(postings->size())) return Status::Cancelled;
    if (const Status status = write(*postings); status != Status::Ok) return status;
    if (build_.count_work(postings->size())) return Status::Cancelled;
  }
  return Status::Ok;
}

void ListCollector::log_summary(Status status, std::string_view details) {
  log_.print("*** {} {}. IDs: {}-{}, indexed {}, {} {}{} ***\n", outcome_text(status),
             platform::time_text(), build_.last_id(), build_.first_id(), spectra_text(spectra_),
             entries_to_write_, noun_.many, details);
}

Status ListCollector::not_stored() {
  // What the log calls a spill block that was not written whole.
  constexpr int kSpillNotWritten = 6;
  log_.print("Error {} adding a {} (id={}) to a temp. file", kSpillNotWritten, noun_.one,
             build_.last_id());
  log_.print("Error {} writing {} into temporary file. Spectrum ID = {} \n",
             result_code(Status::ScratchNotWritten), noun_.many, build_.last_id());
  return Status::ScratchNotWritten;
}

}  // namespace radida::maintenance

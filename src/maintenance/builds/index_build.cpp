// What all index builds have in common: their files, the walk over the spectra, and progress.
#include "maintenance/builds/index_build.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"
#include "maintenance/files/file_set.h"
#include "platform/clock.h"
#include "storage/library/keys/index_keys.h"

namespace radida::maintenance {
namespace {

// Carries a build from making its files to swapping them in. begin() creates the new indexes and
// opens the ID index, whose entries both walks step through. For each entry the spectrum is read
// into one shared buffer, and the visitor gets references to it. The outcome of the walk goes to
// finish(), which decides what becomes of the new and the old indexes. A progress tracker exists
// only from the first walk on, and is replaced when the writing phase begins.
constexpr std::uint32_t kBatchSize = 100;

struct Halves {
  ProgressChannel first;
  ProgressChannel second;
};

// A channel of 0 to 0 stands for the whole bar and is split into 0 to 50 and 50 to 100; 20 to 81
// gives 20 to 50 and 50 to 81. With a negative start both halves stay equal to the whole.
Halves halves_of(ProgressChannel whole) {
  if (whole.start == 0 && whole.end == 0) whole.end = 100;
  Halves halves{whole, whole};
  if (whole.start >= 0) {
    halves.first.end = static_cast<std::int8_t>(whole.start + (whole.end - whole.start) / 2);
    halves.second.start = halves.first.end;
  }
  return halves;
}

OwnedSpectrum::Sizes buffers_for(const EngineSizes& sizes) {
  return {.tags = sizes.text, .peak_text = sizes.peak_text, .peak_lines = sizes.peak_lines};
}

}  // namespace

IndexBuild::IndexBuild(const BuildJob& job, ReadFlags flags)
    : job_(job),
      read_options_{flags | ReadFlags{ReadFlag::NoExactMass, ReadFlag::NoRetentionIndexes},
                    NameForm::Stored},
      reader_(job.libraries),
      spectrum_(buffers_for(job.libraries.settings().sizes)) {}

Status IndexBuild::begin(std::initializer_list<BuildTarget> targets) {
  for (const BuildTarget& target : targets) {
    // After a failure the last slot holds null, so the caller must return without using log(). The
    // indexes made before it clean up after themselves.
    indexes_.push_back(NewIndex::create(job_.libraries, job_.library, target));
    if (!indexes_.back()) return Status::BuildFileFailed;
  }
  ids_ = job_.libraries.index(job_.library.number, FileKind::IdIndex);
  // A missing ID index, an unreadable count and an empty library all come out as 0 and end the
  // same way.
  spectrum_count_ = ids_ ? ids_->size().value_or(0) : 0;
  if (spectrum_count_ == 0) {
    log().write("Error: cannot read number of spectra in the library. Terminating.\n");
    return Status::WrongLibrary;
  }
  for (const auto& index : indexes_) {
    index->log().print("*** {} started {}. Library has {} ***\n", index->target().title,
                       platform::time_text(), spectra_text(spectrum_count_));
  }
  return Status::Ok;
}

Status IndexBuild::walk_up(const SpectrumVisitor& visit) {
  track(job_.progress, spectrum_count_);
  progress_->step(Report::OnRise);
  isam::Entry entry = ids_->first();
  for (; entry; entry = ids_->next()) {
    progress_->step();
    if (const Status status = visit(read(entry)); status != Status::Ok) return status;
    // A cancel during the 130th spectrum stops the walk after the 200th. If the library ends
    // sooner, all spectra have been visited, but the result is still Cancelled.
    if (progress_->cancelled() && walked_ % kBatchSize == 0) break;
  }
  // The loop also ends at the last spectrum, so only failed() tells a broken read from the normal
  // end.
  if (entry.failed()) return Status::BuildFileFailed;
  return progress_->cancelled() ? Status::Cancelled : Status::Ok;
}

void IndexBuild::log_last_batch(Status walk) {
  const std::uint32_t rest = walked_ % kBatchSize;
  if (walk == Status::Cancelled || (walk == Status::Ok && rest != 0)) {
    // A full batch shows as 100, not 0: a cancel after 200 spectra logs (100,100), a library
    // ending at 250 logs (50,100).
    log().print("Last id={}. Exiting ({},{})\n", last_id_, rest == 0 ? kBatchSize : rest,
                kBatchSize);
  }
}

Status IndexBuild::walk_down(const SpectrumVisitor& visit) {
  track(halves_of(job_.progress).first, spectrum_count_);
  progress_->step(Report::OnRise);
  isam::Entry entry = ids_->last();
  if (!entry) {
    log().write("Error: cannot read the last spectrum in the library. Terminating.\n");
    return Status::WrongLibrary;
  }
  for (; entry; entry = ids_->previous()) {
    const WalkedSpectrum spectrum = read(entry);
    // The spectrum just read is not visited after a cancel, though last_id() already names it.
    if (progress_->step()) return Status::Cancelled;
    if (spectrum.read != Status::Ok) {
      log().print("Error {} reading spectrum ID = {} \n", result_code(spectrum.read), spectrum.id);
    } else if (const Status status = visit(spectrum); status != Status::Ok) {
      return status;
    }
  }
  return entry.failed() ? Status::BuildFileFailed : Status::Ok;
}

void IndexBuild::begin_writing(std::uint64_t entries) {
  constexpr std::uint64_t kUnitsPerEntry = 2;
  constexpr double kMostSteps = 10000;
  const auto total = static_cast<double>(kUnitsPerEntry * entries);
  // Keeps the steps near 10000 at most: 60000 entries make 120000 units, so 12 units go to a step;
  // 1000 entries make 2000 steps of one unit.
  units_per_step_ = total > kMostSteps ? round_half_up<std::uint64_t>(total / kMostSteps) : 1;
  track(halves_of(job_.progress).second,
        round_half_up(total / static_cast<double>(units_per_step_)));
}

bool IndexBuild::count_work(std::uint64_t units) {
  unreported_units_ += units;
  // Units short of a step are carried over: at 12 per step, 30 units give 2 steps and leave 6.
  for (; unreported_units_ >= units_per_step_; unreported_units_ -= units_per_step_) {
    if (progress_->step()) return true;
  }
  return false;
}

Status IndexBuild::finish(Status status) {
  if (status == Status::Ok) status = put_in_place();
  if (status == Status::Ok) sync_library(job_.libraries, job_.library.folder);
  if (status == Status::Cancelled) {
    for (const auto& index : indexes_) index->remove_old();
  }
  if (progress_) {
    progress_->say(status == Status::Ok ? "Indexing complete." : "Indexing terminated.");
  }
  return status;
}

void IndexBuild::track(const ProgressChannel& channel, double steps) {
  progress_.emplace(channel,
                    fmt::format("Indexing {} library spectra. %d%% done.", spectrum_count_), steps);
}

WalkedSpectrum IndexBuild::read(const isam::Entry& entry) {
  // Set before reading, so that messages can name a spectrum that turns out unreadable.
  last_id_ = number_of_key(FileKind::IdIndex, entry.key);
  if (walked_++ == 0) first_id_ = last_id_;
  reset_for_reading(*spectrum_);
  const Locator locator = make_locator(entry.position, FileKind::IdIndex, job_.library.number);
  const Status status = reader_.read(locator, *spectrum_, read_options_);
  // A failed read may have filled part of the buffer, and visitors are promised an empty record.
  if (status != Status::Ok) reset_for_reading(*spectrum_);
  return {last_id_, entry.position, status, *spectrum_, reader_.data_record()};
}

Status IndexBuild::put_in_place() {
  // Only committing takes room on the disk, so no old index goes before all new ones are whole.
  const bool done = std::ranges::all_of(indexes_, &NewIndex::commit) &&
                    std::ranges::all_of(indexes_, &NewIndex::put_in_place);
  return done ? Status::Ok : Status::BuildFileFailed;
}

}  // namespace radida::maintenance

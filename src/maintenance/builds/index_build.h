// What all index builds have in common: their files, the walk over the spectra, and progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "maintenance/builds/builds.h"
#include "maintenance/builds/new_index.h"
#include "storage/library/reading/spectrum_reader.h"

namespace radida::maintenance {

/// One spectrum on a walk. The views last until the next one.
struct WalkedSpectrum {
  std::uint32_t id;
  std::uint32_t position;
  Status read;  ///< unless it is Ok, the two below are empty
  const SpectrumRecord& record;
  const DataRecord& stored;
};

/// Any answer but Ok ends the walk with that answer.
using SpectrumVisitor = std::function<Status(const WalkedSpectrum&)>;

/// Call begin(), and if that succeeds, one of the walks and then finish().
class IndexBuild {
 public:
  /// `flags` say how much of each spectrum a walk reads.
  IndexBuild(const BuildJob& job, ReadFlags flags);

  /// Creates the files, counts the spectra and starts the logs.
  Status begin(std::initializer_list<BuildTarget> targets);

  /// In the order of the targets.
  NewIndex& index(std::size_t target = 0) { return *indexes_[target]; }
  BuildLog& log() { return index().log(); }
  std::uint32_t spectrum_count() const { return spectrum_count_; }

  /// For a build that adds its keys on the way: by rising ID, over all of the progress bar. A
  /// cancel takes effect at the end of a batch of spectra.
  Status walk_up(const SpectrumVisitor& visit);
  /// Logs where walk_up() has ended, unless the library ended with a full batch.
  void log_last_batch(Status walk);

  /// For a build that writes its ID lists afterwards: by falling ID, over the first half of the
  /// progress bar. Unreadable spectra are logged and left out.
  Status walk_down(const SpectrumVisitor& visit);

  /// Gives the second half of the progress bar to writing that many entries. Each entry is two
  /// units of work: one as its list is read back, one as it is written.
  void begin_writing(std::uint64_t entries);
  /// True when the host asks to stop.
  bool count_work(std::uint64_t units);

  // The IDs of the spectra with which the walk began and ended.
  std::uint32_t first_id() const { return first_id_; }
  std::uint32_t last_id() const { return last_id_; }

  /// Puts the indexes in place if `status` is Ok, and gives the build's result.
  Status finish(Status status);

 private:
  void track(const ProgressChannel& channel, double steps);
  WalkedSpectrum read(const isam::Entry& entry);
  Status put_in_place();

  BuildJob job_;
  ReadOptions read_options_;
  SpectrumReader reader_;
  OwnedSpectrum spectrum_;
  std::vector<std::unique_ptr<NewIndex>> indexes_;
  std::optional<isam::Index> ids_;
  std::uint32_t spectrum_count_ = 0;

  std::uint32_t walked_ = 0;
  std::uint32_t first_id_ = 0;
  std::uint32_t last_id_ = 0;

  std::optional<ProgressTracker> progress_;
  std::uint64_t units_per_step_ = 1;
  std::uint64_t unreported_units_ = 0;
};

}  // namespace radida::maintenance

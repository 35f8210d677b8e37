// Building the indexes of accurate peaks and accurate losses.
#include "maintenance/builds/accurate_postings.h"
#include "maintenance/builds/builds.h"
#include "maintenance/builds/list_collector.h"
#include "storage/library/accurate_id_list.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {
namespace {

// Builds the indexes of accurate peaks and of accurate losses in a single pass over a library's
// spectra. Each spectrum becomes postings that two collectors gather; once both are closed and
// their counts known, the postings are written list by list, with long lists cut into several
// records. The order of the targets matters throughout: index 0 takes the peaks and index 1 the
// losses.
constexpr BuildTarget kPeakTarget = {FileKind::PeakEm1Index, Feature::PeakEm1,
                                     "Accurate m/z indexing"};
constexpr BuildTarget kLossTarget = {FileKind::LossEm1Index, Feature::LossEm1,
                                     "Accurate loss indexing"};

/// Cuts the postings of one list into records.
struct AccurateWriter {
  NewIndex& index;
  AccurateLayout layout;
  std::string_view action;  ///< as the log names it

  // Needs at least one posting, all of the same list, because segment and sign are read from the
  // first and used for every record.
  Status operator()(std::span<const Posting> postings) const {
    const AccurateList list = AccurateList::of(postings.front().list);
    while (!postings.empty()) {
      AccurateListWriter writer(layout, list.segment, list.negative);
      // Stops at the end of the list or when the record is full; the outer loop then goes on with
      // a new writer. A new writer must have room for at least one posting, or the outer loop
      // would not end.
      for (; !postings.empty() && writer.has_room(); postings = postings.subspan(1)) {
        const Posting& next = postings.front();
        writer.add({next.value, next.id_offset, static_cast<std::uint8_t>(next.intensity),
                    next.precision});
      }
      if (const Status status = store(writer); status != Status::Ok) return status;
    }
    return Status::Ok;
  }

  Status store(const AccurateListWriter& writer) const {
    const AccurateKey& key = writer.key();
    const ListFailure failure = index.add_list(encode_accurate_key(key, layout), writer.record());
    if (failure) {
      index.log().print(
          "Error: Could not {} f32MZ=0x{:08x}-0x{:08x} m/z {:.4f}-{:.4f} seg={} recptr={} "
          "buflen={} err={}",
          action, key.lowest_value, key.highest_value, packed_f32_to_dbl(key.lowest_value),
          packed_f32_to_dbl(key.highest_value), key.segment, failure.position,
          writer.record().size(), static_cast<int>(failure.error));
    }
    return failure.status;
  }
};

Status fill(IndexBuild& build, ListCollector& peaks, ListCollector& losses) {
  if (!peaks.is_open() || !losses.is_open()) return Status::BuildFileFailed;
  // A failure with the peaks skips the losses of that spectrum and is handed to the walk as its
  // status.
  Status status = build.walk_down([&](const WalkedSpectrum& spectrum) {
    const AccuratePostings postings = accurate_postings(spectrum.record, spectrum.id);
    const Status added = peaks.add(postings.peaks);
    return added == Status::Ok ? losses.add(postings.losses) : added;
  });
  if (status != Status::Ok) return status;
  const Result<std::uint64_t> peak_count = peaks.close();
  if (!peak_count) return peak_count.error();
  const Result<std::uint64_t> loss_count = losses.close();
  if (!loss_count) return loss_count.error();

  // Both collectors have to be closed by now, as closing yields the counts that make up this
  // total.
  build.begin_writing(*peak_count + *loss_count);
  status = peaks.write_lists(
      AccurateWriter{build.index(0), AccurateLayout::Peaks, "accurate peak record"});
  if (status != Status::Ok) return status;
  return losses.write_lists(AccurateWriter{build.index(1), AccurateLayout::PrecisionLosses,
                                           "create accurate loss record:"});
}

}  // namespace

Status build_accurate_mz_index(const BuildJob& job) {
  if (!job.library.has(Feature::PeakTexts)) return Status::WrongLibrary;
  IndexBuild build(job, {});
  Status status = build.begin({kPeakTarget, kLossTarget});
  if (status != Status::Ok) return status;

  ListCollector peaks(build, build.index(0), kPeaks);
  ListCollector losses(build, build.index(1), kLosses);
  // finish() receives the outcome of the filling even when that failed, and its own answer is what
  // both summaries log and the caller gets.
  status = build.finish(fill(build, peaks, losses));
  peaks.log_summary(status);
  losses.log_summary(status);
  return status;
}

}  // namespace radida::maintenance

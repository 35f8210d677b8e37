// A data file of variable-length records. See docs/formats/record-files.md.
#include "isam/record_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <utility>

#include "platform/path.h"
#include "platform/text_file.h"

namespace radida::isam {
namespace {

constexpr std::string_view kSignature = "radida records\n";
constexpr std::size_t kFreeListsOffset = kSignature.size() + 1;
/// One list of free records for each power of two.
constexpr std::size_t kFreeListCount = 32;
constexpr std::size_t kFileHeaderSize = kFreeListsOffset + kFreeListCount * sizeof(std::uint32_t);

constexpr std::size_t kHeaderSize = 10;
constexpr std::uint16_t kInUse = 0xFAFA;
constexpr std::uint16_t kReleased = 0xFDFD;

constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 31;

/// An edit reads a few hundred records; what it reads beyond these is released at one read more.
constexpr std::size_t kMaxKnownCapacities = 4096;

/// Most records are shorter than this, and so arrive together with their header.
constexpr std::size_t kFirstReadSize = 1024;
/// Those that cannot be longer than this, such as ID lists, always do.
constexpr std::size_t kLongFirstReadSize = 2048;

std::uint64_t free_list_offset(std::uint32_t capacity) {
  return kFreeListsOffset + std::countr_zero(capacity) * sizeof(std::uint32_t);
}

}  // namespace

struct RecordFile::Header {
  std::uint16_t marker;
  std::uint32_t capacity;
  std::uint32_t length;  ///< in a released record, the position of the next on its free list

  static Header decode(ByteView bytes) {
    ByteReader reader(bytes);
    return {reader.u16(), reader.u32(), reader.u32()};
  }

  /// The header of a record in use from the `count` bytes that were read into `bytes`.
  static Result<Header> of_record(ByteView bytes, std::optional<std::size_t> count) {
    if (!count) return Status::SeekFailed;
    if (*count < kHeaderSize) return Status::ShortHeader;
    const Header header = decode(bytes);
    if (header.marker != kInUse) return Status::BadMarker;
    if (header.length >= kMaxFileSize) return Status::RecordTooLong;
    return header;
  }

  ByteWriter followed_by(ByteView record) const {
    ByteWriter writer;
    writer.u16(marker).u32(capacity).u32(length).append(record);
    return writer;
  }
};

RecordFile::RecordFile(platform::File file, Access access, Space space,
                       std::vector<std::uint32_t> free_lists)
    : file_(std::move(file)),
      access_(access),
      space_(space),
      free_lists_(std::move(free_lists)),
      // Its one writer was that from the moment that the file was opened.
      size_(access == Access::Write ? file_.size_at_open() : std::nullopt) {}

namespace {

platform::OpenMode mode_of(Access access) {
  return access == Access::Write ? platform::OpenMode::Update : platform::OpenMode::Read;
}

}  // namespace

Result<RecordFile, Error> RecordFile::open(std::string_view path, Access access) {
  return of(platform::File::open_existing(path, mode_of(access)), access);
}

Result<RecordFile, Error> RecordFile::open(std::string_view path, Access access,
                                           platform::FolderListing& listing) {
  return of(platform::File::open_existing(path, mode_of(access), listing), access);
}

Result<RecordFile, Error> RecordFile::of(Result<platform::File, platform::OpenFailure> file,
                                         Access access) {
  if (!file) return file.error() == platform::OpenFailure::Absent ? Error::Absent : Error::Io;
  // Reading needs only the records' own headers.
  if (access == Access::Read) return RecordFile(std::move(*file), access, Space::Abandoned);

  std::array<std::byte, kFileHeaderSize> header{};
  if (!file->read_exactly(0, header) || !text_of(header).starts_with(kSignature)) {
    return Error::Corrupt;
  }
  const bool reused = header[kSignature.size()] == static_cast<std::byte>(Space::Reused);
  if (!reused) return RecordFile(std::move(*file), access, Space::Abandoned);
  std::vector<std::uint32_t> free_lists(kFreeListCount);
  ByteReader reader(ByteView(header).subspan(kFreeListsOffset));
  std::ranges::generate(free_lists, [&] { return reader.u32(); });
  return RecordFile(std::move(*file), access, Space::Reused, std::move(free_lists));
}

Result<RecordFile, Error> RecordFile::create(std::string_view path, Space space) {
  ByteWriter header;
  header.text(kSignature).write(space).zeros(kFileHeaderSize - kFreeListsOffset);
  const std::string unfinished = std::string(path) + "-new";
  if (!platform::write_file(unfinished, text_of(header.view())) ||
      !platform::rename_file(unfinished, path)) {
    platform::remove_file(unfinished);
    return Error::Io;
  }
  return open(path, Access::Write);
}

Result<std::uint32_t> RecordFile::length(std::uint32_t position) const {
  const Result<Header> header = header_at(position);
  if (!header) return header.error();
  return header->length;
}

Status RecordFile::read(std::uint32_t position, Bytes& record, std::size_t max_length) const {
  record.clear();
  std::array<std::byte, kLongFirstReadSize> buffer;
  const bool bounded = max_length <= buffer.size() - kHeaderSize;
  // A read that comes back short is tried again, to tell the end of the file from a pause; a writer
  // knows where the file ends, and asks for no more than is there.
  std::size_t wanted = bounded ? buffer.size() : kFirstReadSize;
  if (size_ && position < *size_) {
    wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *size_ - position));
  }
  const auto first = std::span(buffer).first(wanted);
  const std::optional<std::size_t> count = file_.read_at(position, first);
  const Result<Header> header = Header::of_record(first, count);
  if (!header) return header.error();
  if (access_ == Access::Write && capacities_.size() < kMaxKnownCapacities) {
    capacities_[position] = header->capacity;
  }
  if (header->length > max_length) return Status::RecordTooLong;

  const ByteView arrived = ByteView(first).first(count.value_or(0)).subspan(kHeaderSize);
  if (header->length <= arrived.size()) {
    record.assign(arrived.begin(), arrived.begin() + header->length);
    return Status::Ok;
  }
  // The length is checked before it sizes anything.
  const std::uint64_t start = std::uint64_t{position} + kHeaderSize;
  const std::uint64_t size = size_ ? *size_ : file_.size().value_or(0);
  if (start + header->length > size) return Status::ShortRecord;
  record.resize(header->length);
  if (file_.read_exactly(start, record)) return Status::Ok;
  record.clear();
  return Status::ShortRecord;
}

Result<std::size_t> RecordFile::read_start(std::uint32_t position, std::span<std::byte> out) const {
  const Result<Header> header = header_at(position);
  if (!header) return header.error();
  const std::span<std::byte> wanted = out.first(std::min<std::size_t>(out.size(), header->length));
  if (!file_.read_exactly(std::uint64_t{position} + kHeaderSize, wanted)) {
    return Status::ShortRecord;
  }
  return wanted.size();
}

std::optional<std::uint32_t> RecordFile::add(ByteView record) {
  if (record.size() >= kMaxFileSize / 2) return std::nullopt;
  const auto length = static_cast<std::uint32_t>(record.size());
  const std::uint32_t capacity = space_ == Space::Reused ? std::bit_ceil(length) : length;
  ByteWriter stored = Header{kInUse, capacity, length}.followed_by(record);
  stored.zeros(capacity - length);

  if (const std::optional<std::uint32_t> position = take_free_space(capacity)) {
    return write_within(*position, stored.view()) ? position : std::nullopt;
  }
  return append(stored.view());
}

bool RecordFile::write(std::uint32_t position, ByteView record) {
  Result<Header> header = header_at(position);
  if (!header || record.size() > header->capacity) return false;
  header->length = static_cast<std::uint32_t>(record.size());
  return write_within(position, header->followed_by(record).view());
}

/// A record's space lies within the file, unless the file is damaged: then the write makes it
/// longer, and only the file knows by how much.
bool RecordFile::write_within(std::uint64_t position, ByteView stored) {
  if (size_ && position + stored.size() > *size_) size_.reset();
  return file_.write_at(position, stored);
}

bool RecordFile::overwrite(std::uint32_t position, ByteView record) {
  return file_.write_at(std::uint64_t{position} + kHeaderSize, record);
}

bool RecordFile::release(std::uint32_t position) {
  if (std::ranges::count(released_, position, &Released::position) != 0) return false;
  // A record that was read is in use until this file frees it.
  if (const auto known = capacities_.find(position); known != capacities_.end()) {
    released_.push_back({position, known->second});
    return true;
  }
  const Result<Header> header = header_at(position);
  if (!header) return false;
  released_.push_back({position, header->capacity});
  return true;
}

bool RecordFile::commit() {
  const std::vector<Released> released = std::exchange(released_, {});
  if (!free_lists_.empty()) return free_spaces(released);
  return std::ranges::all_of(released, [&](const Released& record) {
    return free_space(record.position, record.capacity);
  });
}

Result<RecordFile::Header> RecordFile::header_at(std::uint32_t position) const {
  std::array<std::byte, kHeaderSize> bytes{};
  return Header::of_record(bytes, file_.read_at(position, bytes));
}

std::optional<std::uint32_t> RecordFile::first_free(std::uint32_t capacity) const {
  if (space_ != Space::Reused || !std::has_single_bit(capacity)) return std::nullopt;
  if (!free_lists_.empty()) return free_lists_[std::countr_zero(capacity)];
  std::array<std::byte, sizeof(std::uint32_t)> bytes{};
  if (!file_.read_exactly(free_list_offset(capacity), bytes)) return std::nullopt;
  return ByteReader(bytes).u32();
}

bool RecordFile::set_first_free(std::uint32_t capacity, std::uint32_t position) {
  const bool written =
      file_.write_at(free_list_offset(capacity), ByteWriter().u32(position).view());
  // After a failed write only the file knows what it holds.
  if (!written) {
    free_lists_.clear();
  } else if (!free_lists_.empty()) {
    free_lists_[std::countr_zero(capacity)] = position;
  }
  return written;
}

/// The space leaves its list before it is used, so dying in between merely wastes it.
std::optional<std::uint32_t> RecordFile::take_free_space(std::uint32_t capacity) {
  const std::uint32_t position = first_free(capacity).value_or(0);
  std::array<std::byte, kHeaderSize> bytes{};
  if (position < kFileHeaderSize || position >= kMaxFileSize ||
      !file_.read_exactly(position, bytes)) {
    return std::nullopt;
  }
  // A damaged list must not lead into a record in use.
  const Header header = Header::decode(bytes);
  if (header.marker != kReleased || header.capacity != capacity) return std::nullopt;
  if (!set_first_free(capacity, header.length)) return std::nullopt;
  return position;
}

std::optional<std::uint32_t> RecordFile::append(ByteView stored) {
  if (!size_) size_ = file_.size();
  const std::optional<std::uint64_t> position =
      size_ ? file_.append_at(*size_, stored, kMaxFileSize) : std::nullopt;
  // After a failure only the file knows its length; and only its one writer may remember it.
  if (!position || access_ != Access::Write) size_.reset();
  if (!position) return std::nullopt;
  if (size_) size_ = *position + stored.size();
  return static_cast<std::uint32_t>(*position);
}

bool RecordFile::free_space(std::uint32_t position, std::uint32_t capacity) {
  capacities_.erase(position);
  const std::optional<std::uint32_t> next = first_free(capacity);
  const Header released{kReleased, capacity, next.value_or(0)};
  return file_.write_at(position, released.followed_by({}).view()) &&
         (!next || set_first_free(capacity, position));
}

/// Each record goes to the front of its list in memory, and the heads that changed reach the file
/// together once the records' own headers are there.
bool RecordFile::free_spaces(std::span<const Released> released) {
  std::size_t first_list = kFreeListCount;
  std::size_t end_list = 0;
  bool freed = true;
  for (const Released& record : released) {
    capacities_.erase(record.position);
    const bool listed = std::has_single_bit(record.capacity);
    const auto list = static_cast<std::size_t>(std::countr_zero(record.capacity));
    const Header header{kReleased, record.capacity, listed ? free_lists_[list] : 0};
    if (!file_.write_at(record.position, header.followed_by({}).view())) {
      freed = false;
      break;
    }
    if (!listed) continue;
    free_lists_[list] = record.position;
    first_list = std::min(first_list, list);
    end_list = std::max(end_list, list + 1);
  }
  return write_first_free(first_list, end_list) && freed;
}

bool RecordFile::write_first_free(std::size_t first_list, std::size_t end_list) {
  if (first_list >= end_list) return true;
  ByteWriter heads;
  for (std::size_t list = first_list; list < end_list; ++list) heads.u32(free_lists_[list]);
  const std::uint64_t offset = kFreeListsOffset + first_list * sizeof(std::uint32_t);
  if (file_.write_at(offset, heads.view())) return true;
  free_lists_.clear();
  return false;
}

}  // namespace radida::isam

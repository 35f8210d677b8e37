// The door to all index files of the process.
#include "isam/instance.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "isam/connection.h"

namespace radida::isam {
namespace {

/// Enough for all indexes of a library that is being edited, or for a search of twelve libraries.
constexpr std::size_t kMaxOpenFiles = 64;

std::string journal_of(std::string_view path) { return std::string(path) + "-journal"; }

}  // namespace

Result<Index, Error> Instance::open(std::string_view path, Access access) {
  const std::optional<platform::FileIdentity> identity = platform::file_identity(path);
  if (!identity) return Error::Absent;

  // SQLite names the journal after the path, so a file that was moved is opened afresh.
  files_.remove_if([&](const OpenFile& file) {
    return file.identity == *identity && file.path != path && file.idle();
  });
  const auto known = std::ranges::find(files_, *identity, &OpenFile::identity);
  if (known != files_.end()) {
    files_.splice(files_.begin(), files_, known);
  } else {
    close_surplus_files();
    auto connection = Connection::open(platform::system_path(path), is_shared_(path));
    if (!connection) return connection.error();
    files_.push_front({*identity, std::string(path), *std::move(connection)});
  }

  // The file may have been overwritten since it was last used.
  Index index(files_.front().connection, access);
  if (const Error error = index.size().error(); error != Error::None) {
    files_.pop_front();
    return error;
  }
  return index;
}

Result<Index, Error> Instance::create(std::string_view path, const IndexFormat& format) {
  const std::string unfinished = std::string(path) + "-new";
  platform::remove_file(unfinished);
  Error error = Connection::initialise(platform::system_path(unfinished), format);
  if (error == Error::None && !rename(unfinished, path)) error = Error::Io;
  if (error != Error::None) {
    platform::remove_file(unfinished);
    return error;
  }
  return open(path, Access::Write);
}

bool Instance::remove(std::string_view path) {
  close_file(path);
  if (!platform::remove_file(path) && platform::file_exists(path)) return false;
  platform::remove_file(journal_of(path));
  return true;
}

bool Instance::rename(std::string_view from, std::string_view to) {
  // A journal that a killed writer left must not be played into the new file. Opening the old file
  // plays it there instead, which keeps that file whole should we die before the renaming.
  if (platform::file_exists(journal_of(to))) {
    std::ignore = open(to);
    close_file(to);
    platform::remove_file(journal_of(to));
  }
  close_file(from);
  close_file(to);
  // The journal of a committed file holds nothing, and would be left behind under its old name.
  platform::remove_file(journal_of(from));
  return platform::rename_file(from, to);
}

bool Instance::sync(std::string_view path) {
  const std::string journal = journal_of(path);
  return platform::sync_file(path) &&
         (!platform::file_exists(journal) || platform::sync_file(journal));
}

void Instance::release_locks() {
  for (const OpenFile& file : files_) file.connection->release_lock();
}

void Instance::close_idle_files() {
  files_.remove_if([](const OpenFile& file) {
    if (file.idle()) empty_journal(file);
    return file.idle();
  });
}

/// SQLite finds the journal by the name that the file was opened by, which may since have been
/// given to another file, with a journal of its own.
void Instance::empty_journal(const OpenFile& file) {
  if (file.idle() && file.connection->has_written() &&
      platform::file_identity(file.path) == file.identity) {
    file.connection->empty_journal();
  }
}

void Instance::close_file(std::string_view path) {
  const std::optional<platform::FileIdentity> identity = platform::file_identity(path);
  files_.remove_if([&](const OpenFile& file) {
    if (file.identity == identity) empty_journal(file);
    return file.identity == identity;
  });
}

void Instance::close_surplus_files() {
  for (auto file = files_.end(); files_.size() >= kMaxOpenFiles && file != files_.begin();) {
    if ((--file)->idle()) {
      empty_journal(*file);
      file = files_.erase(file);
    }
  }
}

}  // namespace radida::isam

// Index files against an ordered map, and under damage.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <numeric>
#include <random>

#include "isam/guarded_vfs.h"
#include "isam/instance.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "support/temp_folder.h"

namespace radida::isam {
namespace {

Bytes number_key(std::uint32_t number) { return ByteWriter().big_u32(number).take(); }

class IndexFile : public testing::Test {
 protected:
  /// Keys 1 to `count`, each at the position of its number.
  void create_numbers(std::uint32_t count) {
    Index index = *isam.create(path, {4});
    for (std::uint32_t n = 1; n <= count; ++n) ASSERT_EQ(index.add(number_key(n), n), Error::None);
    ASSERT_EQ(index.commit(), Error::None);
  }

  /// More than the page cache holds, so that uncommitted pages reach the file.
  static void add_beyond_the_cache(Index& writer) {
    for (std::uint32_t n = 11; n < 100000; ++n)
      ASSERT_EQ(writer.add(number_key(n), n), Error::None);
  }

  void run_sql(const char* sql) {
    isam.close_idle_files();
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
  }

  test::TempFolder folder;
  std::string path = folder / "numbers.inu";
  Instance isam;
};

/// An index and an ordered map that are put through the same random operations.
class ModelRun {
 public:
  ModelRun(Instance& isam, std::string path, IndexFormat format)
      : isam_(isam), path_(std::move(path)), format_(format), index_(*isam.create(path_, format)) {}

  void step() {
    const std::uint32_t choice = pick(100);
    if (choice < 30) return change();
    if (choice < 50) return seek();
    if (choice < 92) return walk();
    if (choice < 96) return count();
    if (choice < 99) return isam_.release_locks();
    reopen();
  }

 private:
  using Model = std::map<std::string, std::uint32_t>;

  void change() {
    const std::uint32_t position = pick(3) == 0 ? UINT32_MAX : 1 + pick(3);
    const std::string value = random_bytes(format_.value_length());
    std::string key = value;
    if (format_.duplicates) key += text_of(number_key(position));
    if (pick(2) == 0) {
      const bool added = model_.emplace(key, position).second;
      ASSERT_EQ(index_->add(bytes_of(value), position), added ? Error::None : Error::DuplicateKey);
    } else {
      const bool held = model_.contains(key) && model_[key] == position && model_.erase(key) != 0;
      ASSERT_EQ(index_->remove(bytes_of(value), position), held ? Error::None : Error::NoSuchKey);
    }
    ASSERT_EQ(*index_->size(), model_.size());
  }

  void seek() {
    const std::string key = random_bytes(format_.key_length);
    const std::string value = key.substr(0, format_.value_length());
    const auto same_value = model_.lower_bound(value);
    const std::uint32_t percent = 1 + pick(99);
    switch (pick(7)) {
      case 0:
        return expect(index_->at_or_after(bytes_of(key)), model_.lower_bound(key));
      case 1:
        return expect(index_->at_or_before(bytes_of(key)), back(model_.upper_bound(key)));
      case 2:
        return expect(index_->before(bytes_of(key)), back(model_.lower_bound(key)));
      case 3:
        return expect(index_->first(), model_.begin());
      case 4:
        return expect(index_->last(), back(model_.end()));
      case 5:
        return expect(index_->at_percent(percent),
                      forward(model_.begin(), (model_.size() - 1) * percent / 100));
      default:
        const bool held = same_value != model_.end() && same_value->first.starts_with(value);
        return expect(index_->find(bytes_of(key)), held ? same_value : model_.end());
    }
  }

  void walk() {
    if (cursor_.empty()) return;
    const std::uint32_t count = pick(3) == 0 ? 2 + pick(9) : 1;
    if (pick(3) == 0) return expect(index_->previous(), back(model_.lower_bound(cursor_)));
    expect(index_->skip(count), forward(model_.upper_bound(cursor_), count - 1));
  }

  void count() {
    const auto [low, high] = std::minmax({random_bytes(2), random_bytes(2)});
    ASSERT_EQ(*index_->count_between(bytes_of(low), bytes_of(high)),
              std::distance(model_.lower_bound(low), model_.lower_bound(high)));
  }

  void reopen() {
    if (pick(4) == 0) {
      model_ = committed_;
    } else {
      ASSERT_EQ(index_->commit(), Error::None);
      committed_ = model_;
    }
    index_.reset();
    if (pick(2) == 0) isam_.close_idle_files();
    index_ = *isam_.open(path_, Access::Write);
    cursor_.clear();
    ASSERT_EQ(index_->format(), format_);
  }

  std::uint32_t pick(std::uint32_t choices) {
    return static_cast<std::uint32_t>(random_() % choices);
  }

  std::string random_bytes(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < std::min<std::size_t>(length, 3); ++i) {
      bytes[i] = "\x00\x01\x40\x7F\x80\xFF"[pick(6)];
    }
    return bytes;
  }

  Model::iterator back(Model::iterator at) { return at == model_.begin() ? model_.end() : --at; }

  Model::iterator forward(Model::iterator at, std::size_t count) {
    while (count-- > 0 && at != model_.end()) ++at;
    return at;
  }

  void expect(const Entry& entry, Model::iterator expected) {
    ASSERT_FALSE(entry.failed());
    ASSERT_EQ(entry.position, expected == model_.end() ? 0 : expected->second);
    if (!entry) return;
    ASSERT_EQ(text_of(entry.key), expected->first);
    cursor_ = expected->first;
  }

  Instance& isam_;
  std::string path_;
  IndexFormat format_;
  std::optional<Index> index_;
  Model model_;
  Model committed_;
  std::string cursor_;
  std::mt19937 random_{2};
};

TEST_F(IndexFile, AgreesWithAnOrderedMap) {
  for (const IndexFormat format : {IndexFormat{2, false}, {7, true}, {255, true}}) {
    ModelRun run(isam, path, format);
    for (int step = 0; step < 20000 && !HasFailure(); ++step) run.step();
  }
}

TEST_F(IndexFile, TwoOpeningsShareChangesButNotCursors) {
  create_numbers(5);
  Index reader = *isam.open(folder.path() + "\\NUMBERS.INU");
  Index writer = *isam.open(path, Access::Write);
  EXPECT_EQ(reader.add(number_key(9), 9), Error::Refused);
  EXPECT_EQ(writer.add(number_key(9), 0), Error::Refused);

  EXPECT_EQ(reader.find(number_key(2)).position, 2U);
  EXPECT_EQ(writer.last().position, 5U);
  EXPECT_EQ(writer.remove(number_key(2), 2), Error::None);
  EXPECT_EQ(writer.remove(number_key(3), 3), Error::None);
  EXPECT_EQ(writer.commit(), Error::None);
  EXPECT_EQ(reader.next().position, 4U);
  EXPECT_EQ(writer.previous().position, 4U);
}

TEST_F(IndexFile, SeesWhatAnotherProcessCommitsBetweenCalls) {
  create_numbers(1);
  Index reader = *isam.open(path);
  EXPECT_EQ(*reader.size(), 1U);
  isam.release_locks();

  Instance other;
  Index writer = *other.open(path, Access::Write);
  EXPECT_EQ(writer.add(number_key(2), 2), Error::None);
  EXPECT_EQ(writer.commit(), Error::None);
  EXPECT_EQ(*reader.size(), 2U);
}

TEST_F(IndexFile, ItsRevisionChangesWithEveryCommitAndOnlyThen) {
  create_numbers(1);
  Index reader = *isam.open(path);
  const auto revision_in_next_call = [&] {
    isam.release_locks();
    const Revision revision = *reader.revision();
    isam.release_locks();
    return revision;
  };
  Instance other;
  for (std::uint32_t number = 2; Instance * process : {&isam, &other, &other, &isam}) {
    const Revision before = revision_in_next_call();
    EXPECT_EQ(revision_in_next_call(), before);
    Index writer = *process->open(path, Access::Write);
    ASSERT_EQ(writer.add(number_key(number), number), Error::None);
    ASSERT_EQ(writer.commit(), Error::None);
    EXPECT_NE(revision_in_next_call(), before) << number;
    ++number;
  }

  const Revision before = *reader.revision();
  Index writer = *isam.open(path, Access::Write);
  ASSERT_EQ(writer.remove(number_key(1), 1), Error::None);
  ASSERT_EQ(writer.commit(), Error::None);
  EXPECT_NE(*reader.revision(), before) << "within one call";
}

TEST_F(IndexFile, KnowsTheRevisionThatItsLastCommitLeftUntilItsNextTransaction) {
  create_numbers(1);
  Index writer = *isam.open(path, Access::Write);
  EXPECT_FALSE(writer.committed_revision());
  ASSERT_EQ(writer.add(number_key(2), 2), Error::None);
  EXPECT_FALSE(writer.committed_revision());
  ASSERT_EQ(writer.commit(), Error::None);
  const std::optional<Revision> committed = writer.committed_revision();
  ASSERT_TRUE(committed);
  EXPECT_EQ(*writer.revision(), *committed);

  isam.release_locks();
  EXPECT_FALSE(writer.committed_revision());
  EXPECT_EQ(*writer.revision(), *committed);
  isam.release_locks();
  Instance other;
  Index elsewhere = *other.open(path, Access::Write);
  ASSERT_EQ(elsewhere.add(number_key(3), 3), Error::None);
  ASSERT_EQ(elsewhere.commit(), Error::None);
  EXPECT_NE(*writer.revision(), *committed);

  ASSERT_EQ(writer.add(number_key(4), 4), Error::None);
  ASSERT_EQ(writer.commit(), Error::None);
  ASSERT_TRUE(writer.committed_revision());
  ASSERT_EQ(writer.add(number_key(5), 5), Error::None);
  writer.rollback();
  EXPECT_FALSE(writer.committed_revision());
}

TEST_F(IndexFile, FallsBackOnItsLastCommitAfterAKill) {
  create_numbers(10);
  Index writer = *isam.open(path, Access::Write);
  add_beyond_the_cache(writer);
  const std::string left_behind = folder.write("killed.inu", test::read_file(path));
  folder.write("killed.inu-journal", test::read_file(path + "-journal"));
  ASSERT_GT(test::read_file(left_behind).size(), 100000U);

  Index survivor = *isam.open(left_behind);
  EXPECT_EQ(*survivor.size(), 10U);
  EXPECT_EQ(survivor.last().position, 10U);
}

TEST_F(IndexFile, KeepsItsJournalBesideItWhenAnotherOpeningUndoesAKilledWriter) {
  // Having written, this process keeps the journal open between its commits.
  create_numbers(10);
  isam.release_locks();
  std::string killed_index;
  std::string killed_journal;
  {
    Instance other;
    Index writer = *other.open(path, Access::Write);
    add_beyond_the_cache(writer);
    killed_index = test::read_file(path);
    killed_journal = test::read_file(path + "-journal");
  }
  // Written in place, as the killed writer would have left them.
  folder.write("numbers.inu", killed_index);
  folder.write("numbers.inu-journal", killed_journal);
  {
    Instance fresh;
    EXPECT_EQ(*fresh.open(path)->size(), 10U);
  }

  // A kill in this process's next commit must be undone by the journal beside the index.
  Index writer = *isam.open(path, Access::Write);
  add_beyond_the_cache(writer);
  ASSERT_TRUE(platform::file_exists(path + "-journal"));
  const std::string left_behind = folder.write("killed.inu", test::read_file(path));
  folder.write("killed.inu-journal", test::read_file(path + "-journal"));
  Index survivor = *isam.open(left_behind);
  EXPECT_EQ(*survivor.size(), 10U);
  EXPECT_EQ(survivor.last().position, 10U);
}

TEST_F(IndexFile, KeepsEachCommitThatReturnedAfterAKill) {
  create_numbers(10);
  Index writer = *isam.open(path, Access::Write);
  for (std::uint32_t n = 11; n <= 13; ++n) {
    ASSERT_EQ(writer.add(number_key(n), n), Error::None);
    ASSERT_EQ(writer.commit(), Error::None);
    // What a kill right after the commit leaves on the disk.
    const std::string left_behind = folder.write("killed.inu", test::read_file(path));
    folder.write("killed.inu-journal", test::read_file(path + "-journal"));
    EXPECT_EQ(*isam.open(left_behind)->size(), n);
    isam.close_idle_files();
  }
}

TEST_F(IndexFile, EmptiesItsJournalAsItClosesUnlessAnotherWritesOrOwnsIt) {
  const auto journal_size = [&] { return test::read_file(path + "-journal").size(); };
  create_numbers(10);
  isam.close_idle_files();
  EXPECT_EQ(journal_size(), 0U);

  create_numbers(10);
  Instance other;
  Index other_writer = *other.open(path, Access::Write);
  ASSERT_EQ(other_writer.add(number_key(11), 11), Error::None);
  const std::size_t size_while_writing = journal_size();
  ASSERT_GT(size_while_writing, 0U);
  isam.close_idle_files();
  EXPECT_EQ(journal_size(), size_while_writing);
  ASSERT_EQ(other_writer.commit(), Error::None);
  EXPECT_EQ(*isam.open(path)->size(), 11U);

  // Moved aside by hand and replaced by a copy, which now owns the journal of that name.
  isam.close_idle_files();
  {
    Index writer = *isam.open(path, Access::Write);
    ASSERT_EQ(writer.add(number_key(12), 12), Error::None);
    ASSERT_EQ(writer.commit(), Error::None);
  }
  const std::string copy = test::read_file(path);
  if (!platform::rename_file(path, folder / "moved.inu")) {
    GTEST_SKIP() << "An open file cannot be moved on Windows, so no other can take its name";
  }
  ASSERT_TRUE(platform::write_file(path, copy));
  const std::size_t size_of_replaced = journal_size();
  ASSERT_GT(size_of_replaced, 0U);
  isam.close_idle_files();
  EXPECT_EQ(journal_size(), size_of_replaced);
}

TEST_F(IndexFile, AForgedJournalDeletesNoOtherFile) {
  create_numbers(3);
  isam.close_idle_files();
  const std::string victim = folder.write("thesis.txt", "precious");

  // A journal without pages, which ends by naming the victim as its super-journal.
  constexpr std::string_view kMagic = "\xD9\xD5\x05\xF9\x20\xA1\x63\xD7";
  ByteWriter journal;
  journal.text(kMagic).zeros(8).big_u32(3).big_u32(512).big_u32(4096).zeros(488);
  journal.text(victim).big_u32(static_cast<std::uint32_t>(victim.size()));
  journal.big_u32(std::accumulate(victim.begin(), victim.end(), 0U)).text(kMagic);
  folder.write("numbers.inu-journal", text_of(journal.view()));

  EXPECT_EQ(isam.open(path).error(), Error::Io);
  EXPECT_EQ(test::read_file(victim), "precious");
}

TEST_F(IndexFile, TellsAbsentFromCorrupt) {
  EXPECT_EQ(isam.open(path).error(), Error::Absent);
  for (const std::string& content : {std::string(), std::string(9000, 'x')}) {
    ASSERT_TRUE(platform::write_file(path, content));
    EXPECT_EQ(isam.open(path).error(), Error::Corrupt);
  }
  for (const char* tampering :
       {"CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM entries; END",
        "UPDATE format SET key_length = 300", "DELETE FROM format"}) {
    create_numbers(3);
    run_sql(tampering);
    EXPECT_EQ(isam.open(path).error(), Error::Corrupt) << tampering;
  }
  create_numbers(3);
  run_sql("UPDATE entries SET key = x'0000000200' WHERE position = 2");
  Index index = *isam.open(path);
  EXPECT_TRUE(index.first());
  EXPECT_EQ(index.next().error, Error::Corrupt);
}

TEST_F(IndexFile, WalksOfDamagedFilesEnd) {
  create_numbers(3000);
  isam.close_idle_files();
  const std::string whole = test::read_file(path);
  std::mt19937 random(5);
  for (int trial = 0; trial < 200; ++trial) {
    std::string damaged = whole;
    for (int flip = 0; flip < 20; ++flip)
      damaged[random() % whole.size()] = static_cast<char>(random());
    isam.close_idle_files();
    ASSERT_TRUE(platform::write_file(path, damaged));
    Result<Index, Error> index = isam.open(path);
    int steps = 0;
    for (Entry entry = index ? index->first() : Entry{}; entry; entry = index->next()) {
      ASSERT_LT(++steps, 4000);
    }
  }
}

}  // namespace
}  // namespace radida::isam

// What the files of a library hold, key by key, after a write has failed or its process has died.
#include <functional>
#include <set>
#include <utility>

#include "maintenance/edited_library.h"
#include "reliability/faulty_disk.h"
#include "reliability/trials.h"

namespace radida::test {
namespace {

using testing::IsEmpty;
using testing::StrEq;
using Edit = std::function<std::int32_t()>;

struct Attempt {
  std::int32_t result;
  bool failed_a_write;
};

Attempt fail_at(int write, const Edit& edit) {
  const FaultyDisk disk(Fault::OneFailure, write, Steps::Writes);
  return {edit(), disk.steps_made() >= write};
}

class Interruption : public EditedLibrary {
 protected:
  /// Four spectra, after which each list has a free slot or has to grow.
  Interruption() {
    for (int i = 0; i < 3; ++i) add({.name = "Plain", .peaks = {{138, 999}}});
    add(*rich_spectrum());
  }

  /// Calls `trial` with 1, 1 + step and so on, on the library as it is now, while it gives true.
  void repeat(int step, const std::function<bool(int write)>& trial) {
    host.run(RADIDA_CLOSE_FILES);
    std::filesystem::copy(path(""), temp / "saved");
    int write = 1;
    for (; trial(write) && !HasFailure(); write += step) {
      host.run(RADIDA_CLOSE_FILES);
      copy_folder(temp / "saved", path(""));
      reopen();
    }
    EXPECT_GT(write, 50);
  }

  void expect_all_or_nothing(const Edit& edit) {
    const auto before = contents();
    std::set<decltype(contents())> outcomes;
    repeat(short_or_long(19, 1), [&](int write) {
      const auto [result, failed_a_write] = fail_at(write, edit);
      // Space that is not freed, or a line that a log lacks, is no reason to undo a delete.
      const bool late = result == RADIDA_E_RECORD_NOT_RELEASED ||
                        (result == RADIDA_E_USER_LOG_FAILED && !has_id(4));
      if (result >= 0 || late) {
        outcomes.insert(contents());
      } else {
        EXPECT_EQ(contents(), before) << "write " << write << ", result " << result;
      }
      return failed_a_write;
    });
    EXPECT_EQ(outcomes.size(), 1U);
    EXPECT_FALSE(outcomes.contains(before));
  }

  /// False when the edit had fewer writes.
  bool dies_at(int write, const Edit& edit) {
    host.run(RADIDA_CLOSE_FILES);
    return Ending::Killed == in_child_process([&] {
             const FaultyDisk disk(Fault::Kill, write, Steps::Writes);
             EXPECT_EQ(edit(), RADIDA_OK);
           });
  }

  void after_each_death(const Edit& edit, const std::function<void()>& check) {
    repeat(short_or_long(89, 1), [&](int write) {
      SCOPED_TRACE(write);
      if (!dies_at(write, edit)) return false;
      reopen();
      check();
      return true;
    });
  }

  std::int32_t rename(std::uint32_t id) {
    OwnedSpectrum edited = read(id);
    copy_bounded(edited->name, "Theine");
    edited->status_texts = nullptr;
    return replace(*edited);
  }

  /// A spectrum that is there at all has its texts, and can be got rid of without a trace.
  void expect_harmless_remains(std::uint32_t id) {
    if (has_id(id)) {
      EXPECT_EQ(+read(id)->peak_lines_count, 3);
      remove(id);
      EXPECT_FALSE(has_id(id));
    }
    ASSERT_EQ(add({.name = "Next"}), RADIDA_OK);
    EXPECT_EQ(+read(id)->peak_lines_count, 0);
    EXPECT_THAT(strings_of(ridata_of(*read(id))), IsEmpty());
    for (; id > 0; --id) EXPECT_EQ(remove(id), RADIDA_OK) << id;
    EXPECT_THAT(all_indexes(), IsEmpty());
  }
};

TEST_F(Interruption, AFailedWriteUndoesAnAdd) {
  expect_all_or_nothing([&] { return add(*rich_spectrum("Theine")); });
}

TEST_F(Interruption, AFailedWriteUndoesADelete) {
  expect_all_or_nothing([&] { return remove(4); });
}

TEST_F(Interruption, AFailedWriteUndoesAReplacement) {
  expect_all_or_nothing([&] { return rename(4); });
}

TEST_F(Interruption, DyingInAReplacementLeavesOneOfTheVersions) {
  after_each_death([&] { return rename(4); },
                   [&] {
                     EXPECT_THAT(read(4)->name, testing::AnyOf(StrEq("Caffeine"), StrEq("Theine")));
                     EXPECT_EQ(rename(4), RADIDA_OK);
                   });
}

TEST_F(Interruption, DyingInAnAddHurtsNoSpectrum) {
  after_each_death([&] { return add(*rich_spectrum("Theine")); },
                   [&] { expect_harmless_remains(5); });
}

TEST_F(Interruption, DyingInADeleteHurtsNoOtherSpectrum) {
  after_each_death([&] { return remove(4); }, [&] { expect_harmless_remains(4); });
}

TEST_F(Interruption, ABuildLeavesEachIndexAsItWasOrComplete) {
  const Edit build_all = [&] {
    for (const std::uint32_t code :
         {RADIDA_BUILD_EXACT_MASS_INDEX, RADIDA_BUILD_RI_INDEX, RADIDA_BUILD_INCHIKEY_INDEX,
          RADIDA_BUILD_LOSS_INDEX, RADIDA_BUILD_ACCURATE_MZ_INDEX}) {
      if (const std::int32_t result = host.run(code); result != RADIDA_OK) return result;
    }
    return std::int32_t{RADIDA_OK};
  };
  auto before = contents();
  std::vector<std::pair<bool, decltype(contents())>> outcomes;
  repeat(short_or_long(7, 1), [&](int write) {
    if (write % 5 == 0) {
      const bool died = dies_at(write, build_all);
      outcomes.emplace_back(!died, contents());
    }
    const auto [result, failed_a_write] = fail_at(write, build_all);
    outcomes.emplace_back(result == RADIDA_OK, contents());
    return failed_a_write;
  });

  const auto after = outcomes.back().second;
  ASSERT_TRUE(after.contains("loss_em1.inu"));
  for (auto& [succeeded, found] : outcomes) {
    for (const auto& [name, built] : after) {
      EXPECT_TRUE(found[name] == built || (!succeeded && found[name] == before[name])) << name;
    }
  }
}

}  // namespace
}  // namespace radida::test

// A host of the legacy entry with all its blocks attached.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host.h"

namespace radida::test {

// Runs legacy operations on one io block to which all other blocks are attached, so that a test
// sets a few fields, calls `run` and reads the answer from the blocks. `open` has to come before
// the operations that need libraries. Whatever a call or a test changes in a block stays for the
// next call. The order of the members matters: hits points at the arrays and io at the blocks and
// the host's folder, so those are declared first.
class LegacyHost : public testing::Test {
 protected:
  static constexpr std::uint32_t kRoom = 100;

  LegacyHost() { EXPECT_EQ(run(RADIDA_OP_SET_LEVEL, "3.0"), 0); }
  // Empties the engine's legacy state while the host and the buffers still exist.
  ~LegacyHost() override { host.engine().legacy = {}; }

  std::int32_t run(std::uint32_t operation, std::string_view argument = "") {
    // The operation gets a writable copy. Its address is set anew each time, because a longer
    // argument can move the string.
    text = argument;
    io.text = text.data();
    radida_search(operation, &io);
    return io.result;
  }

  std::int32_t open(const std::vector<LibraryFolder>& libraries) {
    folders.clear();
    kinds.clear();
    for (const LibraryFolder& library : libraries) {
      // Each folder ends in a carriage return and each kind is one character, so two libraries
      // give "a\rb\r" and two kinds. Both strings are members because io keeps pointers into them.
      folders += library.folder + '\r';
      kinds += static_cast<char>(is_user_library(library.kind) ? LibraryKind::User : library.kind);
    }
    io.library_count = static_cast<std::uint32_t>(kinds.size());
    io.library_folders = folders.c_str();
    io.library_kinds = kinds.c_str();
    return run(RADIDA_OP_OPEN);
  }

  /// Reads a spectrum of the first selected library into the spectrum and record blocks.
  std::int32_t read(std::uint32_t id) {
    if (run(RADIDA_OP_FIND_BY_ID, std::to_string(id)) != 0) return io.result;
    // The search leaves its hit in one field and the reading takes it from another.
    io.locator = io.found_locator;
    return run(RADIDA_OP_READ_SPECTRUM);
  }

  Host host;
  TempFolder folder;
  std::string text;
  std::string folders;
  std::string kinds;

  Locator locators[kRoom]{};
  std::int32_t scores[kRoom]{};
  std::int32_t second_scores[kRoom]{};
  std::uint32_t numbers[kRoom]{};
  radida_hit_list hits{.capacity = kRoom,
                       .locators = locators,
                       .wanted = kRoom,
                       .scores = scores,
                       .second_scores = second_scores,
                       .numbers = numbers};
  radida_query_block query{};
  radida_query_block spectrum{};
  radida_option_block options{.flags = 'I'};
  radida_record_block record{};
  radida_range_block range{};
  radida_name_search_block names{};
  // A selection is a string of library numbers counted from 1: "\1" is the first library, "\2\1"
  // the second and then the first.
  radida_search_io io{.user_folder = host.user_folder().path().c_str(),
                      .library_selection = "\1",
                      .query = &query,
                      .options = &options,
                      .spectrum = &spectrum,
                      .hit_list = &hits,
                      .name_search = &names,
                      .range = &range,
                      .record = &record};
};

}  // namespace radida::test

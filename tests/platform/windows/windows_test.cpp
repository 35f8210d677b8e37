// Code pages, and the DLLs beside the host.
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/path.h"
#include "platform/text_file.h"
#include "platform/windows/api.h"
#include "platform/windows/host_library.h"
#include "support/temp_folder.h"

namespace radida::platform {
namespace {

// Checks that paths in the ANSI code page reach the file system as the right Unicode names and
// SQLite as UTF-8, and that functions are looked up in DLLs beside the program.
TEST(Paths, ComeInTheAnsiCodePageAndReachSqliteInUtf8) {
  if (GetACP() != 1252) GTEST_SKIP() << "another code page";
  const test::TempFolder folder;
  const std::string path = folder.path() + "/\x80 \xB5g.inu";
  ASSERT_TRUE(write_file(path, ""));
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::path(folder.path()) / L"\u20AC \u00B5g.inu"));
  EXPECT_THAT(system_path(path), testing::EndsWith("\\\xE2\x82\xAC \xC2\xB5g.inu"));
  EXPECT_TRUE(is_same_file(short_path(path).value(), path));
}

TEST(HostLibrary, ComesFromTheFolderOfTheProgramAlone) {
  using Decode = double(std::uint32_t);
  const HostLibrary beside("radida.dll");
  Decode* decode = beside.find<Decode>("radida_f32_to_dbl");
  ASSERT_NE(decode, nullptr);
  // Read as an IEEE float, these bits would give 2, so the result shows that the DLL's own
  // function ran.
  EXPECT_EQ(decode(0x40000000), 1.0);
  EXPECT_EQ(beside.find<Decode>("missing"), nullptr);
  // Windows has this DLL with this function in its system folder, which must not be searched.
  EXPECT_EQ(HostLibrary("version.dll").find<Decode>("VerQueryValueW"), nullptr);
}

}  // namespace
}  // namespace radida::platform

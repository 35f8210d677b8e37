// The name table as a resource of the module. name_table.rc gives this program one.
#include <gtest/gtest.h>

#include "storage/library/records/name_table.h"

namespace radida {
namespace {

TEST(NameCorrections, ComeFromTheResourceOfTheModule) {
  EXPECT_EQ(built_in_name_corrections().table.corrected_name(10, "Old"), "New");
}

}  // namespace
}  // namespace radida

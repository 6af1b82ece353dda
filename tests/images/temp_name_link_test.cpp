#include "images/temp_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace zephyra::images {
namespace {

namespace fs = std::filesystem;

// A link left in a shared temporary folder must not be handed out as a free
// name: writing the scratch file would write wherever the link points.
TEST(TempNameLinks, LinksTakeTheirNameEvenWhenTheirTargetIsGone) {
  const testing_support::TempFolder folder("templink");
  const fs::path& dir = folder.path();
  fs::create_symlink(dir / "nowhere", dir / "t_0.wmlc");
  fs::create_symlink(dir / "t_0.wmlc", dir / "T_1.WMLC");
  EXPECT_EQ(MakeTempNameIn(1024, "wmlc", dir.string()), (dir / "t_2.wmlc").string())
      << "links to nothing are taken, also under another case";
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

}  // namespace
}  // namespace zephyra::images

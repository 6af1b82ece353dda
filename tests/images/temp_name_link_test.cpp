#include "images/temp_name.h"

#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <string>
#include <system_error>

namespace zephyra::images {
namespace {

namespace fs = std::filesystem;

// A link left in a shared temporary folder must not be handed out as a free
// name: writing the scratch file would write wherever the link points.
TEST(TempNameLinks, LinksTakeTheirNameEvenWhenTheirTargetIsGone) {
  std::string pattern = (fs::temp_directory_path() / "zephyra-templink-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir(pattern);
  fs::create_symlink(dir / "nowhere", dir / "t_0.wmlc");
  fs::create_symlink(dir / "t_0.wmlc", dir / "T_1.WMLC");
  EXPECT_EQ(MakeTempNameIn(1024, "wmlc", dir.string()), (dir / "t_2.wmlc").string())
      << "links to nothing are taken, also under another case";
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace zephyra::images

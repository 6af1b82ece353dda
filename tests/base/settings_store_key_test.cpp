#include <gtest/gtest.h>

#include "base/settings_store.h"
#include "support/temp_folder.h"

namespace zephyra {
namespace {

// A key path that the file cannot give back as written must not be reported
// as stored: every later write would add one more section of it.
TEST(SettingsStoreKeys, KeyPathsWithSurroundingBlanksAreRefused) {
  const testing_support::TempFolder folder("settings-keys");
  SettingsStore store((folder.path() / "settings.ini").string());
  for (const char* key : {"SOFTWARE\\TERVALA ", " SOFTWARE\\TERVALA", "\tK"}) {
    EXPECT_FALSE(store.WriteText(key, "DefaultPhone", "x")) << '[' << key << ']';
    EXPECT_EQ(store.ReadText(key, "DefaultPhone"), std::nullopt) << '[' << key << ']';
  }
  EXPECT_FALSE(store.HasKey("SOFTWARE\\TERVALA"));
  ASSERT_TRUE(store.WriteText("SOFTWARE\\TER VALA", "DefaultPhone", "x")) << "inner blanks stay";
  EXPECT_EQ(store.ReadText("software\\ter vala", "defaultphone"), "x");
}

}  // namespace
}  // namespace zephyra

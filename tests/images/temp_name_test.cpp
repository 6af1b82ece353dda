/*
 * Checks how scratch-file names are made. MakeTempNameIn returns the first name t_0, t_1, … that
 * names nothing in the folder, with the extension added only when one is given and not empty, and
 * only if the name fits a buffer of the given size. MakeTempName takes its folder from OTMP, then
 * TEMP, then TempFolder. ScopedEnv changes one environment variable for a scope, and TempNameTest
 * gives each test its own empty folder.
 */
#include "images/temp_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace zephyra::images {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and restores them after.
class ScopedEnv {
 public:
  // The old value is copied into a string because a later setenv may change what getenv's pointer
  // shows; a null value removes the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class TempNameTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder_{"temp"};
  // Declared after folder_, so it is initialised from a folder that is already built.
  const fs::path root_ = folder_.path();
};

TEST_F(TempNameTest, FirstFreeNameInTheFolder) {
  const std::string dir = root_.string();
  EXPECT_EQ(MakeTempNameIn(1024, "wmlc", dir), dir + "/t_0.wmlc");
  folder_.Write("t_0.wmlc", "x");
  fs::create_directory(root_ / "t_1.wmlc");
  EXPECT_EQ(MakeTempNameIn(1024, "wmlc", dir), dir + "/t_2.wmlc") << "files and folders are taken";
  EXPECT_EQ(MakeTempNameIn(1024, std::nullopt, dir), dir + "/t_0");
  EXPECT_EQ(MakeTempNameIn(1024, "", dir), dir + "/t_0");
  EXPECT_EQ(MakeTempNameIn(1024, "wmlc", dir + "/"), dir + "/t_2.wmlc");
  EXPECT_EQ(MakeTempNameIn(1024, "wmlc", dir + "\\"), dir + "\\t_2.wmlc")
      << "a folder ending in a backslash gets no separator; the name still finds the files";
  EXPECT_EQ(MakeTempNameIn(1024, "txt", ""), "t_0.txt");
}

TEST_F(TempNameTest, NameMustFitTheBuffer) {
  const std::string dir = root_.string();
  const std::string name = dir + "/t_0.wml";
  // The buffer must also hold the terminating null: a name of n characters needs size n + 1.
  EXPECT_EQ(MakeTempNameIn(name.size() + 1, "wml", dir), name);
  EXPECT_EQ(MakeTempNameIn(name.size(), "wml", dir), std::nullopt);
  EXPECT_EQ(MakeTempNameIn(0, "wml", dir), std::nullopt);
}

TEST_F(TempNameTest, FolderFromOtmpThenTempThenTheSystem) {
  const std::string dir = root_.string();
  {
    ScopedEnv otmp("OTMP", (dir + "/o").c_str());
    ScopedEnv temp("TEMP", (dir + "/t").c_str());
    EXPECT_EQ(MakeTempName(1024, "x"), dir + "/o/t_0.x");
  }
  {
    ScopedEnv otmp("OTMP", nullptr);
    ScopedEnv temp("TEMP", (dir + "\\").c_str());
    EXPECT_EQ(MakeTempName(1024, "x"), dir + "\\t_0.x");
  }
  {
    ScopedEnv otmp("OTMP", nullptr);
    ScopedEnv temp("TEMP", nullptr);
    ScopedEnv tmpdir("TMPDIR", dir.c_str());
    EXPECT_EQ(TempFolder(), dir);
    EXPECT_EQ(MakeTempName(1024, "x"), dir + "/t_0.x");
  }
}

}  // namespace
}  // namespace zephyra::images

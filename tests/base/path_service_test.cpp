/*
 * Tests ResolvePath, which maps a path written with backslashes or in any case onto the real
 * spelling of its existing components. It also tests ProbePath, PathExists and ReadWholeFile on
 * such paths, and ProgramFolder's choice between an environment variable and the program's own
 * folder. Before each test, the fixture builds phones/nokia.qwp and phones/Sub/Skin.BMP in a fresh
 * temporary folder. Expected results use forward slashes and keep ".", ".." and repeated slashes
 * as written; only the spelling of components that are found changes.
 */
#include "base/file_io.h"
#include "base/path_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/program_folder.h"
#include "support/temp_folder.h"

namespace zephyra {
namespace {

namespace fs = std::filesystem;

class PathServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "phones" / "Sub");
    folder_.Write("phones/nokia.qwp", "x");
    folder_.Write("phones/Sub/Skin.BMP", "abc");
  }
  std::string Root() const { return root_.string(); }
  testing_support::TempFolder folder_{"path"};
  // root_ is declared after folder_, and members initialize in declaration order, so folder_
  // exists when its path is taken.
  const fs::path root_ = folder_.path();
};

TEST_F(PathServiceTest, WindowsPathsFindFilesWithoutRegardToCase) {
  const std::string want = Root() + "/phones/Sub/Skin.BMP";
  EXPECT_EQ(ResolvePath(Root() + "\\Phones\\sub\\skin.bmp"), want);
  EXPECT_EQ(ResolvePath(Root() + "/PHONES/SUB/SKIN.bmp"), want);
  EXPECT_EQ(ResolvePath(want), want) << "an existing path stays as it is";
  // "Phones" is corrected, but "gone" is missing, so "x.qwp" is never looked up and keeps its
  // spelling.
  EXPECT_EQ(ResolvePath(Root() + "\\Phones\\gone\\x.qwp"), Root() + "/phones/gone/x.qwp")
      << "from the first missing component on, the rest stays as written";
  EXPECT_EQ(ResolvePath(""), "");
}

TEST_F(PathServiceTest, ExactNameWinsOverOtherCase) {
  folder_.Write("phones/NOKIA.qwp", "y");
  EXPECT_EQ(ResolvePath(Root() + "\\Phones\\NOKIA.qwp"), Root() + "/phones/NOKIA.qwp");
  EXPECT_EQ(ResolvePath(Root() + "\\Phones\\nokia.qwp"), Root() + "/phones/nokia.qwp");
  // Both NOKIA.qwp and nokia.qwp match "Nokia.qwp". 'N' (0x4E) sorts before 'n' (0x6E), so
  // NOKIA.qwp is chosen.
  EXPECT_EQ(ResolvePath(Root() + "\\Phones\\Nokia.qwp"), Root() + "/phones/NOKIA.qwp")
      << "several matches: the first in byte order";
}

// Each lookup rule holds the same after thousands of components, far beyond
// the length the kernel looks up in one call.
TEST_F(PathServiceTest, LongPathsFollowTheSameRules) {
  fs::create_directory(root_ / "x");
  struct Prefix {
    std::string written;
    std::string found;
  };
  auto repeat = [](const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
  };
  // The prefixes add thousands of components before each case; repeat("./", 3000) alone is 6000
  // bytes. In the last prefix, "X" resolves to the folder x and each backslash becomes a slash.
  const Prefix prefixes[] = {
      {"", ""},
      {repeat("./", 3000), repeat("./", 3000)},
      {repeat("x/../", 2000), repeat("x/../", 2000)},
      {repeat("X\\..\\", 2000), repeat("x/../", 2000)},
  };
  struct Case {
    const char* written;
    const char* found;
  };
  // "nokia.qwp/../X" shows that lookup stops after a file used as a folder: the file's name is
  // corrected, but "X" is not matched to the folder x at the root.
  const Case cases[] = {
      {"PHONES\\sub\\SKIN.bmp", "phones/Sub/Skin.BMP"},
      {"Phones\\..\\PHONES\\Sub\\skin.bmp", "phones/../phones/Sub/Skin.BMP"},
      {"phones/./SUB/./skin.BMP", "phones/./Sub/./Skin.BMP"},
      {"phones//SUB///skin.bmp", "phones//Sub///Skin.BMP"},
      {"PHONES/Sub/", "phones/Sub/"},
      {"Phones/gone/x/../SKIN.bmp", "phones/gone/x/../SKIN.bmp"},
      {"phones/NOKIA.qwp/../X", "phones/nokia.qwp/../X"},
  };
  for (const Prefix& prefix : prefixes) {
    for (const Case& c : cases) {
      EXPECT_EQ(ResolvePath(Root() + "/" + prefix.written + c.written), Root() + "/" + prefix.found + c.found)
          << c.written << " after " << prefix.written.size() << " bytes";
    }
  }
}

TEST_F(PathServiceTest, RelativePathsStartAtTheCurrentFolder) {
  const fs::path before = fs::current_path();
  // The process's current folder is changed here. The checks below are EXPECTs, so the restore at
  // the end always runs.
  fs::current_path(root_ / "phones");
  const std::string name = root_.filename().string();
  EXPECT_EQ(ResolvePath("SUB\\skin.bmp"), "Sub/Skin.BMP");
  EXPECT_EQ(ResolvePath(".\\Sub\\..\\NOKIA.qwp"), "./Sub/../nokia.qwp");
  // Two levels of ".." lead from root/phones to the temporary folder's parent, and the path then
  // comes back in by the folder's own name.
  EXPECT_EQ(ResolvePath("..\\..\\" + name + "\\PHONES\\Nokia.QWP"), "../../" + name + "/phones/nokia.qwp");
  EXPECT_EQ(ResolvePath("gone\\SKIN.bmp"), "gone/SKIN.bmp");
  fs::current_path(before);
}

TEST_F(PathServiceTest, ProbeAndRead) {
  EXPECT_EQ(ProbePath(Root() + "\\PHONES\\Nokia.QWP"), PathState::kFile);
  EXPECT_EQ(ProbePath(Root() + "\\Phones"), PathState::kFolder);
  EXPECT_EQ(ProbePath(Root() + "\\Phones\\missing.qwp"), PathState::kMissing);
  EXPECT_EQ(ProbePath(Root() + "\\Phones\\nokia.qwp\\below"), PathState::kMissing)
      << "a file used as a folder counts as not found";
  EXPECT_TRUE(PathExists(Root() + "/phones/sub"));
  EXPECT_FALSE(PathExists(Root() + "/nothing"));

  const auto bytes = ReadWholeFile(Root() + "\\phones\\sub\\skin.bmp");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abc");
  EXPECT_FALSE(ReadWholeFile(Root() + "/phones")) << "a folder is no file";
  EXPECT_FALSE(ReadWholeFile(Root() + "/phones/none.qwp"));
}

TEST(ProgramFolder, EnvironmentVariableWinsOverProgramLocation) {
  const char* old = std::getenv("ZEPHYRA_HOME");
  // The value and whether it was set are kept apart, so that an unset variable is not restored as
  // an empty one.
  const std::string saved = old != nullptr ? old : "";
  setenv("ZEPHYRA_HOME", "/opt/zephyra-data", 1);
  EXPECT_EQ(ProgramFolder(), "/opt/zephyra-data");
  setenv("ZEPHYRA_HOME", "", 1);
  // /proc/self/exe links to the running binary, so its folder is what ProgramFolder falls back to.
  const std::string own = fs::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(ProgramFolder(), own) << "an empty value counts as unset";
  if (old != nullptr) {
    setenv("ZEPHYRA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("ZEPHYRA_HOME");
  }
}

}  // namespace
}  // namespace zephyra

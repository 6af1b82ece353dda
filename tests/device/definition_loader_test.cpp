/*
 * Tests the loader for phone definition files against the fixture test7.qwp, read whole and, in
 * most tests, changed one line at a time by Edited. The tests cover every entry read, the
 * application's start addresses winning over the file's, the messages for missing or malformed
 * entries, tolerance of junk lines, the clearing of an earlier phone on reload or failure, and the
 * refusal to load while a request runs. ProgramFolderTest builds a scratch program folder for the
 * default phone lookup and for loading skins from real files. Started records each call the loader
 * makes to start_pages.
 */
#include "device/definition_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/picture_builder.h"
#include "support/temp_folder.h"

namespace zephyra::device {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  // The file is opened in binary so that its CR LF line ends stay intact, which Edited relies on.
  std::ifstream in(std::string(ZEPHYRA_DEVICE_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture with one line replaced (or removed when `by` is empty).
std::string Edited(const std::string& line, const std::string& by) {
  std::string text = Fixture("test7.qwp");
  // The search includes the CR LF, so a longer line that merely begins with `line` is not taken.
  const std::size_t at = text.find(line + "\r\n");
  EXPECT_NE(at, std::string::npos) << line;
  if (at == std::string::npos) return text;
  // The two-character line end goes too on removal, so no blank line is left behind.
  return text.replace(at, line.size() + 2, by.empty() ? by : by + "\r\n");
}

struct Started {
  int calls = 0;
  std::string phone;
  std::string web;
};

DefinitionLoadOptions Options(Started& started) {
  DefinitionLoadOptions options;
  options.program_folder = "/opt/zephyra";
  // The callback is the only way the test sees the start pages, so `calls` also shows whether the
  // loader reached that step.
  options.start_pages = [&started](const std::string& phone, const std::string& web) {
    ++started.calls;
    started.phone = phone;
    started.web = web;
  };
  return options;
}

TEST(LoadDefinition, ReadsEveryEntry) {
  PhoneDefinition def;
  Started started;
  ASSERT_TRUE(LoadDefinitionText(def, "C:\\Zephyra\\Phones\\test7.qwp", Fixture("test7.qwp"), Options(started)));
  EXPECT_EQ(def.folder, "C:\\Zephyra\\Phones");
  EXPECT_EQ(def.creation_date, 20010915);
  EXPECT_EQ(def.creation_time, 1230);
  EXPECT_EQ(def.name, "Test Phone 7");
  EXPECT_EQ(def.skin_file, "skins\\big\\Test7.bmp");
  EXPECT_EQ(def.engine, 5);
  // This value comes from BackColor=(0, 128, 255): red 0 in bits 0–7, green 128 as 0x80 in bits
  // 8–15, blue 255 as 0xFF in bits 16–23.
  EXPECT_EQ(def.back_color, 0xFF8000u) << "red in the low byte, then green, then blue";
  EXPECT_EQ(def.lines, 4);
  // The value is 2 because both Lines and BackColor are valid. ValueRules shows 1 when either one
  // fails or is missing, and the reload test shows 0 when both are gone.
  EXPECT_EQ(def.display_settings, 2);
  // The Avi value "start.avi" is put under the program folder with backslashes, which are not made
  // native.
  EXPECT_EQ(def.animation_path, "/opt/zephyra\\graphics\\start.avi");
  EXPECT_EQ(def.modified, 0);

  ASSERT_EQ(def.buttons.size(), 3u);
  auto it = def.buttons.begin();
  EXPECT_EQ(it->event, "Select Item") << "the last section read stands first";
  EXPECT_EQ(it->rect, (ButtonRect{50, 80, 90, 100}));
  ++it;
  EXPECT_EQ(it->rect, (ButtonRect{20, 70, 60, 90}));
  EXPECT_EQ(it->type, kButtonKey);
  EXPECT_EQ(it->event, "KeyPad 1");
  EXPECT_EQ(it->tool_tip, "Eins");
  EXPECT_EQ(it->delayed_event, "KeyPad Shift");
  ++it;
  EXPECT_EQ(it->type, kButtonDisplay);
  EXPECT_EQ(it->event, "") << "an empty value is present";
  // The trailing space shows that values are not trimmed at their end.
  EXPECT_EQ(it->tool_tip, "Display ");
  EXPECT_EQ(it->delayed_event, std::nullopt);
  EXPECT_EQ(def.buttons.FindDisplay(), &*it);
  // The point (55, 85) lies in both Button3 {50,80,90,100} and Button2 {20,70,60,90}; Button3
  // stands first in the list, so it is found.
  EXPECT_EQ(def.buttons.FindAt(55, 85)->event, "Select Item") << "overlap: the later section wins";

  EXPECT_EQ(started.calls, 1);
  EXPECT_EQ(started.phone, "file:///phones/start.wml");
  EXPECT_EQ(started.web, "http://portal.example/start.html");
}

TEST(LoadDefinition, ApplicationStartAddressesWin) {
  PhoneDefinition def;
  Started started;
  DefinitionLoadOptions options = Options(started);
  options.phone_start_address = "http://portal.example/wml/index_vlm.wml";
  ASSERT_TRUE(LoadDefinitionText(def, "/x/test7.qwp", Fixture("test7.qwp"), options));
  EXPECT_EQ(started.phone, "http://portal.example/wml/index_vlm.wml");
  EXPECT_EQ(started.web, "http://portal.example/start.html");
  options.web_start_address = "http://portal.example";
  ASSERT_TRUE(LoadDefinitionText(def, "/x/test7.qwp", Fixture("test7.qwp"), options));
  EXPECT_EQ(started.web, "http://portal.example");
  // The folder is cut at a forward slash too: "/x/test7.qwp" gives "/x".
  EXPECT_EQ(def.folder, "/x");
}

TEST(LoadDefinition, MissingRequiredEntriesFailAndKeepWhatWasRead) {
  struct Case {
    const char* line;
    bool has_name;
    bool has_device;
    const char* reason;
  };
  const Case cases[] = {
      {"Version=1.0", false, false, "entry \"Version\" of section [q4vixWapProject] is missing"},
      {"CreationDate=20010915", false, false, "entry \"CreationDate\" of section [q4vixWapProject] is missing"},
      {"CreationTime=1230", false, false, "entry \"CreationTime\" of section [q4vixWapProject] is missing"},
      {"Name=Test Phone 7", false, false, "entry \"Name\" of section [q4vixWapProject] is missing"},
      {"Device=skins\\big\\Test7.bmp", true, false, "entry \"Device\" of section [q4vixWapProject] is missing"},
      {"Buttons=3", true, true, "entry \"Buttons\" of section [q4vixWapProject] is missing"},
      {"File=file:///phones/start.wml", true, true, "entry \"File\" of section [Deck1] is missing"},
      {"HtmlFile=http://portal.example/start.html", true, true, "entry \"HtmlFile\" of section [Deck1] is missing"},
      {"Dimension=10,20,110,60", true, true, "entry \"Dimension\" of section [Button1] is missing"},
      {"Type=2", true, true, "entry \"Type\" of section [Button1] is missing"},
  };
  // The loader reads the header entries in file order, so has_name and has_device show how far it
  // got before the missing entry stopped it. Because start_pages runs only on success, `calls`
  // stays 0.
  for (const Case& c : cases) {
    PhoneDefinition def;
    Started started;
    const Status loaded = LoadDefinitionText(def, "C:\\Phones\\p.qwp", Edited(c.line, ""), Options(started));
    ASSERT_FALSE(loaded) << c.line;
    EXPECT_EQ(loaded.reason(), std::string("C:\\Phones\\p.qwp: ") + c.reason);
    EXPECT_EQ(def.name.has_value(), c.has_name) << c.line;
    EXPECT_EQ(def.skin_file.has_value(), c.has_device) << c.line;
    EXPECT_EQ(started.calls, 0) << c.line;
  }
  // The button of the failing section is already in the list.
  PhoneDefinition def;
  Started started;
  // Button3 in the fixture spells its key in lower case, so keys are matched regardless of case.
  const Status loaded = LoadDefinitionText(def, "/x/p.qwp", Edited("dimension=50,80,90,100", ""), Options(started));
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.reason(), "/x/p.qwp: entry \"Dimension\" of section [Button3] is missing")
      << "the section is named as the loader asks for it";
  // All three buttons are in the list, and the display settings read earlier are kept; a failure
  // here does not clear them.
  EXPECT_EQ(def.buttons.size(), 3u);
  EXPECT_EQ(def.display_settings, 2);
}

TEST(LoadDefinition, ValueRules) {
  struct Case {
    const char* line;
    const char* by;
    bool loads;
    std::function<void(const PhoneDefinition&)> check;
    const char* reason = "";  // of a load that fails
  };
  const Case cases[] = {
      {"Version=1.0", "Version=", true, nullptr},
      {"BackColor=(0, 128, 255)", "BackColor=(0, 128, 255", true,
       [](const PhoneDefinition& d) {
         EXPECT_EQ(d.display_settings, 1);
         EXPECT_EQ(d.back_color, 0u);
       }},
      {"BackColor=(0, 128, 255)", "BackColor=0, 128, 255)", true,
       [](const PhoneDefinition& d) { EXPECT_EQ(d.display_settings, 1); }},
      {"BackColor=(0, 128, 255)", "BackColor=(1,2)", true,
       [](const PhoneDefinition& d) { EXPECT_EQ(d.display_settings, 1); }},
      {"BackColor=(0, 128, 255)", "BackColor= rgb(300,-4,x) ", true,
       [](const PhoneDefinition& d) {
         // rgb(300,-4,x) gives red 300 held at 255 (0xFF in the low byte), green -4 raised to 0,
         // and x read as 0.
         EXPECT_EQ(d.back_color, 0x0000FFu) << "components are held within 0..255";
         EXPECT_EQ(d.display_settings, 2);
       }},
      {"Lines=4", "Lines=1", true, [](const PhoneDefinition& d) { EXPECT_EQ(d.lines, 2); }},
      {"Lines=4", "", true,
       [](const PhoneDefinition& d) { EXPECT_EQ(d.display_settings, 1) << "only the colour"; }},
      {"UseSimulator=5", "", true, [](const PhoneDefinition& d) { EXPECT_EQ(d.engine, 1); }},
      {"Avi=start.avi", "", true,
       [](const PhoneDefinition& d) { EXPECT_EQ(d.animation_path, std::nullopt); }},
      {"Dimension=10,20,110,60", "Dimension=10,20,110", false, nullptr,
       "line 20: entry \"Dimension\" of section [Button1] does not hold four numbers separated by \",\""},
      {"Dimension=10,20,110,60", "Dimension=10,,110,60", false, nullptr,
       "line 20: entry \"Dimension\" of section [Button1] does not hold four numbers separated by \",\""},
      {"Dimension=10,20,110,60", "Dimension=-10,+20,110,60,77",
       true, [](const PhoneDefinition& d) { EXPECT_EQ(d.buttons.FindDisplay()->rect, (ButtonRect{-10, 20, 110, 60})); }},
      {"Type=2", "Type=x", true,
       [](const PhoneDefinition& d) { EXPECT_EQ(d.buttons.FindDisplay(), nullptr) << "type 0"; }},
      {"Buttons=3", "Buttons=0", true, [](const PhoneDefinition& d) { EXPECT_TRUE(d.buttons.empty()); }},
      {"Buttons=3", "Buttons=-4", true, [](const PhoneDefinition& d) { EXPECT_TRUE(d.buttons.empty()); }},
      {"Buttons=3", "Buttons=2", true, [](const PhoneDefinition& d) { EXPECT_EQ(d.buttons.size(), 2u); }},
      {"Buttons=3", "Buttons=2147483647", false,
       [](const PhoneDefinition& d) { EXPECT_EQ(d.buttons.size(), 4u) << "stops at the first missing section"; },
       "entry \"Dimension\" of section [Button4] is missing"},
  };
  for (const Case& c : cases) {
    PhoneDefinition def;
    Started started;
    // Each failure reason begins with the file path and a colon.
    const Status loaded = LoadDefinitionText(def, "/x/p.qwp", Edited(c.line, c.by), Options(started));
    EXPECT_EQ(loaded.ok(), c.loads) << c.by;
    if (!loaded) {
      EXPECT_EQ(loaded.reason(), "/x/p.qwp: " + std::string(c.reason)) << c.by;
    }
    if (c.check) c.check(def);
  }
}

TEST(LoadDefinition, JunkLinesAndGarbage) {
  using namespace std::string_literals;
  std::string junk = Fixture("test7.qwp");
  // Three junk lines come before the fixture, moving every line number down by 3.
  junk.insert(0, "\x00\xFF\xFE garbage \x01\x02\r\n[[[\r\n====\r\n"s);
  junk += "\r\n\x7F\x80[Button2]\r\nType=9\r\n"s;
  PhoneDefinition def;
  Started started;
  EXPECT_TRUE(LoadDefinitionText(def, "p.qwp", junk, Options(started)));
  // The trailing [Button2] with Type=9 leaves the count of buttons at 3.
  EXPECT_EQ(def.buttons.size(), 3u);
  EXPECT_EQ(def.folder, "") << "a bare file name lies in no named folder";

  // Lines are counted as the file breaks them: CR LF, a lone CR or a lone LF each end one.
  std::string mixed = junk;
  mixed.replace(mixed.find("Dimension=10,20,110,60"), 22, "Dimension=1,2");
  mixed.insert(mixed.find("[Button1]"), "\r\r\n\n; three more lines\r");
  const Status malformed = LoadDefinitionText(def, "p.qwp", mixed, Options(started));
  ASSERT_FALSE(malformed);
  EXPECT_EQ(malformed.reason(),
            "p.qwp: line 27: entry \"Dimension\" of section [Button1] does not hold four numbers separated by \",\"");

  std::string binary;
  for (int i = 0; i < 4000; ++i) binary.push_back(static_cast<char>((i * 131) % 256));
  // 4000 bytes that are not text: the load fails, and the earlier phone has already been cleared.
  EXPECT_FALSE(LoadDefinitionText(def, "p.qwp", binary, Options(started)));
  EXPECT_EQ(def.name, std::nullopt);
  EXPECT_TRUE(def.buttons.empty()) << "the earlier definition was cleared";
}

TEST(LoadDefinition, ReloadClearsThePreviousPhone) {
  PhoneDefinition def;
  Started started;
  ASSERT_TRUE(LoadDefinitionText(def, "/x/a.qwp", Fixture("test7.qwp"), Options(started)));
  // These are set by hand so the next load can be seen resetting them.
  def.modified = 1;
  def.preset_skin = images::DeviceBitmap{1, 1, {0}};
  std::string plain = Edited("UseSimulator=5", "");
  for (const std::string line : {"Lines=4\r\n", "BackColor=(0, 128, 255)\r\n"}) {
    plain.erase(plain.find(line), line.size());
  }
  // With UseSimulator, Lines and BackColor removed, the defaults show: engine 1 and display
  // settings 0.
  ASSERT_TRUE(LoadDefinitionText(def, "/x/b.qwp", plain, Options(started)));
  EXPECT_EQ(def.engine, 1);
  EXPECT_EQ(def.display_settings, 0);
  EXPECT_EQ(def.modified, 0);
  EXPECT_FALSE(def.preset_skin);
  EXPECT_EQ(def.buttons.size(), 3u);
}

TEST(LoadDefinition, FailsAtOnceWhileARequestRuns) {
  PhoneDefinition def;
  def.name = "kept";
  Started started;
  DefinitionLoadOptions options = Options(started);
  options.request_in_progress = true;
  // Both the text form and the file form refuse before reading anything. Unlike the other
  // failures, they leave the definition untouched, as the kept name shows.
  for (const Status& loaded : {LoadDefinitionText(def, "/x/a.qwp", Fixture("test7.qwp"), options),
                               LoadDefinition(def, "/x/a.qwp", options)}) {
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.reason(), "a content request is in progress");
  }
  EXPECT_EQ(def.name, "kept");
}

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "phones");
    fs::create_directories(root_ / "Startup");
  }
  std::string Folder() const { return root_.string(); }
  testing_support::TempFolder folder_{"device"};
  // root_ is declared after folder_ so it is set from the folder once that folder exists.
  const fs::path root_ = folder_.path();
};

TEST_F(ProgramFolderTest, DefaultPhoneFile) {
  SettingsStore settings((root_ / "settings.ini").string());
  const std::string startup = Folder() + "/Startup/Startup.qwp";
  // Startup/Startup.qwp is the fallback when there is no value, when the named file is gone and
  // when the value is empty.
  EXPECT_EQ(DefaultPhoneFile(settings, Folder()), startup) << "no value";

  ASSERT_TRUE(settings.WriteText(kApplicationKey, kDefaultPhoneValue, "test7"));
  EXPECT_EQ(DefaultPhoneFile(settings, Folder()), startup) << "the named file is gone";

  folder_.Write("phones/test7.qwp", "x");
  EXPECT_EQ(DefaultPhoneFile(settings, Folder()), Folder() + "/phones/test7.qwp")
      << "\"Phones\" finds the folder \"phones\"";

  ASSERT_TRUE(settings.WriteText(kApplicationKey, kDefaultPhoneValue, ""));
  EXPECT_EQ(DefaultPhoneFile(settings, Folder()), startup) << "an empty value";
}

TEST_F(ProgramFolderTest, LoadDefinitionFromFileAndItsSkin) {
  images::testing::BmpLayout layout;
  layout.width = 2;
  layout.height = 1;
  layout.bit_count = 24;
  // The BMP stores each pixel as blue, green, red. The second pixel's bytes 0x60, 0x50, 0x40 read
  // back as 0x405060, with red in the high byte — unlike back_color, which keeps red in the low
  // byte.
  layout.rows = {{0x30, 0x20, 0x10, 0x60, 0x50, 0x40}};
  folder_.Write("phones/test7.bmp", images::testing::MakeBmp(layout));
  folder_.Write("phones/Test7.qwp", Fixture("test7.qwp"));

  PhoneDefinition def;
  Started started;
  DefinitionLoadOptions options = Options(started);
  options.program_folder = Folder();
  // The path has backslashes and a different case from phones/Test7.qwp, yet it resolves.
  // def.folder keeps the path as it was given.
  ASSERT_TRUE(LoadDefinition(def, Folder() + "\\Phones\\test7.qwp", options));
  EXPECT_EQ(def.folder, Folder() + "\\Phones");
  const auto skin = LoadSkinBitmap(def, Folder());
  ASSERT_TRUE(skin) << "only the last part of \"skins\\big\\Test7.bmp\" is looked up";
  EXPECT_EQ(skin->width, 2);
  EXPECT_EQ(skin->At(1, 0), 0x405060u);

  def.preset_skin = images::DeviceBitmap{1, 1, {0xABCDEF}};
  const auto preset = LoadSkinBitmap(def, Folder());
  ASSERT_TRUE(preset);
  EXPECT_EQ(preset->At(0, 0), 0xABCDEFu) << "a bitmap handed over in advance is used once";
  EXPECT_FALSE(def.preset_skin);
  // With the preset used up, the next call reads the skin file again.
  EXPECT_EQ(LoadSkinBitmap(def, Folder())->width, 2);

  def.skin_file = "missing.gif";
  const auto missing = LoadSkinBitmap(def, Folder());
  ASSERT_FALSE(missing);
  // The reason names the resolved path, with forward slashes and the real folder name.
  EXPECT_EQ(missing.reason(), "cannot load the skin picture " + Folder() + "/phones/missing.gif: no such file");
  def.skin_file.reset();
  // With no skin_file set, the load fails.
  EXPECT_FALSE(LoadSkinBitmap(def, Folder()));

  // A file that cannot be read fails at once and leaves the definition cleared.
  struct Unreadable {
    std::string path;
    std::string reason;
  };
  // A folder named like a definition file gives the "is a directory" reason.
  fs::create_directory(root_ / "phones" / "folder.qwp");
  const Unreadable unreadable[] = {
      {Folder() + "/phones/none.qwp", "no such file"},
      {Folder() + "/phones/folder.qwp", "is a directory"},
  };
  for (const Unreadable& u : unreadable) {
    // A good load runs first each time, so the clearing done by the failing load can be seen.
    ASSERT_TRUE(LoadDefinition(def, Folder() + "\\Phones\\test7.qwp", options));
    const Status loaded = LoadDefinition(def, u.path, options);
    ASSERT_FALSE(loaded) << u.path;
    EXPECT_EQ(loaded.reason(), "cannot read " + u.path + ": " + u.reason);
    // The folder is taken from the failing path even though reading it failed.
    EXPECT_EQ(def.folder, Folder() + "/phones");
    EXPECT_EQ(def.name, std::nullopt);
    EXPECT_TRUE(def.buttons.empty());
  }
}

}  // namespace
}  // namespace zephyra::device

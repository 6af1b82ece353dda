// Our phones as the program folder holds them: one definition for each
// engine number, and every phone (and the start-up phone) drawn whole, its
// skin with the display showing a card on it.
#include <QDir>
#include <cctype>
#include <set>

#include "device/window/avi_animation.h"
#include "window_fixture.h"

namespace zephyra::device::testing {
namespace {

const std::string kProgramFolder = ZEPHYRA_PROGRAM_FOLDER;

std::vector<std::string> PhoneFiles() {
  std::vector<std::string> files;
  const QDir phones(QString::fromStdString(kProgramFolder + "/phones"));
  for (const QString& name : phones.entryList({QStringLiteral("*.qwp")}, QDir::Files, QDir::Name))
    files.push_back(phones.filePath(name).toStdString());
  files.push_back(kProgramFolder + "/Startup/Startup.qwp");
  return files;
}

TEST(OurPhones, EachEngineHasItsPhone) {
  std::multiset<int> engines;
  for (const std::string& file : PhoneFiles()) {
    if (file.ends_with("Startup.qwp")) continue;
    PhoneDefinition definition;
    DefinitionLoadOptions options;
    options.program_folder = kProgramFolder;
    ASSERT_TRUE(LoadDefinition(definition, file, options)) << file;
    engines.insert(definition.engine);
  }
  EXPECT_EQ(engines, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(OurPhones, TheStartUpClipPlaysAndTheClicksAreSilentWithoutSound) {
  EnsureWidgetApplication();
  PhoneDefinition definition;
  DefinitionLoadOptions options;
  options.program_folder = kProgramFolder;
  ASSERT_TRUE(LoadDefinition(definition, kProgramFolder + "/Startup/Startup.qwp", options));
  ASSERT_TRUE(definition.animation_path.has_value());
  const auto clip = LoadAviAnimation(*definition.animation_path);
  ASSERT_TRUE(clip.has_value());
  EXPECT_GE(clip->frames.size(), 2u);
  EXPECT_FALSE(clip->frames.front().isNull());
  EXPECT_FALSE(LoadAviAnimation(kProgramFolder + "/phones/nokia7110.qwp").has_value());

  // The offscreen test machine has no sound output: playing does nothing.
  WaveKeySounds sounds(kProgramFolder + "/sounds");
  sounds.Play(25500);
  sounds.Play(25510);
}

class PhoneShot : public DeviceWindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PhoneShot, ShowsTheSkinWithTheDisplayOnIt) {
  DefinitionLoadOptions options;
  options.program_folder = kProgramFolder;
  ASSERT_TRUE(LoadDefinition(definition_, GetParam(), options));
  DeviceView view(env_, source_);
  view.SkipAnimation(true);
  view.LoadDefinition(definition_, kProgramFolder);
  view.LoadLocation("deck.wml");
  const PhoneButton* display_button = definition_.buttons.FindDisplay();
  ASSERT_NE(display_button, nullptr);
  const QRect display(QPoint(display_button->rect.left, display_button->rect.top),
                      QPoint(display_button->rect.right - 1, display_button->rect.bottom - 1));

  const QImage shot = view.Shot().convertToFormat(QImage::Format_RGB32);
  const QImage& skin = view.skin().skin();
  ASSERT_FALSE(skin.isNull());
  ASSERT_EQ(shot.size(), skin.size());
  ASSERT_TRUE(QRect(QPoint(0, 0), skin.size()).contains(display));
  const QImage& picture = view.skin().display().picture();
  ASSERT_EQ(picture.size(), display.size());

  // Outside the display (and the indicator of a phone that blinks) the shot
  // is the skin, inside it is the engine's picture.
  const QRect indicator = view.skin().indicator_runs()
                              ? QRect(SkinWindow::kIndicatorAt, SkinWindow::kIndicatorSize)
                              : QRect();
  std::set<QRgb> display_colours;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (indicator.contains(x, y)) continue;
      const QRgb expected = display.contains(x, y) ? picture.pixel(x - display.left(), y - display.top())
                                                   : skin.pixel(x, y);
      ASSERT_EQ(shot.pixel(x, y), expected) << x << "," << y;
      if (display.contains(x, y)) display_colours.insert(shot.pixel(x, y));
    }
  }
  // The card's title and text stand on the display's background.
  EXPECT_GE(display_colours.size(), 2u);
}

// The test's name: the file's name without its extension.
std::string PhoneName(const ::testing::TestParamInfo<std::string>& phone) {
  std::string name = phone.param.substr(phone.param.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryPhone, PhoneShot, ::testing::ValuesIn(PhoneFiles()), PhoneName);

}  // namespace
}  // namespace zephyra::device::testing

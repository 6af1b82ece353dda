// The phones the build draws into the program folder: every definition
// loads, its pictures load with our readers, its buttons lie on its skin,
// its display has the handset's size, and every key its engine understands
// has a button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/path_service.h"
#include "base/settings_store.h"
#include "device/definition_loader.h"
#include "images/avi_reader.h"
#include "images/picture_file.h"
#include "support/temp_folder.h"
#include "tools/phones/handsets.h"
#include "wml/environment/device_class.h"

namespace zephyra::device {
namespace {

const std::string kFolder = ZEPHYRA_PROGRAM_FOLDER;

// The events of the keys a handset has, as its engine understands them.
std::set<std::string> KeysOfEngine(int engine) {
  std::set<std::string> keys;
  auto add_number_keys = [&keys] {
    for (int n = 0; n <= 9; ++n) keys.insert("KeyPad " + std::to_string(n));
    keys.insert("KeyPad Shift");
  };
  switch (engine) {
    case 1:  // the reference handset and those that key like it
    case 3:
    case 4:
    case 9:
      add_number_keys();
      keys.insert({"Scroll Up", "Scroll Down", "Select Item", "accept", "prev"});
      break;
    case 2:  // twelve-key handsets: "*" and "#" enter characters
    case 5:
    case 6:
      add_number_keys();
      keys.insert({"KeyPad 10", "KeyPad 11", "Scroll Up", "Scroll Down", "Select Item", "accept", "prev"});
      break;
    case 7:  // no "accept"; left and right step a select
      add_number_keys();
      keys.insert({"Scroll Up", "Scroll Down", "Scroll Left", "Scroll Right", "Select Item", "prev"});
      break;
    case 8:  // the organiser's keyboard
      for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f", "g", "h",
                            "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
                            "\xE4", "\xF6", "\xFC", "\xDF", ",", "."}) {
        keys.insert(std::string("KeyPad ") + c);
      }
      keys.insert({"KeyPad Shift", "KeyPad CapsLock", "FN", "esc", "delprev", "prev", "next", "accept", "Select Item",
                   "Scroll Up", "Scroll Down"});
      break;
    default:  // the pen device takes every click on its display
      break;
  }
  return keys;
}

// The events a phone's buttons send; a roller stands for scrolling and selecting.
std::set<std::string> EventsOf(const PhoneDefinition& phone) {
  std::set<std::string> events;
  for (const PhoneButton& button : phone.buttons) {
    if (!button.event) continue;
    if (*button.event == phones::kRollerEvent) {
      events.insert({"Scroll Up", "Scroll Down", "Select Item"});
    } else {
      events.insert(*button.event);
    }
  }
  return events;
}

bool Inside(const ButtonRect& r, const images::DeviceBitmap& skin) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= skin.width &&
         r.bottom <= skin.height;
}

struct LoadedPhone {
  PhoneDefinition definition;
  images::DeviceBitmap skin;
};

void Load(const std::string& path, LoadedPhone& phone) {
  DefinitionLoadOptions options;
  options.program_folder = kFolder;
  const Status loaded = LoadDefinition(phone.definition, path, options);
  ASSERT_TRUE(loaded) << loaded.reason();
  Result<images::DeviceBitmap> skin = LoadSkinBitmap(phone.definition, kFolder);
  ASSERT_TRUE(skin) << path << ": " << skin.reason();
  phone.skin = std::move(*skin);
}

// Everything a handset's definition must hold for the device window.
void CheckPhone(const phones::Handset& handset, const LoadedPhone& phone) {
  const PhoneDefinition& def = phone.definition;
  EXPECT_EQ(def.engine, handset.engine);
  EXPECT_EQ(phone.skin.width, handset.width);
  EXPECT_EQ(phone.skin.height, handset.height);

  const PhoneButton* display = def.buttons.FindDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->rect, handset.display);
  // The engine's lines must leave a font the handset could show.
  DeviceProfile profile{def.engine, std::nullopt, std::nullopt};
  if (def.display_settings == 2) profile = {def.engine, def.lines, def.back_color};
  EXPECT_GE((handset.display.bottom - handset.display.top) / DisplayLookFor(profile).lines, 8);

  for (const PhoneButton& button : def.buttons) {
    EXPECT_TRUE(Inside(button.rect, phone.skin)) << button.event.value_or("display");
    EXPECT_FALSE(def.buttons.Overlaps(button.rect, &button)) << button.event.value_or("display");
    ASSERT_TRUE(button.tool_tip && !button.tool_tip->empty());
    // Windows-1252: no UTF-8 sequences for the umlauts.
    EXPECT_EQ(button.tool_tip->find('\xC3'), std::string::npos) << *button.tool_tip;
    if (button.type == kButtonKey) {
      EXPECT_TRUE(button.event && !button.event->empty());
    }
  }

  const std::set<std::string> events = EventsOf(def);
  for (const std::string& key : KeysOfEngine(handset.engine)) EXPECT_TRUE(events.count(key)) << key;
}

TEST(OurPhonesTest, EveryHandsetLoadsWithItsSkinPreviewButtonsAndKeys) {
  const std::vector<phones::Handset>& handsets = phones::OurHandsets();
  ASSERT_EQ(handsets.size(), 10u);
  for (int engine = 1; engine <= 10; ++engine) {
    SCOPED_TRACE("engine " + std::to_string(engine));
    const phones::Handset& handset = handsets[static_cast<std::size_t>(engine - 1)];
    ASSERT_EQ(handset.engine, engine);
    LoadedPhone phone;
    Load(kFolder + "/phones/" + handset.file_stem + ".qwp", phone);
    if (HasFatalFailure()) return;
    CheckPhone(handset, phone);

    const Result<images::Picture> preview =
        images::LoadPictureFile(kFolder + "/phones/" + std::string(LastPathPart(*phone.definition.skin_file)) + "s");
    ASSERT_TRUE(preview) << preview.reason();
    EXPECT_LT(preview->bitmap.height, phone.skin.height);
    EXPECT_GT(preview->bitmap.width, 0);
  }
}

// Without a chosen phone the start-up definition is loaded: our default
// handset with the start animation.
TEST(OurPhonesTest, TheStartupDefinitionIsTheDefaultPhoneWithItsStartClip) {
  testing_support::TempFolder settings_folder("phones");
  const SettingsStore settings((settings_folder.path() / "settings.ini").string());
  const std::string path = DefaultPhoneFile(settings, kFolder);
  EXPECT_EQ(std::filesystem::path(path).filename(), "Startup.qwp");

  LoadedPhone phone;
  Load(path, phone);
  if (HasFatalFailure()) return;
  CheckPhone(phones::DefaultHandset(), phone);

  ASSERT_TRUE(phone.definition.animation_path);
  const Result<images::AviClip> clip = images::ReadAviFile(ResolvePath(*phone.definition.animation_path));
  ASSERT_TRUE(clip) << clip.reason();
  EXPECT_GE(clip->frames.size(), 10u);
  EXPECT_GT(clip->frame_interval_us, 0u);
}

// The key click sounds: PCM wave files for 25500 to 25510.
TEST(OurPhonesTest, KeyClickSoundsArePcmWaves) {
  for (int sound = 25500; sound <= 25510; ++sound) {
    const Result<std::vector<std::uint8_t>> wave = ReadWholeFile(kFolder + "/sounds/" + std::to_string(sound) + ".wav");
    ASSERT_TRUE(wave) << wave.reason();
    const std::string head(wave->begin(), wave->begin() + std::min<std::size_t>(wave->size(), 22));
    EXPECT_EQ(head.substr(0, 4), "RIFF");
    EXPECT_EQ(head.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(head.substr(20, 2), std::string("\x01\x00", 2)) << "PCM";
    EXPECT_GT(wave->size(), 500u);
  }
}

}  // namespace
}  // namespace zephyra::device

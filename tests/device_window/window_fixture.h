// A phone for the device window tests: a small skin drawn in code, a
// definition with a display, overlapping keys, a roller and a softkey, a
// deck in memory, and an engine that records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/definition_loader.h"
#include "device/window/device_view.h"
#include "device/window/key_sounds.h"
#include "device/window/skin_window.h"
#include "support/picture_builder.h"
#include "support/temp_folder.h"
#include "wml/browser/browser_context.h"
#include "wml/browser/content_source.h"
#include "wml/environment/environment_services.h"

namespace zephyra::device::testing {

// The widgets need an application; it lives for the whole test program, on
// the offscreen platform unless QT_QPA_PLATFORM names another.
inline void EnsureWidgetApplication() {
  static QApplication* application = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zephyra_device_window_tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)application;
}

// What reached the engines of the phone, whichever card showed.
struct EngineLog {
  std::vector<std::string> events;
  std::vector<wml::DisplayPoint> clicks;
};

class RecordingEngine : public wml::BrowserContext {
 public:
  RecordingEngine(wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry, EngineLog& log)
      : BrowserContext(owner, card, entry), log_(log) {}
  wml::NextEngine HandleEvent(std::string_view event) override {
    log_.events.emplace_back(event);
    return wml::NextEngine::None();
  }
  wml::NextEngine HandleClick(wml::DisplayPoint point) override {
    log_.clicks.push_back(point);
    return wml::NextEngine::None();
  }

 private:
  EngineLog& log_;
};

class SoundLog : public KeySoundSink {
 public:
  void Play(int sound) override { sounds.push_back(sound); }
  std::vector<int> sounds;
};

// Skin pixels of the test phone: 80 x 120, every pixel (x, y, 100).
inline constexpr int kSkinWidth = 80;
inline constexpr int kSkinHeight = 120;

inline std::vector<std::uint8_t> SkinBmp() {
  images::testing::BmpLayout layout;
  layout.width = kSkinWidth;
  layout.height = kSkinHeight;
  layout.bit_count = 24;
  for (int y = 0; y < kSkinHeight; ++y) {
    images::testing::Bytes row;
    for (int x = 0; x < kSkinWidth; ++x) {
      row.push_back(100);                             // blue
      row.push_back(static_cast<std::uint8_t>(y));    // green
      row.push_back(static_cast<std::uint8_t>(x));    // red
    }
    layout.rows.push_back(row);
  }
  return images::testing::MakeBmp(layout);
}

// Buttons, in section order (the later one wins where they overlap):
//   display       (10,10)-(70,40)
//   "KeyPad 1"    (10,50)-(25,60)
//   "KeyPad 2"    (20,50)-(35,60)   overlaps "KeyPad 1" in x 20..24
//   "NaviRoller"  (45,50)-(60,90)
//   "accept"      (10,95)-(25,105)
//   no event      (30,95)-(40,105)
inline std::string TestDefinition(int engine, std::string_view device = "skin.bmp",
                                  std::string_view extra = "") {
  std::string text = "[q4vixWapProject]\nVersion=1\nCreationDate=1\nCreationTime=1\nName=Testtelefon\nDevice=";
  text += device;
  text += "\nButtons=6\nUseSimulator=";
  text += std::to_string(engine);
  text += "\n";
  text += extra;
  text +=
      "[Deck1]\nFile=deck.wml\nHtmlFile=about:blank\n"
      "[Button1]\nDimension=10,10,70,40\nType=2\n"
      "[Button2]\nDimension=10,50,25,60\nType=1\nEvent=KeyPad 1\nToolTip=Taste 1\n"
      "[Button3]\nDimension=20,50,35,60\nType=1\nEvent=KeyPad 2\n"
      "[Button4]\nDimension=45,50,60,90\nType=1\nEvent=NaviRoller\n"
      "[Button5]\nDimension=10,95,25,105\nType=1\nEvent=accept\n"
      "[Button6]\nDimension=30,95,40,105\nType=1\n";
  return text;
}

inline constexpr std::string_view kDeck =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"a\" title=\"Eins\"><p>Hallo</p></card></wml>\n";

class DeviceWindowTest : public ::testing::Test {
 protected:
  DeviceWindowTest() {
    EnsureWidgetApplication();
    std::filesystem::create_directory(folder_.path() / "phones");
    folder_.Write("phones/skin.bmp", SkinBmp());
    source_.Put("deck.wml", std::string(kDeck));
  }

  // Loads the test phone (`engine` its engine number) into a new view; the
  // engines record into log_ unless `real_engines`.
  void Open(int engine = 1, bool real_engines = false, std::string_view extra = "") {
    const std::string path = folder_.Write("test.qwp", TestDefinition(engine, "skin.bmp", extra));
    DefinitionLoadOptions options;
    options.program_folder = folder_.path().string();
    ASSERT_TRUE(LoadDefinition(definition_, path, options));
    view_ = std::make_unique<DeviceView>(env_, source_);
    if (!real_engines) {
      view_->document().SetEngineFactory(
          [this](wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry) {
            return std::make_unique<RecordingEngine>(owner, card, entry, log_);
          });
    }
    view_->SetKeySounds(&sounds_);
    view_->resize(kSkinWidth + 40, kSkinHeight + 40);
    view_->LoadDefinition(definition_, folder_.path().string());
  }

  void OpenWithDeck(int engine = 1) {
    Open(engine);
    view_->LoadLocation("deck.wml");
    ASSERT_TRUE(view_->has_deck());
  }

  void SendMouse(QEvent::Type type, QPoint skin_point, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = skin_point - view_->ToSkin(QPoint(0, 0));
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), view_->viewport()->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(view_->viewport(), &event);
  }
  void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) { SendMouse(QEvent::MouseButtonPress, p, button); }
  void Move(QPoint p) { SendMouse(QEvent::MouseMove, p); }
  void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton) { SendMouse(QEvent::MouseButtonRelease, p, button); }
  void Click(QPoint p) {
    Press(p);
    Release(p);
  }

  testing_support::TempFolder folder_{"device-window"};
  EnvironmentServices env_;
  wml::MemoryContentSource source_;
  PhoneDefinition definition_;
  EngineLog log_;
  SoundLog sounds_;
  std::unique_ptr<DeviceView> view_;
};

}  // namespace zephyra::device::testing

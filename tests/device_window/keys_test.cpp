// PC keys and the key message: which PC keys reach the phone and with which
// code, the key message's indices, its reader of received bytes and its
// local socket, and the key sounds.
#include <QLocalSocket>
#include <QTest>

#include "device/window/key_message.h"
#include "device/window/pc_keys.h"
#include "window_fixture.h"

namespace zephyra::device::testing {
namespace {

// A PC key with its modifiers and the code the phone should get, or nullopt when VirtualKeyFor
// gives none.
struct PcKeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::optional<int> code;
};

TEST(PcKeys, VirtualKeyCodesAsAGermanKeyboardGivesThem) {
  // Shift does not change the code, so Percent with Shift gives 53 just as 5 does. The keypad
  // modifier does change it, so keypad 5 gets a code other than 53.
  const PcKeyCase cases[] = {
      {Qt::Key_5, Qt::NoModifier, 53},           {Qt::Key_Percent, Qt::ShiftModifier, 53},
      {Qt::Key_A, Qt::NoModifier, 65},           {Qt::Key_Z, Qt::ShiftModifier, 90},
      {Qt::Key_Space, Qt::NoModifier, 32},       {Qt::Key_Backspace, Qt::NoModifier, 8},
      {Qt::Key_Udiaeresis, Qt::NoModifier, 0xBA}, {Qt::Key_Plus, Qt::NoModifier, 0xBB},
      {Qt::Key_ssharp, Qt::NoModifier, 0xDB},    {Qt::Key_Less, Qt::NoModifier, 0xE2},
      {Qt::Key_F1, Qt::NoModifier, 0x70},        {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
      // Left alone: Enter, Delete, the arrows, Shift, Ctrl, Alt.
      {Qt::Key_Return, Qt::NoModifier, std::nullopt}, {Qt::Key_Enter, Qt::KeypadModifier, std::nullopt},
      {Qt::Key_Delete, Qt::NoModifier, std::nullopt}, {Qt::Key_Up, Qt::NoModifier, std::nullopt},
      {Qt::Key_Down, Qt::NoModifier, std::nullopt},   {Qt::Key_Left, Qt::NoModifier, std::nullopt},
      {Qt::Key_Right, Qt::NoModifier, std::nullopt},  {Qt::Key_Shift, Qt::ShiftModifier, std::nullopt},
      {Qt::Key_Control, Qt::ControlModifier, std::nullopt}, {Qt::Key_Alt, Qt::AltModifier, std::nullopt},
      // No code at all.
      {Qt::Key_unknown, Qt::NoModifier, std::nullopt},
  };
  for (const PcKeyCase& c : cases) EXPECT_EQ(VirtualKeyFor(c.key, c.modifiers), c.code) << c.key;
}

TEST_F(DeviceWindowTest, PcKeysGoToThePhoneWhileItHasADeck) {
  Open();
  QTest::keyClick(view_.get(), Qt::Key_5);
  EXPECT_TRUE(log_.events.empty());

  view_->LoadLocation("deck.wml");
  // With a deck, a key that has a code is sent as "Key " followed by the number: 5 becomes "Key
  // 53" and Q becomes "Key 81". Up and Return send nothing, and no key plays a sound.
  QTest::keyClick(view_.get(), Qt::Key_5);
  QTest::keyClick(view_.get(), Qt::Key_Up);
  QTest::keyClick(view_.get(), Qt::Key_Return);
  QTest::keyClick(view_.get(), Qt::Key_Q);
  EXPECT_EQ(log_.events, (std::vector<std::string>{"Key 53", "Key 81"}));
  EXPECT_TRUE(sounds_.sounds.empty());
}

TEST_F(DeviceWindowTest, KeyMessageIndicesPressTheirKeys) {
  OpenWithDeck();
  const std::vector<std::string> names = {"Select Item", "Scroll Up", "Scroll Down", "prev",     "accept",
                                          "KeyPad 0",    "KeyPad 1",  "KeyPad 2",    "KeyPad 3", "KeyPad 4",
                                          "KeyPad 5",    "KeyPad 6",  "KeyPad 7",    "KeyPad 8", "KeyPad 9",
                                          "KeyPad 10",   "KeyPad 11"};
  // Only indices 0 to 16 press keys, in the order of names; -1, 17 and 18 are ignored.
  for (long long index = -1; index <= 18; ++index) view_->PressKeyByIndex(index);
  EXPECT_EQ(log_.events, names);
  const std::vector<int> expected_sounds = {25510, 25510, 25510, 25510, 25510, 25500, 25501, 25502, 25503,
                                            25504, 25505, 25506, 25507, 25508, 25509};
  EXPECT_EQ(sounds_.sounds, expected_sounds);  // none for "KeyPad 10" and "KeyPad 11"
}

TEST(KeySounds, EachKeyHasItsSound) {
  struct Case {
    const char* event;
    bool single;
    std::optional<int> sound;
  };
  // Names match exactly, so "keypad 1" and "Accept" have no sound. The second argument silences
  // Scroll Up when false but leaves KeyPad 9's sound in place.
  const Case cases[] = {
      {"KeyPad 0", true, 25500},      {"KeyPad 9", false, 25509},      {"KeyPad 10", true, std::nullopt},
      {"KeyPad 11", true, std::nullopt}, {"KeyPad Shift", true, 25510}, {"Scroll Up", false, std::nullopt},
      {"Scroll Down", true, 25510},  {"prev", true, 25510},           {"Timer", true, std::nullopt},
      {"keypad 1", true, std::nullopt}, {"Key 53", true, std::nullopt}, {"Accept", true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeySoundFor(c.event, c.single), c.sound) << c.event;
}

TEST(KeyMessageReader, ReadsOneIndexPerLine) {
  KeyMessageReader reader;
  // A partial line waits: "1" joins the next "6" to give 16, and the carriage return before a
  // newline is dropped.
  EXPECT_EQ(reader.Feed("1"), std::vector<long long>{});
  EXPECT_EQ(reader.Feed("6\n3\r\n"), (std::vector<long long>{16, 3}));
  // Negative numbers and 17 pass through; text, an empty line and a line with a leading space are
  // skipped.
  EXPECT_EQ(reader.Feed("-1\nx\n\n 2\n17\n"), (std::vector<long long>{-1, 17}));
  // A hundred ones and nineteen nines both overflow long long and their lines are dropped, while
  // the lines after them are still read.
  EXPECT_EQ(reader.Feed(std::string(100, '1') + "\n4\n"), std::vector<long long>{4});
  EXPECT_EQ(reader.Feed("9999999999999999999\n"), std::vector<long long>{});
}

TEST_F(DeviceWindowTest, TheKeyMessageSocketPressesKeys) {
  OpenWithDeck();
  // The process id keeps the socket name apart from other test runs.
  const QString name = QStringLiteral("zephyra-test-%1").arg(QCoreApplication::applicationPid());
  KeyMessageServer server([this](long long index) { view_->PressKeyByIndex(index); });
  ASSERT_TRUE(server.Listen(name));
  QLocalSocket client;
  client.connectToServer(name);
  ASSERT_TRUE(client.waitForConnected(5000));
  client.write("2\n17\n4\n");
  ASSERT_TRUE(client.waitForBytesWritten(5000));
  // Index 17 presses nothing, so two events mark the end of the three lines.
  EXPECT_TRUE(QTest::qWaitFor([this] { return log_.events.size() >= 2; }, 5000));
  EXPECT_EQ(log_.events, (std::vector<std::string>{"Scroll Down", "accept"}));
}

}  // namespace
}  // namespace zephyra::device::testing

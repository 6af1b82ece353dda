// The view around the phone: the start animation and its states, scrolling,
// the indicator, the display on its button with the engine's picture, the
// card timer, and a definition without a skin.
#include <QScrollBar>
#include <QTest>

#include "window_fixture.h"

namespace zephyra::device::testing {
namespace {

// Two frames of distinct colours, 1 ms apart, so the clip finishes well within the test's wait.
AnimationClip TwoFrames() {
  AnimationClip clip;
  clip.frames = {QImage(30, 20, QImage::Format_RGB32), QImage(30, 20, QImage::Format_RGB32)};
  clip.frames[0].fill(Qt::red);
  clip.frames[1].fill(Qt::blue);
  clip.interval_ms = 1;
  return clip;
}

TEST_F(DeviceWindowTest, TheStartAnimationWaitsForAClickThenGivesWayToTheSkin) {
  // Cleared so the fixture's definition is not mixed into this one.
  definition_ = {};
  const std::string path = folder_.Write("test.qwp", TestDefinition(1, "skin.bmp", "Avi=start.avi\n"));
  DefinitionLoadOptions options;
  options.program_folder = folder_.path().string();
  ASSERT_TRUE(LoadDefinition(definition_, path, options));
  DeviceView view(env_, source_);
  std::string opened;
  // The loader records the path it was asked for and returns the clip without touching a file.
  view.SetAnimationLoader([&opened](const std::string& file) {
    opened = file;
    return std::optional<AnimationClip>(TwoFrames());
  });
  view.SetAnimationTime(5);
  EXPECT_EQ(view.state(), DeviceView::State::kCreated);
  view.LoadDefinition(definition_, folder_.path().string());
  // The clip path is the program folder, a backslash-joined graphics folder and the Avi value.
  EXPECT_EQ(opened, folder_.path().string() + "\\graphics\\start.avi");
  // While the clip waits, only the animation widget is visible.
  EXPECT_EQ(view.state(), DeviceView::State::kAnimation);
  EXPECT_FALSE(view.skin().isVisibleTo(&view));
  EXPECT_TRUE(view.animation().isVisibleTo(&view));

  // A click starts the timer and playback. When the clip ends, the state moves to kSkin and the
  // two widgets swap.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(view.animation_timer_runs());
  EXPECT_TRUE(view.animation().playing());
  EXPECT_TRUE(QTest::qWaitFor([&view] { return view.state() == DeviceView::State::kSkin; }, 5000));
  EXPECT_TRUE(view.skin().isVisibleTo(&view));
  EXPECT_FALSE(view.animation().isVisibleTo(&view));

  // A second definition shows its skin at once.
  view.LoadDefinition(definition_, folder_.path().string());
  EXPECT_EQ(view.state(), DeviceView::State::kSkin);
}

TEST_F(DeviceWindowTest, AClipThatCannotOpenIsSkippedSilently) {
  const std::string path = folder_.Write("test.qwp", TestDefinition(1, "skin.bmp", "Avi=broken.avi\n"));
  DefinitionLoadOptions options;
  options.program_folder = folder_.path().string();
  ASSERT_TRUE(LoadDefinition(definition_, path, options));
  DeviceView view(env_, source_);
  // An empty result counts as a clip that cannot open, so the view goes straight to kSkin.
  view.SetAnimationLoader([](const std::string&) { return std::optional<AnimationClip>(); });
  view.LoadDefinition(definition_, folder_.path().string());
  EXPECT_EQ(view.state(), DeviceView::State::kSkin);
  EXPECT_TRUE(view.skin().isVisibleTo(&view));
}

TEST_F(DeviceWindowTest, ASmallViewScrollsOverTheSkin) {
  Open();
  view_->LoadLocation("deck.wml");
  // The frame width is added on both sides so the viewport itself gets the 50 by 60 size.
  view_->resize(50 + 2 * view_->frameWidth(), 60 + 2 * view_->frameWidth());
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->show();
  QApplication::processEvents();
  const QSize client = view_->viewport()->size();
  // Each maximum is the skin size minus the viewport size, so the last position shows the skin's
  // far edge.
  EXPECT_EQ(view_->horizontalScrollBar()->maximum(), kSkinWidth - client.width());
  EXPECT_EQ(view_->verticalScrollBar()->maximum(), kSkinHeight - client.height());
  EXPECT_EQ(view_->verticalScrollBar()->singleStep(), DeviceView::kScrollLine);
  EXPECT_EQ(view_->verticalScrollBar()->pageStep(), client.height());

  // The value 1000 is clamped to the maximum, and the skin is placed at minus the scroll values.
  view_->verticalScrollBar()->setValue(1000);  // pulled back to the range
  view_->horizontalScrollBar()->setValue(4);
  EXPECT_EQ(view_->skin().pos(), QPoint(-4, -(kSkinHeight - client.height())));
  // A click lands on the skin point under the mouse.
  const QPoint accept = QPoint(12, 100) - view_->ToSkin(QPoint(0, 0));
  // ToSkin(0,0) is the skin point at the viewport's corner, so subtracting it turns the skin point
  // (12,100), inside accept, into a viewport point.
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, accept);
  EXPECT_EQ(log_.events, std::vector<std::string>{"accept"});
}

TEST_F(DeviceWindowTest, OnlyASkinNamedLikeThe7389Blinks) {
  Open();
  // The fixture's skin does not run the indicator.
  EXPECT_FALSE(view_->skin().indicator_runs());
  folder_.Write("phones/m7389.bmp", SkinBmp());
  const std::string path = folder_.Write("m.qwp", TestDefinition(3, "skins\\m7389.bmp"));
  DefinitionLoadOptions options;
  options.program_folder = folder_.path().string();
  ASSERT_TRUE(LoadDefinition(definition_, path, options));
  view_->LoadDefinition(definition_, folder_.path().string());
  EXPECT_TRUE(view_->skin().indicator_runs());
  // The indicator timer lights it within the wait.
  EXPECT_TRUE(QTest::qWaitFor([this] { return view_->skin().indicator_lit(); }, 5000));
}

TEST_F(DeviceWindowTest, TheDisplaySitsOnItsButtonAndShowsTheCard) {
  Open(1, true);
  view_->LoadLocation("deck.wml");
  const PhoneDisplay& display = view_->skin().display();
  EXPECT_TRUE(display.isVisibleTo(view_.get()));
  // The display is placed at (10,10) with a size of 60 by 30, and its picture must have the same
  // size.
  EXPECT_EQ(display.geometry(), QRect(10, 10, 60, 30));
  EXPECT_EQ(display.picture().size(), QSize(60, 30));
  // The card is painted in the reference handset's colour.
  EXPECT_EQ(display.picture().pixel(59, 29), qRgb(181, 255, 239));

  const QImage shot = view_->Shot();
  ASSERT_EQ(shot.size(), QSize(kSkinWidth, kSkinHeight));
  // At both checked skin points the test skin's colour is (x, y, 100).
  EXPECT_EQ(shot.pixel(5, 5), qRgb(5, 5, 100));        // skin
  EXPECT_EQ(shot.pixel(75, 110), qRgb(75, 110, 100));  // skin
  // (69,39) is the display's last pixel: 10 + 60 - 1 across and 10 + 30 - 1 down.
  EXPECT_EQ(shot.pixel(69, 39), qRgb(181, 255, 239));  // display
}

TEST_F(DeviceWindowTest, TheCardTimerReachesOnlyItsEngine) {
  // Card a's timer sends the engine to card b when it fires.
  source_.Put("timer.wml",
              "<?xml version=\"1.0\"?>\n"
              "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
              "<wml><card id=\"a\" ontimer=\"#b\"><timer value=\"50\"/><p>A</p></card>"
              "<card id=\"b\"><p>B</p></card></wml>\n");
  Open(1, true);
  view_->LoadLocation("timer.wml");
  PhoneDisplay& display = view_->skin().display();
  const wml::BrowserContext* first = display.engine();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(display.TimerRuns(wml::BrowserContext::kCardTimerId));
  // An unknown timer id is refused and leaves the engine as it was.
  EXPECT_FALSE(display.DeliverTimer(999));
  EXPECT_EQ(display.engine(), first);
  // The card timer is delivered and card b replaces the engine, after which its timer no longer
  // runs.
  EXPECT_TRUE(display.DeliverTimer(wml::BrowserContext::kCardTimerId));
  EXPECT_NE(display.engine(), first);
  EXPECT_FALSE(display.TimerRuns(wml::BrowserContext::kCardTimerId));
}

TEST_F(DeviceWindowTest, AMissingSkinLeavesTheWindowEmpty) {
  const std::string path = folder_.Write("test.qwp", TestDefinition(1, "gone.bmp"));
  DefinitionLoadOptions options;
  options.program_folder = folder_.path().string();
  ASSERT_TRUE(LoadDefinition(definition_, path, options));
  DeviceView view(env_, source_);
  view.LoadDefinition(definition_, folder_.path().string());
  // A missing skin still ends in kSkin, with the skin hidden and an empty shot; the deck loads
  // regardless.
  EXPECT_EQ(view.state(), DeviceView::State::kSkin);
  EXPECT_FALSE(view.skin().isVisibleTo(&view));
  EXPECT_TRUE(view.Shot().isNull());
  view.LoadLocation("deck.wml");
  EXPECT_TRUE(view.has_deck());
}

}  // namespace
}  // namespace zephyra::device::testing

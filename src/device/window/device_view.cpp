/*
 * A scroll area that shows a phone: the skin window with its buttons and display, the start
 * animation shown before it, and the deck document whose engine drives the display. LoadDefinition
 * keeps a pointer to the definition it is given, and LoadLocation installs an engine for a page.
 * On the first load state_ goes from kCreated to kAnimation or kSkin, and it becomes kSkin once
 * the animation ends. Mouse events are turned into skin coordinates and go to the roller drag, to
 * the button editor in edit mode, or to the engine as named events; mapped keys go to the engine
 * as key events.
 */
#include "device/window/device_view.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <cstdlib>
#include <string>
#include <tuple>

#include "base/cp1252.h"
#include "device/definition_loader.h"
#include "device/window/bitmap_image.h"
#include "device/window/key_message.h"
#include "device/window/pc_keys.h"
#include "device/window/skin_window.h"
#include "engines/engine_factory.h"
#include "string_table.h"
#include "wml/environment/environment_services.h"

namespace zephyra::device {
namespace {

// Text is converted from Windows-1252 to UTF-8 before QString reads it.
QString ToQString(std::string_view cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

// The display settings of a definition as the engines take them: the line
// count and the colour, each when the file gave it.
DeviceProfile ProfileOf(const PhoneDefinition& definition) {
  DeviceProfile profile{definition.engine, std::nullopt, std::nullopt};
  if (definition.lines > 0) profile.lines = definition.lines;
  // Taking one off display_settings when lines is positive leaves the count for BackColor. With
  // both entries given, 2 - 1 = 1 and the colour is passed; with only Lines given, 1 - 1 = 0 and
  // it is not.
  if (definition.display_settings - (definition.lines > 0 ? 1 : 0) > 0) profile.background = definition.back_color;
  return profile;
}

// The tracker cursors of the handles, in handle order, then "inside".
constexpr Qt::CursorShape kHandleCursors[9] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                               Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor};

}  // namespace

ChangeAnswer AskAcceptChanges(QWidget* parent) {
  const auto answer = QMessageBox::question(parent, QGuiApplication::applicationDisplayName(),
                                            ToQString(LoadString(StringId::kAcceptChanges)),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) return ChangeAnswer::kYes;
  if (answer == QMessageBox::No) return ChangeAnswer::kNo;
  // Closing the box without choosing also counts as cancel.
  return ChangeAnswer::kCancel;
}

DeviceView::DeviceView(EnvironmentServices& env, wml::ContentSource& source, QWidget* parent)
    : QAbstractScrollArea(parent),
      env_(env),
      document_(std::make_unique<wml::DeckDocument>(env, source)),
      skin_(new SkinWindow(viewport())),
      animation_(new StartAnimation(viewport())),
      editor_(*skin_) {
  // The document gets the engine factory before any page is loaded; SetEntryClock installs it
  // again with a clock.
  engines::InstallEngineFactory(*document_);
  skin_->hide();
  animation_->hide();
  // Mouse tracking delivers moves while no button is held, which UpdateCursor relies on.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::StrongFocus);
  // A single shot: one timeout ends the animation, and a later PlayAnimation can start the timer
  // again.
  animation_timer_.setSingleShot(true);
  connect(&animation_timer_, &QTimer::timeout, this, [this] { FinishAnimation(); });
}

// The display and its engine go before the document the engine points to.
DeviceView::~DeviceView() { skin_->ReleaseEngine(); }

void DeviceView::SetKeySounds(KeySoundSink* sounds) { skin_->display().SetSounds(sounds); }

void DeviceView::SetEntryClock(const engines::EntryClock& clock) { engines::InstallEngineFactory(*document_, clock); }

void DeviceView::LoadDefinition(PhoneDefinition& definition, std::string_view program_folder) {
  // The view keeps this pointer and uses it after the call, so the definition must outlive it or
  // be replaced by another load.
  definition_ = &definition;
  env_.SetDevice(ProfileOf(definition));
  // This call uses up a preset skin, so a later load of the same definition reads the skin file.
  auto bitmap = LoadSkinBitmap(definition, program_folder);
  skin_reason_ = bitmap ? std::string() : bitmap.reason();
  skin_->SetSkin(bitmap ? ToImage(*bitmap) : QImage());
  skin_->SetIndicator(definition.skin_file && definition.skin_file->find("7389") != std::string::npos);
  const QSize size = skin_->SkinSize();
  // Without a skin the window is hidden and given zero size, so it takes no clicks and adds
  // nothing to the scroll range.
  if (size.isEmpty()) {
    skin_->hide();
    skin_->resize(0, 0);
  } else {
    skin_->setGeometry(QRect(QPoint(0, 0), size));
    skin_->setVisible(state_ == State::kSkin);
  }
  if (!skin_->display().isHidden()) skin_->PlaceDisplay(definition.buttons);
  // Only the first load decides on the start animation; later loads keep the current state.
  if (state_ == State::kCreated) {
    std::optional<AnimationClip> clip;
    if (!skip_animation_ && definition.animation_path && animation_loader_)
      clip = animation_loader_(*definition.animation_path);
    // A clip that fails to open falls back to showing the skin at once.
    if (clip && animation_->Open(std::move(*clip))) {
      animation_->move(0, 0);
      animation_->show();
      state_ = State::kAnimation;
    } else {
      skin_->setVisible(!size.isEmpty());
      state_ = State::kSkin;
    }
  }
  // The scroll position is reset before UpdateLayout computes the new ranges from the new skin
  // size.
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  UpdateLayout();
  viewport()->update();
}

void DeviceView::LoadLocation(std::string_view url) {
  wml::NextEngine next = document_->LoadLocation(url, "", true);
  // A page without an engine empties the view, so has_deck_ stays false and clicks and keys are
  // not sent.
  if (!next.HasEngine()) {
    Empty();
    return;
  }
  has_deck_ = true;
  // The engine gets the definition's buttons, or an empty list when no definition has been loaded.
  skin_->InstallEngine(next.TakeEngine(), definition_ ? definition_->buttons : PhoneButtonList());
}

void DeviceView::Empty() {
  has_deck_ = false;
  skin_->ReleaseEngine();
}

void DeviceView::PressKeyByIndex(long long index) {
  if (const auto event = KeyMessageEvent(index)) skin_->SendEvent(*event, true);
}

bool DeviceView::SetEditMode(bool on) {
  // Returns the mode in effect afterwards, unchanged when there is no definition or the requested
  // mode is already set.
  if (!definition_ || on == edit_mode_) return edit_mode_;
  if (on) {
    // A roller drag under way ends before the editor takes over the mouse.
    RollerEnd();
    editor_.Enter(*definition_);
    edit_mode_ = true;
    return true;
  }
  switch (change_question_(this)) {
    // Cancel keeps edit mode on and changes nothing.
    case ChangeAnswer::kCancel: return true;
    case ChangeAnswer::kYes: editor_.Accept(*definition_); break;
    case ChangeAnswer::kNo: editor_.Undo(*definition_); break;
  }
  edit_mode_ = false;
  // The buttons may have changed, so the display is placed again from them.
  if (!skin_->display().isHidden()) skin_->PlaceDisplay(definition_->buttons);
  return false;
}

void DeviceView::DeleteSelectedButton() {
  if (edit_mode_ && definition_) editor_.DeleteSelected(*definition_);
}

void DeviceView::ShowButtonProperties() {
  if (properties_) properties_(editor_.selected());
}

QImage DeviceView::Shot() {
  if (skin_->SkinSize().isEmpty()) return {};
  // Only the skin's area is grabbed, whatever the viewport size.
  return skin_->grab(QRect(QPoint(0, 0), skin_->SkinSize())).toImage();
}

QPoint DeviceView::ToSkin(QPoint viewport_point) const {
  // The scroll offsets are added: a viewport point (5,5) scrolled by (100,0) gives skin point
  // (105,5).
  return viewport_point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Layout and scrolling

void DeviceView::UpdateLayout() {
  // While the animation runs, the content is the larger of the frame and the skin in each
  // direction.
  const QSize skin = state_ == State::kAnimation ? animation_->FrameSize().expandedTo(skin_->SkinSize())
                                                 : skin_->SkinSize();
  const QSize client = viewport()->size();
  for (auto [bar, skin_side, client_side] : {std::tuple(horizontalScrollBar(), skin.width(), client.width()),
                                             std::tuple(verticalScrollBar(), skin.height(), client.height())}) {
    // The range covers the part that does not fit: a skin 300 wide in a viewport 200 wide gives
    // 0..100, and a skin that fits gives 0..0.
    bar->setRange(0, std::max(skin_side - client_side, 0));
    bar->setPageStep(std::max(client_side, 1));
    bar->setSingleStep(kScrollLine);
  }
  // The children are moved against the scroll values instead of the viewport being scrolled.
  const QPoint origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  skin_->move(origin);
  animation_->move(origin);
}

// The deltas are ignored, because UpdateLayout rebuilds the position from the bar values.
void DeviceView::scrollContentsBy(int, int) { UpdateLayout(); }

void DeviceView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateLayout();
}

// The start animation

void DeviceView::PlayAnimation() {
  // A click while the clip is playing does not restart it.
  if (animation_timer_.isActive()) return;
  if (animation_->Play()) {
    animation_timer_.start(animation_ms_);
  } else {
    // A clip that does not play goes straight to the skin.
    FinishAnimation();
  }
}

void DeviceView::FinishAnimation() {
  // The timer is stopped here too, because this is also reached from a failed Play and not only
  // from the timeout.
  animation_timer_.stop();
  animation_->Close();
  animation_->hide();
  skin_->setVisible(!skin_->SkinSize().isEmpty());
  state_ = State::kSkin;
  UpdateLayout();
}

// Mouse and keys

void DeviceView::Click(QPoint skin_point, bool double_click) {
  if (state_ == State::kAnimation) {
    // During the animation any click only starts playback, or is ignored if playback is already
    // running.
    PlayAnimation();
    return;
  }
  if (state_ != State::kSkin || !definition_) return;
  if (edit_mode_) {
    if (double_click) {
      editor_.SelectAt(*definition_, skin_point);
      // A double click selects the button under the point, or none, and then shows its properties.
      ShowButtonProperties();
    } else {
      editor_.Press(*definition_, skin_point);
    }
    return;
  }
  // Clicks on buttons need a loaded deck and no roller drag under way.
  if (!has_deck_ || roller_) return;
  if (definition_->engine == kPenEngine) {
    // With the pen engine every click goes to the display, with the position made relative to the
    // display.
    skin_->display().Click(skin_point - skin_->display().pos());
    return;
  }
  const PhoneButton* button = definition_->buttons.FindAt(skin_point.x(), skin_point.y());
  if (!button || !button->event) return;
  if (*button->event == kRollerEvent) {
    // The roller event sends nothing on press; moves scroll and the release may select.
    roller_ = Roller{skin_point, skin_point, skin_point};
  } else {
    skin_->SendEvent(*button->event, true);
  }
}

void DeviceView::RollerMove(QPoint skin_point) {
  roller_->last = skin_point;
  // A positive delta means the pointer moved up. Once it is kRollerStep or more from the
  // reference, one scroll event is sent and the reference moves to the pointer, so each further
  // step counts afresh.
  const int delta = roller_->reference.y() - skin_point.y();
  if (delta > -kRollerStep && delta < kRollerStep) return;
  skin_->SendEvent(delta > 0 ? "Scroll Up" : "Scroll Down", false);
  roller_->reference = skin_point;
  roller_->start = QPoint(-1000, -1000);
}

// A press that moved less than kSelectSlack pixels up or down from where it
// began selects; after a scroll the start is far away, so a drag that
// scrolled never selects.
void DeviceView::RollerEnd() {
  if (!roller_) return;
  // The roller is copied and cleared before the event is sent, so any call back into the view sees
  // no roller.
  const Roller roller = *roller_;
  roller_.reset();
  if (std::abs(roller.last.y() - roller.start.y()) < kSelectSlack) skin_->SendEvent("Select Item", true);
}

void DeviceView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Click(ToSkin(event->position().toPoint()), false);
  } else if (event->button() == Qt::RightButton) {
    // A right press cancels only an editor drag; a roller drag ends on the button release.
    if (editor_.dragging()) editor_.Cancel();
  }
}

void DeviceView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Click(ToSkin(event->position().toPoint()), true);
}

void DeviceView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = ToSkin(event->position().toPoint());
  // A roller drag takes moves first, then an editor drag, and only otherwise is the cursor
  // updated.
  if (roller_) {
    RollerMove(point);
  } else if (editor_.dragging() && definition_) {
    editor_.Move(*definition_, point, skin_->SkinSize());
  } else {
    UpdateCursor(point);
  }
}

void DeviceView::mouseReleaseEvent(QMouseEvent* event) {
  if (roller_ && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
    // The release point becomes the last position, so a press released where it began selects.
    roller_->last = ToSkin(event->position().toPoint());
    RollerEnd();
  } else if (editor_.dragging() && definition_ && event->button() == Qt::LeftButton) {
    editor_.Release(*definition_);
  }
}

void DeviceView::keyPressEvent(QKeyEvent* event) {
  // Escape ends both kinds of drag and is not sent to the engine.
  if (event->key() == Qt::Key_Escape && (roller_ || editor_.dragging())) {
    RollerEnd();
    editor_.Cancel();
    return;
  }
  const auto code = VirtualKeyFor(event->key(), event->modifiers());
  if (!code) {
    // Keys with no mapping go to the scroll area, which can scroll with them.
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // Without a deck, mapped keys are taken and dropped; with one, a code of 40 is sent as "Key 40".
  if (has_deck_) {
    std::string name = "Key ";
    name += std::to_string(*code);
    skin_->SendEvent(name, true);
  }
}

// Losing the focus loses the mouse: a drag under way ends.
void DeviceView::focusOutEvent(QFocusEvent* event) {
  RollerEnd();
  editor_.Cancel();
  QAbstractScrollArea::focusOutEvent(event);
}

void DeviceView::UpdateCursor(QPoint skin_point) {
  Qt::CursorShape shape = Qt::ArrowCursor;
  const PhoneButton* button =
      definition_ ? definition_->buttons.FindAt(skin_point.x(), skin_point.y()) : nullptr;
  const PhoneDisplay& display = skin_->display();
  // Outside edit mode, a button other than the display shows a hand.
  if (!edit_mode_ && button && button->type != kButtonDisplay) {
    shape = Qt::PointingHandCursor;
  } else if (!display.isHidden() && display.geometry().contains(skin_point) &&
             display.SetsCursorAt(skin_point - display.pos())) {
    // The display has set its own cursor, so it is left as it is.
    return;
  } else if (edit_mode_) {
    // In edit mode only a handle of the selected button changes the cursor, using the table built
    // in handle order.
    if (const auto handle = editor_.HandleUnder(skin_point)) shape = kHandleCursors[*handle];
  }
  viewport()->setCursor(shape);
}

bool DeviceView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && definition_) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint point = ToSkin(help->pos());
    const PhoneButton* button = definition_->buttons.FindAt(point.x(), point.y());
    if (button && button->tool_tip && !button->tool_tip->empty()) {
      QToolTip::showText(help->globalPos(), ToQString(*button->tool_tip), viewport());
    } else {
      QToolTip::hideText();
      // Ignored with no tip to show; the event still counts as handled, so nothing else shows one.
      event->ignore();
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace zephyra::device

// The phone in its frame: a scrollable view holding the start animation and
// the skin window, which holds the display. Mouse clicks on the skin's
// buttons, a drag on the navigation roller, PC keys and the key message
// become named key events for the display's engine; an edit mode lets the
// user move, resize, add and delete the buttons.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "device/phone_definition.h"
#include "device/window/button_editor.h"
#include "device/window/start_animation.h"
#include "engines/text_entry/entry_clock.h"
#include "wml/browser/content_source.h"
#include "wml/browser/deck_document.h"

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::device {

class KeySoundSink;
class SkinWindow;

enum class ChangeAnswer { kYes, kNo, kCancel };
// Asks whether the button edits are kept; the program asks with a message
// box, tests answer directly.
using ChangeQuestion = std::function<ChangeAnswer(QWidget* parent)>;
// "Änderungen annehmen?" with Yes, No and Cancel.
ChangeAnswer AskAcceptChanges(QWidget* parent);

class DeviceView : public QAbstractScrollArea {
 public:
  enum class State { kCreated = 6, kAnimation = 7, kSkin = 8 };

  static constexpr int kAnimationMs = 3000;    // how long the start clip plays
  static constexpr int kScrollLine = 6;        // pixels of a line step
  static constexpr int kRollerStep = 11;       // pixels of roller drag per scroll
  static constexpr int kSelectSlack = 8;       // less vertical movement selects
  static constexpr int kPenEngine = 10;        // clicks go to the display
  static constexpr std::string_view kRollerEvent = "NaviRoller";

  // `env` and `source` must outlive the view: the phone's decks load through
  // `source`, its engines are chosen by the device of `env`.
  DeviceView(EnvironmentServices& env, wml::ContentSource& source, QWidget* parent = nullptr);
  ~DeviceView() override;

  void SetKeySounds(KeySoundSink* sounds);
  void SetAnimationLoader(AnimationLoader loader) { animation_loader_ = std::move(loader); }
  void SetChangeQuestion(ChangeQuestion question) { change_question_ = std::move(question); }
  // What the button properties command does with the selected button
  // (nothing unless set).
  void SetButtonProperties(std::function<void(PhoneButton*)> properties) { properties_ = std::move(properties); }
  // The clock the engines' text editors read; must outlive the view.
  void SetEntryClock(const engines::EntryClock& clock);
  // How long a start clip plays before the skin shows (kAnimationMs).
  void SetAnimationTime(int ms) { animation_ms_ = ms; }
  // Start animations are not offered (a picture of the phone is wanted).
  void SkipAnimation(bool skip) { skip_animation_ = skip; }

  // Shows a loaded definition: its skin (from the program folder's phones),
  // its indicator, the layout and, at the first definition, the start
  // animation. The definition must outlive the view or the next call.
  void LoadDefinition(PhoneDefinition& definition, std::string_view program_folder);
  // Loads a deck (or any location) into the phone and shows it; a failed
  // load empties the phone.
  void LoadLocation(std::string_view url);
  // Empties the phone: no deck, no display.
  void Empty();

  // The key message: the event of index `index`, or nothing.
  void PressKeyByIndex(long long index);

  // Edit mode on or off (command 1000). Leaving asks whether the edits are
  // kept; Cancel stays. Returns whether the view is in edit mode afterwards.
  bool SetEditMode(bool on);
  // Deletes the selected button (command 1002).
  void DeleteSelectedButton();
  // The selected button's properties (command 1001).
  void ShowButtonProperties();

  // The whole phone as it shows now: skin and display.
  QImage Shot();
  // Why the definition's skin could not be shown; empty when it is shown.
  const std::string& skin_reason() const { return skin_reason_; }

  State state() const { return state_; }
  bool has_deck() const { return has_deck_; }
  bool edit_mode() const { return edit_mode_; }
  bool animation_timer_runs() const { return animation_timer_.isActive(); }
  const ButtonEditor& editor() const { return editor_; }
  SkinWindow& skin() { return *skin_; }
  StartAnimation& animation() { return *animation_; }
  wml::DeckDocument& document() { return *document_; }
  // The skin point under a point of the view's viewport.
  QPoint ToSkin(QPoint viewport_point) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;

 private:
  struct Roller {
    QPoint start;      // where the press began; far away once it scrolled
    QPoint reference;  // where the last scroll step was taken
    QPoint last;       // where the mouse was last seen
  };

  void Click(QPoint skin_point, bool double_click);
  void PlayAnimation();
  void FinishAnimation();
  void RollerMove(QPoint skin_point);
  void RollerEnd();
  void UpdateLayout();
  void UpdateCursor(QPoint skin_point);

  EnvironmentServices& env_;
  std::unique_ptr<wml::DeckDocument> document_;
  PhoneDefinition* definition_ = nullptr;
  SkinWindow* skin_;
  std::string skin_reason_;
  StartAnimation* animation_;
  ButtonEditor editor_;
  State state_ = State::kCreated;
  QTimer animation_timer_;
  bool edit_mode_ = false;
  bool has_deck_ = false;
  bool skip_animation_ = false;
  int animation_ms_ = kAnimationMs;
  std::optional<Roller> roller_;
  AnimationLoader animation_loader_;
  ChangeQuestion change_question_ = AskAcceptChanges;
  std::function<void(PhoneButton*)> properties_;
};

}  // namespace zephyra::device

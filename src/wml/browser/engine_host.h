// Holds the engine that shows the current card and runs the display's update
// cycle: install an engine, let it fire its entry event, follow where that
// leads, then paint. Key events and timer ticks go through here too.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "wml/browser/browser_context.h"

namespace zephyra::wml {

class EngineHost {
 public:
  // Entry events that lead to yet another card are followed this many times
  // in one update cycle; a deck whose cards forward to each other in a loop
  // then stops on the card reached last instead of hanging the phone.
  static constexpr int kMaxEntryChain = 32;

  // `paint` is called with the engine to paint at the end of every cycle.
  using Painter = std::function<void(BrowserContext& engine)>;

  explicit EngineHost(Painter paint = {}, TimerHost* display = nullptr)
      : paint_(std::move(paint)), display_(display) {}

  // Replaces the current engine and runs the update cycle.
  void Install(std::unique_ptr<BrowserContext> engine);
  // Drops the current engine (the phone is emptied).
  void Release() { engine_.reset(); }
  // Hands a named key event to the engine; none changes nothing.
  void HandleEvent(std::string_view event);
  // Pen input: a click goes to the engine as a key event's answer does.
  void HandleClick(DisplayPoint point);
  // Whether the engine set the mouse cursor for `point`; otherwise the
  // window keeps its own.
  bool HandleSetCursor(DisplayPoint point) const { return engine_ && engine_->HandleSetCursor(point); }
  // A window timer: only the current engine's timer, while it is not busy,
  // becomes the key event "Timer". Returns whether it was delivered.
  bool HandleTimer(int id);

  BrowserContext* engine() const { return engine_.get(); }
  // Whether the last update cycle stopped at the chain bound.
  bool last_cycle_was_cut() const { return last_cycle_was_cut_; }

 private:
  void Apply(NextEngine next);
  void UpdateCycle();

  Painter paint_;
  TimerHost* display_;
  std::unique_ptr<BrowserContext> engine_;
  bool last_cycle_was_cut_ = false;
};

}  // namespace zephyra::wml

/*
 * Runs the update cycle for the current card engine. After an install or an event answer, it fires
 * entry events and follows any engine they lead to, up to a fixed chain length, then paints once.
 * Every engine it takes gets the display attached before its entry event fires.
 */
#include "wml/browser/engine_host.h"

namespace zephyra::wml {

void EngineHost::Install(std::unique_ptr<BrowserContext> engine) {
  if (!engine) return;
  engine_ = std::move(engine);
  engine_->AttachDisplay(display_);
  UpdateCycle();
}

void EngineHost::UpdateCycle() {
  last_cycle_was_cut_ = false;
  // Each step fires one entry event. At step 32 the loop stops without firing, and the engine
  // reached so far is painted.
  for (int step = 0; engine_; ++step) {
    if (step == kMaxEntryChain) {
      last_cycle_was_cut_ = true;
      break;
    }
    NextEngine next = engine_->FireEntryEvent();
    if (!next.HasEngine()) break;
    engine_ = next.TakeEngine();
    engine_->AttachDisplay(display_);
  }
  if (engine_ && paint_) paint_(*engine_);
}

void EngineHost::Apply(NextEngine next) {
  // A Repaint answer still runs the cycle, so the current engine's entry event fires again.
  if (next.IsNone()) return;
  if (next.HasEngine()) {
    engine_ = next.TakeEngine();
    engine_->AttachDisplay(display_);
  }
  UpdateCycle();
}

void EngineHost::HandleEvent(std::string_view event) {
  if (engine_) Apply(engine_->HandleEvent(event));
}

void EngineHost::HandleClick(DisplayPoint point) {
  if (engine_) Apply(engine_->HandleClick(point));
}

bool EngineHost::HandleTimer(int id) {
  // An id of -1 means the engine has no active timer, so nothing matches.
  if (!engine_ || engine_->ActiveTimerId() == -1 || id != engine_->ActiveTimerId()) return false;
  HandleEvent("Timer");
  return true;
}

}  // namespace zephyra::wml

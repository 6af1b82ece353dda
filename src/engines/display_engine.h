// The base of every display engine: the browser context of one card, shown
// on a display of a fixed number of text lines in the colour of its handset.
#pragma once

#include <cstdint>
#include <utility>

#include "engines/screen_record.h"
#include "engines/text_entry/entry_clock.h"
#include "wml/browser/browser_context.h"
#include "wml/environment/device_class.h"
#include "wml/environment/environment_services.h"

namespace zephyra::engines {

class DisplayEngine : public wml::BrowserContext {
 public:
  // The line count and colour come from the class row of the current device
  // type, or from the phone definition when it gives both.
  DisplayEngine(wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry);

  int lines() const { return lines_; }

  // The clock the text editors read the time of a key press from; the
  // system's clock unless the phone gives another.
  const EntryClock& clock() const { return *clock_; }
  void set_clock(const EntryClock& clock) { clock_ = &clock; }

  // What the last paint showed (empty before the first paint).
  const ScreenRecord& last_screen() const { return last_screen_; }

 protected:
  void set_last_screen(ScreenRecord record) { last_screen_ = std::move(record); }

 private:
  int lines_ = 6;
  const EntryClock* clock_ = &SystemClock();
  ScreenRecord last_screen_;
};

// The display look (lines, colour) of the current phone of `env`.
DisplayLook CurrentDisplayLook(const EnvironmentServices& env);

}  // namespace zephyra::engines

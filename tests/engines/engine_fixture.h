// A phone for engine tests: a deck document whose engines come from the
// engine factory and read a virtual clock, content held in memory, an engine
// host that paints on a fixed-metrics display of 96 x 65 pixels (1440 x 975
// twips) and counts its paints, and a display window that records its
// timers. Keys are pressed as `zephyra-wml render --keys` presses them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engines/display_engine.h"
#include "engines/engine_factory.h"
#include "engines/fixed_metrics_surface.h"
#include "engines/reference/nokia7110_engine.h"
#include "engines/screen_record.h"
#include "engines/text_entry/entry_clock.h"
#include "engines/text_entry/multi_tap.h"
#include "wml/browser/deck_document.h"
#include "wml/browser/engine_host.h"
#include "wml/environment/environment_services.h"

namespace zephyra::engines::testing {

inline std::string Deck(std::string_view body) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n<wml>" +
         std::string(body) + "</wml>";
}

// A WBMP picture of type 0, every pixel white (bit 1); sides below 128.
inline std::string Wbmp(int width, int height) {
  std::string bytes = {'\0', '\0', static_cast<char>(width), static_cast<char>(height)};
  bytes.append(static_cast<std::size_t>((width + 7) / 8 * height), '\xFF');
  return bytes;
}

class FakeTimerHost : public wml::TimerHost {
 public:
  bool WindowExists() const override { return true; }
  void StartTimer(int id, int interval_ms) override { started.push_back({id, interval_ms}); }
  void KillTimer(int id) override { killed.push_back(id); }
  std::vector<std::pair<int, int>> started;
  std::vector<int> killed;
};

class Phone : public ::testing::Test {
 protected:
  static constexpr const char* kDeckUrl = "http://h/d.wml";

  Phone()
      : doc(env, source),
        host(
            [this](wml::BrowserContext& engine) {
              ++paint_count;
              engine.Paint(*surface);
            },
            &display) {
    InstallEngineFactory(doc, clock);
    // The multi-tap state outlives engines; a test starts with none.
    MultiTapStateFor("Nokia7110Engine") = MultiTapState{};
  }

  // Loads `deck` and shows its first card as the phone does.
  void Show(std::string_view deck, std::string url = kDeckUrl) {
    source.Put(url, std::string(deck));
    wml::NextEngine next = doc.LoadLocation(url, "", true);
    ASSERT_TRUE(next.HasEngine()) << deck;
    host.Install(next.TakeEngine());
  }

  Nokia7110Engine& engine() {
    auto* shown = dynamic_cast<Nokia7110Engine*>(host.engine());
    EXPECT_NE(shown, nullptr);
    return *shown;
  }

  // Presses the keys of `keys` ("EVENT;EVENT;...") one after another through
  // the host; an item "+N" lets N milliseconds pass.
  void Press(std::string_view keys) {
    std::size_t start = 0;
    while (start <= keys.size()) {
      const std::size_t end = std::min(keys.find(';', start), keys.size());
      const std::string_view item = keys.substr(start, end - start);
      if (item.starts_with('+')) {
        clock.Advance(std::stoll(std::string(item.substr(1))));
      } else {
        host.HandleEvent(item);
      }
      start = end + 1;
    }
  }

  // The dump of the last paint.
  std::string Dump() { return FormatScreenDump(engine().last_screen()); }
  // Paints the current engine again.
  void Repaint() { engine().Paint(*surface); }

  EnvironmentServices env;
  VirtualEntryClock clock;
  wml::MemoryContentSource source;
  wml::DeckDocument doc;
  FakeTimerHost display;
  std::unique_ptr<PaintSurface> surface = std::make_unique<FixedMetricsSurface>(1440, 975);
  wml::EngineHost host;
  int paint_count = 0;
};

}  // namespace zephyra::engines::testing

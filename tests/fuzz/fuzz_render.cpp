// Any deck the checker accepts, laid out and painted by the reference engine
// on the fixed-metrics display as `zephyra-wml render` shows it: no crash,
// hang or leak; the dump lists the shown lines in ascending order; the focus
// index lies within the focusable runs shown (1 when there are none). A
// second paint that keeps the runs and one scrolled by a line must hold the
// same properties, and so must every screen after each of a few key events
// that the last bytes of the input choose.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engines/engine_factory.h"
#include "engines/fixed_metrics_surface.h"
#include "engines/reference/nokia7110_engine.h"
#include "engines/text_entry/entry_clock.h"
#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/browser/content_source.h"
#include "wml/browser/deck_document.h"
#include "wml/browser/engine_host.h"
#include "wml/environment/environment_services.h"
#include "wml/source/compiler.h"

namespace {

void CheckScreen(const zephyra::engines::Nokia7110Engine& engine) {
  long long last = 0;
  for (const auto& line : engine.last_screen().lines) {
    if (line.number <= last) __builtin_trap();
    last = line.number;
  }
  const int focusable = engine.visible_focusable();
  if (engine.focus_index() < 1 || engine.focus_index() > (focusable > 0 ? focusable : 1)) __builtin_trap();
  const bool card_shown = engine.last_screen().kind == zephyra::engines::ScreenKind::kCard;
  if (card_shown && engine.last_screen().lines_below != engine.lines_below()) __builtin_trap();
}

// The events a key byte stands for; "+" lets 1.6 seconds pass.
constexpr std::string_view kKeys[] = {
    "Scroll Up", "Scroll Down", "Select Item", "accept",   "prev",     "Timer",       "KeyPad 2",
    "KeyPad 7",  "KeyPad 0",    "KeyPad 1",    "KeyPad 11", "KeyPad Shift", "Key 65", "Key 8",
    "Key 222",   "+",           "Hallo",
};
constexpr std::size_t kMaxKeys = 24;

void PressKeys(std::string_view bytes, zephyra::wml::EngineHost& host, zephyra::engines::VirtualEntryClock& clock) {
  const std::size_t count = bytes.size() < kMaxKeys ? bytes.size() : kMaxKeys;
  for (const char byte : bytes.substr(bytes.size() - count)) {
    const std::string_view key = kKeys[static_cast<std::uint8_t>(byte) % std::size(kKeys)];
    if (key == "+") {
      clock.Advance(1600);
    } else {
      host.HandleEvent(key);
    }
    if (const auto* engine = dynamic_cast<const zephyra::engines::Nokia7110Engine*>(host.engine()))
      CheckScreen(*engine);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zephyra::EnvironmentServices env;
  zephyra::wml::WmlCompiler compiler(env);
  std::size_t line = 0;
  std::string binary;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  if (!CompileToBinary(compiler, source, line, binary)) return 0;

  zephyra::wml::MemoryContentSource content;
  zephyra::engines::VirtualEntryClock clock;
  zephyra::wml::DeckDocument document(env, content);
  zephyra::engines::InstallEngineFactory(document, clock);
  std::string table;
  if (!zephyra::wml::ReadBinaryDeck(document.nodes(), table, binary, "/deck")) __builtin_trap();
  zephyra::engines::FixedMetricsSurface surface(1440, 975);
  zephyra::wml::EngineHost host([&surface](zephyra::wml::BrowserContext& engine) { engine.Paint(surface); });
  host.Install(document.GoToCard(std::nullopt, nullptr).TakeEngine());
  auto* engine = dynamic_cast<zephyra::engines::Nokia7110Engine*>(host.engine());
  if (!engine) return 0;
  CheckScreen(*engine);

  engine->set_focus_index(engine->focus_index() + 1);
  engine->set_rebuild(false);
  engine->Paint(surface);
  CheckScreen(*engine);
  engine->set_scroll_offset(engine->scroll_offset() + 1);
  engine->Paint(surface);
  CheckScreen(*engine);
  PressKeys(source, host, clock);
  return 0;
}

/*
 * CreateEngine looks up the device class of the environment's device type, picks the maker named
 * by that class's engine in the built-engine table, and calls it. InstallEngineFactory registers a
 * factory that wraps CreateEngine and hands the given clock to every engine derived from
 * DisplayEngine. The factory captures the clock by reference.
 */
#include "engines/engine_factory.h"

#include <array>
#include <new>
#include <string_view>

#include "engines/display_engine.h"
#include "engines/reference/nokia7110_engine.h"
#include "wml/environment/device_class.h"
#include "wml/environment/environment_services.h"

namespace zephyra::engines {
namespace {

using Maker = std::unique_ptr<wml::BrowserContext> (*)(wml::DeckDocument&, const wml::DeckNode&, wml::EntryKind);

template <typename Engine>
std::unique_ptr<wml::BrowserContext> Make(wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry) {
  return std::make_unique<Engine>(owner, card, entry);
}

struct EngineClass {
  std::string_view name;  // as the device class table names it
  Maker make;
};

constexpr std::array<EngineClass, 1> kBuiltEngines = {{
    {"Nokia7110Engine", &Make<Nokia7110Engine>},
}};

Maker MakerFor(std::string_view name) {
  for (const EngineClass& engine : kBuiltEngines)
    if (engine.name == name) return engine.make;
  // Any name not in the table, including an empty one, gets the Nokia7110Engine maker.
  return &Make<Nokia7110Engine>;
}

}  // namespace

std::unique_ptr<wml::BrowserContext> CreateEngine(wml::DeckDocument& owner, const wml::DeckNode& card,
                                                  wml::EntryKind entry) {
  const Maker make = MakerFor(DeviceClassFor(owner.env().DeviceType()).engine);
  try {
    return make(owner, card, entry);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void InstallEngineFactory(wml::DeckDocument& document, const EntryClock& clock) {
  document.SetEngineFactory([&clock](wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry) {
    std::unique_ptr<wml::BrowserContext> engine = CreateEngine(owner, card, entry);
    // A null engine, or one not derived from DisplayEngine, is passed on unchanged with its own
    // clock.
    if (auto* display = dynamic_cast<DisplayEngine*>(engine.get())) display->set_clock(clock);
    return engine;
  });
}

}  // namespace zephyra::engines

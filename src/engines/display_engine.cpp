/*
 * Each display engine takes its line count and background from the look of the environment's
 * device, or from a default DeviceProfile when the environment has none.
 */
#include "engines/display_engine.h"

#include "wml/browser/deck_document.h"
#include "wml/environment/environment_services.h"

namespace zephyra::engines {

DisplayLook CurrentDisplayLook(const EnvironmentServices& env) {
  return DisplayLookFor(env.device().value_or(DeviceProfile{}));
}

DisplayEngine::DisplayEngine(wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry)
    : BrowserContext(owner, card, entry) {
  const DisplayLook look = CurrentDisplayLook(owner.env());
  lines_ = look.lines;
  set_background(look.background);
}

}  // namespace zephyra::engines

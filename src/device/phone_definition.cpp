#include "device/phone_definition.h"

namespace zephyra::device {

void PhoneDefinition::Clear() {
  buttons.Clear();
  name.reset();
  skin_file.reset();
  animation_path.reset();
  folder.reset();
  preset_skin.reset();
  display_settings = 0;
  // A definition without "UseSimulator" gets the default engine, not the one
  // of the phone loaded before.
  engine = 1;
  modified = 0;
}

}  // namespace zephyra::device

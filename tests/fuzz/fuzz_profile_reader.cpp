// Arbitrary bytes as a profile file and as a phone definition: reading keys
// and loading the definition must succeed or fail, never crash, hang or
// build more buttons than the file has sections.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/profile_reader.h"
#include "device/definition_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zephyra::ProfileDocument doc(text);
  for (const char* section : {"q4vixWapProject", "Deck1", "Button1", ""}) {
    for (const char* key : {"Name", "Buttons", "Dimension", "File", ""}) {
      if (const auto value = doc.Value(section, key); value && value->size() >= zephyra::kProfileValueBuffer) {
        __builtin_trap();
      }
      (void)doc.Integer(section, key);
    }
  }

  zephyra::device::PhoneDefinition definition;
  zephyra::device::DefinitionLoadOptions options;
  options.program_folder = "/nonexistent";
  options.start_pages = [](const std::string&, const std::string&) {};
  (void)zephyra::device::LoadDefinitionText(definition, "a\\b.qwp", text, options);
  // Each button but the last needs its own "Dimension" line in the file.
  if (definition.buttons.size() > size / 10 + 1) __builtin_trap();
  return 0;
}

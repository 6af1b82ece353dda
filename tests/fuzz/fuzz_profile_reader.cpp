// Arbitrary bytes as a profile file, a settings file and a phone definition:
// reading keys and loading the definition must succeed or fail, never crash,
// hang or build more buttons than the file has sections; a failed load names
// the file, and every entry found has its line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/profile_reader.h"
#include "base/settings_store.h"
#include "device/definition_loader.h"
#include "server/page_host_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zephyra::ProfileDocument doc(text);
  for (const char* section : {"q4vixWapProject", "Deck1", "Button1", ""}) {
    for (const char* key : {"Name", "Buttons", "Dimension", "File", ""}) {
      if (const auto value = doc.Value(section, key); value && value->size() >= zephyra::kProfileValueBuffer) {
        __builtin_trap();
      }
      (void)doc.Integer(section, key);
      // An entry that is found has a line within the text.
      const std::optional<std::size_t> line = doc.Line(section, key);
      if (line.has_value() != doc.Find(section, key).has_value() || (line && (*line == 0 || *line > size))) {
        __builtin_trap();
      }
    }
  }

  // The same bytes as the settings store's file.
  const zephyra::SettingsValues settings(text);
  (void)settings.HasKey("SOFTWARE\\TERVALA");
  (void)settings.Text("SOFTWARE\\TERVALA", "DefaultPhone");
  (void)settings.Number("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "ProxyEnable");
  // The local page host reads its configuration from such a file too.
  const zephyra::server::PageHostConfig config = zephyra::server::LoadPageHostConfig(settings, "/nonexistent");
  if (config.port == 0) __builtin_trap();

  zephyra::device::PhoneDefinition definition;
  zephyra::device::DefinitionLoadOptions options;
  options.program_folder = "/nonexistent";
  options.start_pages = [](const std::string&, const std::string&) {};
  const zephyra::Status loaded = zephyra::device::LoadDefinitionText(definition, "a\\b.qwp", text, options);
  // A failure names the file.
  if (!loaded && loaded.reason().rfind("a\\b.qwp: ", 0) != 0) __builtin_trap();
  // Each button but the last needs its own "Dimension" line in the file.
  if (definition.buttons.size() > size / 10 + 1) __builtin_trap();
  return 0;
}

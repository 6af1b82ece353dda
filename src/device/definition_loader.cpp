#include "device/definition_loader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/file_io.h"
#include "base/path_service.h"
#include "base/profile_reader.h"
#include "images/picture_file.h"

namespace zephyra::device {
namespace {

// Whether a text starts, after blanks and one sign, with a digit.
bool HoldsNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// "(r,g,b)": three numbers after the first "(", with a ")" after the third;
// components beyond 0..255 are held at those ends.
std::optional<std::uint32_t> ParseBackColor(std::string_view value) {
  const std::size_t open = value.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view rest = value.substr(open + 1);
  const std::size_t first = rest.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = rest.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  if (rest.find(')', second + 1) == std::string_view::npos) return std::nullopt;
  auto component = [](std::string_view text) {
    return static_cast<std::uint32_t>(std::clamp(ProfileInteger(text), 0, 255));
  };
  return component(rest.substr(0, first)) | component(rest.substr(first + 1)) << 8 |
         component(rest.substr(second + 1)) << 16;
}

// "left,top,right,bottom".
std::optional<ButtonRect> ParseDimension(std::string_view value) {
  std::array<std::int32_t, 4> n{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (start > value.size()) return std::nullopt;
    std::size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view part = value.substr(start, comma - start);
    if (!HoldsNumber(part)) return std::nullopt;
    n[i] = ProfileInteger(part);
    start = comma + 1;
  }
  return ButtonRect{n[0], n[1], n[2], n[3]};
}

// The folder part of a path: up to its last "\", else its last "/", else none.
std::string FolderOf(std::string_view path) {
  std::size_t cut = path.rfind('\\');
  if (cut == std::string_view::npos) cut = path.rfind('/');
  if (cut == std::string_view::npos) return std::string();
  return std::string(path.substr(0, cut));
}

bool Load(PhoneDefinition& def, std::string_view path, const ProfileDocument& file,
          const DefinitionLoadOptions& options) {
  def.Clear();
  def.folder = FolderOf(path);

  const std::string_view project = kProjectSection;
  if (!file.Value(project, "Version")) return false;
  const std::optional<int> date = file.Integer(project, "CreationDate");
  if (!date) return false;
  def.creation_date = *date;
  const std::optional<int> time = file.Integer(project, "CreationTime");
  if (!time) return false;
  def.creation_time = *time;
  def.name = file.Value(project, "Name");
  if (!def.name) return false;
  def.skin_file = file.Value(project, "Device");
  if (!def.skin_file) return false;
  const std::optional<int> buttons = file.Integer(project, "Buttons");
  if (!buttons) return false;

  if (const std::optional<int> engine = file.Integer(project, "UseSimulator")) def.engine = *engine;
  if (const std::optional<std::string> color = file.Value(project, "BackColor")) {
    if (const std::optional<std::uint32_t> rgb = ParseBackColor(*color)) {
      def.back_color = *rgb;
      ++def.display_settings;
    }
  }
  if (const std::optional<int> lines = file.Integer(project, "Lines")) {
    def.lines = std::max(*lines, 2);
    ++def.display_settings;
  }
  if (const std::optional<std::string> avi = file.Value(project, "Avi")) {
    def.animation_path = options.program_folder + "\\graphics\\" + *avi;
  }

  const std::optional<std::string> deck = file.Value("Deck1", "File");
  if (!deck) return false;
  const std::optional<std::string> html = file.Value("Deck1", "HtmlFile");
  if (!html) return false;

  for (int n = 1; n <= *buttons; ++n) {
    PhoneButton& button = def.buttons.Add({});
    const std::string section = "Button" + std::to_string(n);
    const std::optional<std::string> dimension = file.Value(section, "Dimension");
    if (!dimension) return false;
    const std::optional<ButtonRect> rect = ParseDimension(*dimension);
    if (!rect) return false;
    button.rect = *rect;
    const std::optional<int> type = file.Integer(section, "Type");
    if (!type) return false;
    button.type = *type;
    button.event = file.Value(section, "Event");
    button.tool_tip = file.Value(section, "ToolTip");
    button.delayed_event = file.Value(section, "DelayedEvent");
  }

  if (options.start_pages) {
    options.start_pages(options.phone_start_address.empty() ? *deck : options.phone_start_address,
                        options.web_start_address.empty() ? *html : options.web_start_address);
  }
  return true;
}

}  // namespace

bool LoadDefinitionText(PhoneDefinition& definition, std::string_view path, std::string_view text,
                        const DefinitionLoadOptions& options) {
  if (options.request_in_progress) return false;
  return Load(definition, path, ProfileDocument(text), options);
}

bool LoadDefinition(PhoneDefinition& definition, std::string_view path,
                    const DefinitionLoadOptions& options) {
  if (options.request_in_progress) return false;
  // A file that cannot be read has no keys: the load fails at "Version".
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path).ToOptional().value_or(std::vector<std::uint8_t>());
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return Load(definition, path, ProfileDocument(text), options);
}

std::string DefaultPhoneFile(const SettingsStore& settings, std::string_view program_folder) {
  const std::string folder(program_folder);
  const std::string phone = settings.ReadText(kApplicationKey, kDefaultPhoneValue).value_or("");
  if (!phone.empty()) {
    std::string path = folder + "\\Phones\\" + phone + ".qwp";
    if (ProbePath(path) != PathState::kMissing) return ResolvePath(path);
  }
  return ResolvePath(folder + "\\Startup\\Startup.qwp");
}

std::string_view LastPathPart(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::optional<images::DeviceBitmap> LoadSkinBitmap(PhoneDefinition& definition,
                                                   std::string_view program_folder) {
  if (definition.preset_skin) {
    std::optional<images::DeviceBitmap> preset = std::move(definition.preset_skin);
    definition.preset_skin.reset();
    return preset;
  }
  if (!definition.skin_file) return std::nullopt;
  const std::string path =
      std::string(program_folder) + "/phones/" + std::string(LastPathPart(*definition.skin_file));
  std::optional<images::Picture> picture = images::LoadPictureFile(path);
  if (!picture) return std::nullopt;
  return std::move(picture->bitmap);
}

}  // namespace zephyra::device

/*
 * Reads a phone definition from a profile document into a PhoneDefinition, picks the definition
 * file to open at start, and loads the skin bitmap a definition names. Both public load functions
 * refuse while a content request runs, then reach Load. Load clears the definition through
 * StartLoad and reads the required project entries, the optional display entries, the required
 * deck entries and one section per button, in that order, stopping at the first failure.
 * DefinitionEntries turns a missing or malformed entry into an error that starts with the file's
 * path. Only a load that gets through every entry calls the start_pages callback.
 */
#include "device/definition_loader.h"

#include <algorithm>
#include <array>

#include "base/path_service.h"
#include "base/profile_reader.h"
#include "images/picture_file.h"

namespace zephyra::device {
namespace {

// Whether a text starts, after blanks and one sign, with a digit.
bool HoldsNumber(std::string_view text) {
  // Only spaces and tabs count as blanks, and an empty or all-blank text fails: " -7" passes,
  // while "+x" and "" do not.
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
  // Text before the first "(" is ignored, so "rgb(1,2,3)" is read like "(1,2,3)".
  const std::string_view rest = value.substr(open + 1);
  const std::size_t first = rest.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = rest.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  // The ")" only has to come somewhere after the second comma; nothing after it is read.
  if (rest.find(')', second + 1) == std::string_view::npos) return std::nullopt;
  auto component = [](std::string_view text) {
    return static_cast<std::uint32_t>(std::clamp(ProfileInteger(text), 0, 255));
  };
  // Each component is handed the text from its own start to the end of the value, for example
  // "16)" for blue in "(300,-5,16)". If those convert to 300, -5 and 16, the clamp gives 255 | 0
  // << 8 | 16 << 16, with red in the low byte.
  return component(rest.substr(0, first)) | component(rest.substr(first + 1)) << 8 |
         component(rest.substr(second + 1)) << 16;
}

// "left,top,right,bottom".
std::optional<ButtonRect> ParseDimension(std::string_view value) {
  std::array<std::int32_t, 4> n{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < n.size(); ++i) {
    // start passes the end only when fewer than four parts exist. For "1,2,3" the third part runs
    // to the end (5), start becomes 6, and the fourth round fails.
    if (start > value.size()) return std::nullopt;
    std::size_t comma = value.find(',', start);
    // The last part runs to the end of the text, and text after a fourth comma is never read:
    // "1,2,3,4,5" gives 1,2,3,4.
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view part = value.substr(start, comma - start);
    // An empty or non-numeric part, as in "1,,3,4", fails the whole value.
    if (!HoldsNumber(part)) return std::nullopt;
    n[i] = ProfileInteger(part);
    start = comma + 1;
  }
  return ButtonRect{n[0], n[1], n[2], n[3]};
}

// The folder part of a path: up to its last "\", else its last "/", else none.
std::string FolderOf(std::string_view path) {
  // A backslash anywhere wins over any slash, so "a/b\c/d" gives "a/b". A bare file name gives an
  // empty folder, which still counts as set in the definition.
  std::size_t cut = path.rfind('\\');
  if (cut == std::string_view::npos) cut = path.rfind('/');
  if (cut == std::string_view::npos) return std::string();
  return std::string(path.substr(0, cut));
}

// The entries of one definition file, with reasons that name the file.
class DefinitionEntries {
 public:
  // Keeps a reference to the document and a view of the path, so it must not outlive either; Load
  // only uses it as a local.
  DefinitionEntries(const ProfileDocument& file, std::string_view path) : file_(file), path_(path) {}

  // A required text: a missing one fails.
  Result<std::string> Text(std::string_view section, std::string_view key) const {
    std::optional<std::string> value = file_.Value(section, key);
    if (!value) return Fail(Describe(section, key) + " is missing");
    return std::move(*value);
  }

  // A required number (converted as the profile read converts it).
  Result<int> Integer(std::string_view section, std::string_view key) const {
    const Result<std::string> text = Text(section, key);
    if (!text) return text.error();
    return ProfileInteger(*text);
  }

  // An entry that is present but does not hold what it must.
  Error Malformed(std::string_view section, std::string_view key, std::string_view what) const {
    const std::string reason = Describe(section, key) + " " + std::string(what);
    const std::optional<std::size_t> line = file_.Line(section, key);
    // When the entry's line is known, the reason takes the form ErrorAtLine gives it; in both
    // cases Fail puts the path in front.
    return Fail(line ? ErrorAtLine(*line, reason).reason() : reason);
  }

 private:
  static std::string Describe(std::string_view section, std::string_view key) {
    return "entry \"" + std::string(key) + "\" of section [" + std::string(section) + "]";
  }
  Error Fail(const std::string& reason) const { return Error(std::string(path_) + ": " + reason); }

  const ProfileDocument& file_;
  std::string_view path_;
};

// What every load does first, also one that cannot read its file.
void StartLoad(PhoneDefinition& def, std::string_view path) {
  // Clearing first means that a load which stops early leaves only what this file supplied.
  def.Clear();
  def.folder = FolderOf(path);
}

Status Load(PhoneDefinition& def, std::string_view path, const ProfileDocument& file,
            const DefinitionLoadOptions& options) {
  StartLoad(def, path);
  const DefinitionEntries entries(file, path);

  const std::string_view project = kProjectSection;
  // Version only has to be present; its text is not kept.
  if (const Result<std::string> version = entries.Text(project, "Version"); !version) return version.error();
  const Result<int> date = entries.Integer(project, "CreationDate");
  if (!date) return date.error();
  def.creation_date = *date;
  const Result<int> time = entries.Integer(project, "CreationTime");
  if (!time) return time.error();
  def.creation_time = *time;
  Result<std::string> name = entries.Text(project, "Name");
  if (!name) return name.error();
  def.name = std::move(*name);
  Result<std::string> device = entries.Text(project, "Device");
  if (!device) return device.error();
  def.skin_file = std::move(*device);
  // The button count is used only after the deck entries, so a missing deck entry fails the load
  // before any button is added.
  const Result<int> buttons = entries.Integer(project, "Buttons");
  if (!buttons) return buttons.error();

  // None of the optional entries below can fail the load; an absent or unparsable one leaves the
  // value that Clear set.
  if (const std::optional<int> engine = file.Integer(project, "UseSimulator")) def.engine = *engine;
  if (const std::optional<std::string> color = file.Value(project, "BackColor")) {
    if (const std::optional<std::uint32_t> rgb = ParseBackColor(*color)) {
      def.back_color = *rgb;
      ++def.display_settings;
    }
  }
  if (const std::optional<int> lines = file.Integer(project, "Lines")) {
    // Lines below 2 are raised, so "Lines=1" and "Lines=-3" both give 2.
    def.lines = std::max(*lines, 2);
    ++def.display_settings;
  }
  if (const std::optional<std::string> avi = file.Value(project, "Avi")) {
    // The animation is always looked up under the program folder's graphics folder, whatever
    // folder the definition is in.
    def.animation_path = options.program_folder + "\\graphics\\" + *avi;
  }

  // Both deck entries are required, even when the options give start addresses that would replace
  // them.
  const Result<std::string> deck = entries.Text("Deck1", "File");
  if (!deck) return deck.error();
  const Result<std::string> html = entries.Text("Deck1", "HtmlFile");
  if (!html) return html.error();

  // A count of zero or less reads no button sections. Button1 is read first, and since Add puts
  // each button at the front, it ends up last in the list.
  for (int n = 1; n <= *buttons; ++n) {
    // The button is added before its entries are checked, so a load that fails in this section
    // leaves it in the list with its default fields.
    PhoneButton& button = def.buttons.Add({});
    const std::string section = "Button" + std::to_string(n);
    const Result<std::string> dimension = entries.Text(section, "Dimension");
    if (!dimension) return dimension.error();
    const std::optional<ButtonRect> rect = ParseDimension(*dimension);
    if (!rect) return entries.Malformed(section, "Dimension", "does not hold four numbers separated by \",\"");
    button.rect = *rect;
    const Result<int> type = entries.Integer(section, "Type");
    if (!type) return type.error();
    button.type = *type;
    // Event, ToolTip and DelayedEvent are optional and stay empty when absent.
    button.event = file.Value(section, "Event");
    button.tool_tip = file.Value(section, "ToolTip");
    button.delayed_event = file.Value(section, "DelayedEvent");
  }

  // Reached only after every required entry was found. A non-empty application address replaces
  // the file's deck or HTML page.
  if (options.start_pages) {
    options.start_pages(options.phone_start_address.empty() ? *deck : options.phone_start_address,
                        options.web_start_address.empty() ? *html : options.web_start_address);
  }
  return {};
}

Error RequestInProgress() { return Error("a content request is in progress"); }

}  // namespace

Status LoadDefinitionText(PhoneDefinition& definition, std::string_view path, std::string_view text,
                          const DefinitionLoadOptions& options) {
  // Returns before touching the definition, so the phone loaded before stays as it was.
  if (options.request_in_progress) return RequestInProgress();
  return Load(definition, path, ProfileDocument(text), options);
}

Status LoadDefinition(PhoneDefinition& definition, std::string_view path,
                      const DefinitionLoadOptions& options) {
  if (options.request_in_progress) return RequestInProgress();
  const Result<ProfileDocument> file = ReadProfileFile(path);
  if (!file) {
    // A file that cannot be read has no entries: the definition is cleared
    // as by every load, and the reason says why the file was not read.
    StartLoad(definition, path);
    // The read's own error is returned unchanged, without the path prefix that DefinitionEntries
    // adds.
    return file.error();
  }
  return Load(definition, path, *file, options);
}

std::string DefaultPhoneFile(const SettingsStore& settings, std::string_view program_folder) {
  const std::string folder(program_folder);
  // A missing stored value reads as empty and leads to the startup file.
  const std::string phone = settings.ReadText(kApplicationKey, kDefaultPhoneValue).value_or("");
  if (!phone.empty()) {
    std::string path = folder + "\\Phones\\" + phone + ".qwp";
    // Any state other than missing counts as found.
    if (ProbePath(path) != PathState::kMissing) return ResolvePath(path);
  }
  return ResolvePath(folder + "\\Startup\\Startup.qwp");
}

std::string_view LastPathPart(std::string_view path) {
  // Both separators count, whichever comes last: "C:\skins/p.bmp" gives "p.bmp", and a name ending
  // in a separator gives an empty part.
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

Result<images::DeviceBitmap> LoadSkinBitmap(PhoneDefinition& definition, std::string_view program_folder) {
  if (definition.preset_skin) {
    images::DeviceBitmap preset = std::move(*definition.preset_skin);
    // The preset is moved out and reset, so a second call reads the file instead.
    definition.preset_skin.reset();
    return preset;
  }
  if (!definition.skin_file) return Error("the definition names no skin picture (entry \"Device\")");
  // Only the last part of Device is kept, so a Device value of "C:\Old\Phones\x.bmp" loads
  // program_folder + "/phones/x.bmp".
  const std::string path =
      std::string(program_folder) + "/phones/" + std::string(LastPathPart(*definition.skin_file));
  Result<images::Picture> picture = images::LoadPictureFile(path);
  if (!picture) return Error("cannot load the skin picture " + path + ": " + picture.reason());
  return std::move(picture->bitmap);
}

}  // namespace zephyra::device

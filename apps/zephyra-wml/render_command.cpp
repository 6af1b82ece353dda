#include "render_command.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "deck_commands.h"
#include "base/path_service.h"
#include "engines/display_engine.h"
#include "engines/engine_factory.h"
#include "engines/fixed_metrics_surface.h"
#include "engines/key_script.h"
#include "engines/qt/qt_surface.h"
#include "engines/text_entry/entry_clock.h"
#include "location_commands.h"
#include "wml/browser/deck_document.h"
#include "wml/browser/engine_host.h"
#include "wml/environment/environment_services.h"

namespace zephyra::cli {
namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kMaxDisplaySide = 4096;  // pixels

struct RenderOptions {
  std::string deck;
  std::vector<engines::KeyItem> keys;
  int type = 1;
  int width = 96;  // pixels
  int height = 65;
  bool fixed_metrics = false;
  bool header_dump = false;
  std::optional<std::string> png;  // else the text dump
};

bool Usage(const char* what) {
  std::fprintf(stderr, "zephyra-wml render: %s, see --help\n", what);
  return false;
}

std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "WxH" in pixels.
bool ParseDisplay(std::string_view text, RenderOptions& options) {
  const auto x = text.find('x');
  const auto width = ParseNumber(text.substr(0, x));
  const auto height = x == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kMaxDisplaySide || *height > kMaxDisplaySide)
    return Usage("--display needs WIDTHxHEIGHT in pixels, each from 1 to 4096");
  options.width = *width;
  options.height = *height;
  return true;
}

// A type number outside the range of int serves as any other number
// outside 1 to 10 does.
bool ParseType(std::string_view text, RenderOptions& options) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return Usage("--type needs a whole number");
  options.type = ParseNumber(text).value_or(0);
  return true;
}

// "EVENT;EVENT;...": every piece between the ";" is an item, used exactly as
// written.
bool ParseKeys(std::string_view text, RenderOptions& options) {
  auto keys = engines::ParseKeyScript(text);
  if (!keys) return Usage(keys.reason().c_str());
  options.keys = std::move(*keys);
  return true;
}

std::optional<RenderOptions> ParseRenderArgs(const Args& args) {
  const auto parsed =
      ParseArgs("render", args, {"--type", "--display", "--metrics", "--keys", "-o"}, 1, {}, {"--text", "--header-dump"});
  if (!parsed) return std::nullopt;
  RenderOptions options;
  options.deck = parsed->positional[0];
  options.header_dump = parsed->flags.contains("--header-dump");
  const auto& given = parsed->options;
  if (!options.header_dump && given.contains("-o") == parsed->flags.contains("--text")) {
    Usage("give either -o OUT.png or --text");
    return std::nullopt;
  }
  if (given.contains("-o")) options.png = given.at("-o");
  if (given.contains("--type") && !ParseType(given.at("--type"), options)) return std::nullopt;
  if (given.contains("--display") && !ParseDisplay(given.at("--display"), options)) return std::nullopt;
  if (given.contains("--keys") && !ParseKeys(given.at("--keys"), options)) return std::nullopt;
  if (given.contains("--metrics")) {
    if (given.at("--metrics") != "fixed") {
      Usage("--metrics takes only \"fixed\"");
      return std::nullopt;
    }
    options.fixed_metrics = true;
  }
  return options;
}

// The display painted on: the fixed-metrics surface for a dump with fixed
// metrics, the Qt surface (which can be saved as a PNG) for everything else.
struct Display {
  std::unique_ptr<engines::PaintSurface> surface;
  engines::QtSurface* qt = nullptr;
};

Display MakeDisplay(const RenderOptions& options) {
  Display display;
  if (!options.png && options.fixed_metrics) {
    display.surface = std::make_unique<engines::FixedMetricsSurface>(
        options.width * 1440 / kPixelsPerInch, options.height * 1440 / kPixelsPerInch, kPixelsPerInch, kPixelsPerInch);
    return display;
  }
  auto qt = std::make_unique<engines::QtSurface>(
      options.width, options.height, options.fixed_metrics ? engines::MetricsMode::kFixed : engines::MetricsMode::kFonts,
      kPixelsPerInch, kPixelsPerInch);
  display.qt = qt.get();
  display.surface = std::move(qt);
  return display;
}

bool WriteDump(const engines::DisplayEngine& engine) {
  const std::string text = Cp1252ToUtf8(engines::FormatScreenDump(engine.last_screen()));
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
  std::fputs("zephyra-wml render: cannot write the dump\n", stderr);
  return false;
}

bool WritePng(const engines::QtSurface& surface, const std::string& path) {
  const Status saved = surface.SavePng(path);
  if (saved) return true;
  std::fprintf(stderr, "zephyra-wml: cannot write %s: %s\n", path.c_str(), saved.reason().c_str());
  return false;
}

// Shows the location as a phone loads it (a file, or an http:// or https://
// location with the handset's requests and the error decks): its card
// entered and the engine installed through the update cycle, which paints
// it; then the keys are pressed.
int Render(const RenderOptions& options, const std::string& location) {
  EnvironmentServices env;
  SetUpPhoneEnvironment(env, options.type);
  const auto source = MakeReportingSource("render", env);
  engines::VirtualEntryClock clock;
  wml::DeckDocument document(env, *source);
  engines::InstallEngineFactory(document, clock);
  const Display display = MakeDisplay(options);
  wml::EngineHost host([&display](wml::BrowserContext& engine) { engine.Paint(*display.surface); });
  host.Install(document.LoadLocation(location, "", true).TakeEngine());
  // The keys go to the engine one after another as the device window hands
  // them over: an answer of none changes nothing, anything else goes through
  // the update cycle, which paints.
  engines::RunKeyScript(options.keys, [&host](std::string_view key) { host.HandleEvent(key); }, clock);
  const auto* shown = dynamic_cast<const engines::DisplayEngine*>(host.engine());
  if (!shown) {
    PrintFileReason("render", options.deck, "no card to show");
    return kExitFailed;
  }
  if (options.png) return WritePng(*display.qt, *options.png) ? kExitOk : kExitFailed;
  return WriteDump(*shown) ? kExitOk : kExitFailed;
}

}  // namespace

int RunRender(const Args& args) {
  const auto options = ParseRenderArgs(args);
  if (!options) return kExitUsage;
  if (options->header_dump) return PrintHeaderDump("render", options->deck, options->type);
  if (IsHttpLocation(options->deck)) return Render(*options, options->deck);
  if (options->png && !OutputIsNotInput("render", options->deck, *options->png)) return kExitUsage;
  // A deck file keeps its own messages: one that cannot be read, or fails
  // the check, is not shown at all.
  const auto source = ReadInput(options->deck);
  if (!source) return kExitUnreadable;
  if (const int checked = CheckDeck(*source, nullptr, stderr); checked != kExitOk) return checked;
  return Render(*options, AbsolutePath(options->deck));
}

}  // namespace zephyra::cli

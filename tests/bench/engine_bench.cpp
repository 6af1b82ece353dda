// The reference engine: layout plus paint of the first card of a deck of
// about 2 KB (a title, a softkey, paragraphs of text with links and italics,
// an input field), as every paint after a key does, on the fixed-metrics
// surface and on the Qt surface with real fonts and with fixed metrics.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engines/engine_factory.h"
#include "engines/fixed_metrics_surface.h"
#include "engines/qt/qt_surface.h"
#include "wml/browser/content_source.h"
#include "wml/browser/deck_document.h"
#include "wml/environment/environment_services.h"

namespace {

using namespace zephyra;

std::string TwoKilobyteDeck() {
  std::string cards =
      "<card id=\"c0\" title=\"Nachrichten\"><do type=\"accept\" label=\"Mehr\"><go href=\"#c1\"/></do>"
      "<p align=\"center\"><b>Heute</b></p><p>";
  for (int i = 0; cards.size() < 1900; ++i) {
    const std::string n = std::to_string(i);
    cards += "Meldung " + n + ": Ein kurzer Text mit <a href=\"#c1\">Link " + n + "</a> und <i>mehr</i>.<br/>";
  }
  cards += "<input name=\"q\" value=\"Suche\"/></p></card><card id=\"c1\"><p>x</p></card>";
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n<wml>" + cards +
         "</wml>";
}

// 0: fixed-metrics surface; 1: Qt with real fonts; 2: Qt with fixed metrics.
std::unique_ptr<engines::PaintSurface> MakeSurface(int kind) {
  if (kind == 0) return std::make_unique<engines::FixedMetricsSurface>(1440, 975);
  return std::make_unique<engines::QtSurface>(
      96, 65, kind == 1 ? engines::MetricsMode::kFonts : engines::MetricsMode::kFixed);
}

void BM_LayoutAndPaint(benchmark::State& state) {
  EnvironmentServices env;
  wml::MemoryContentSource source;
  source.Put("http://h/d.wml", TwoKilobyteDeck());
  wml::DeckDocument document(env, source);
  engines::InstallEngineFactory(document);
  auto engine = document.LoadLocation("http://h/d.wml", "", true).TakeEngine();
  if (!engine) {
    state.SkipWithError("the deck did not load");
    return;
  }
  const auto surface = MakeSurface(static_cast<int>(state.range(0)));
  for (auto _ : state) engine->Paint(*surface);
}
BENCHMARK(BM_LayoutAndPaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

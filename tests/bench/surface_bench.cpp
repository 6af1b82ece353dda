// The Qt drawing surface: selecting a font and measuring its 256 character
// widths, as the engines do for every font of a paint, and drawing one line
// of a card, with real fonts and with fixed metrics.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engines/qt/qt_surface.h"

namespace {

using zephyra::engines::FontRequest;
using zephyra::engines::MetricsMode;
using zephyra::engines::QtSurface;

// The fonts of one paint of the default display: plain, big, small, bold,
// a link and the softkey bar.
std::array<FontRequest, 6> CardFonts() {
  std::array<FontRequest, 6> fonts;
  const std::array<int, 6> heights = {162, 216, 121, 162, 162, 129};
  for (std::size_t i = 0; i < fonts.size(); ++i) fonts[i].cell_height = heights[i];
  fonts[3].weight = 900;
  fonts[4].underline = true;
  return fonts;
}

MetricsMode ModeOf(const benchmark::State& state) {
  return state.range(0) == 0 ? MetricsMode::kFonts : MetricsMode::kFixed;
}

// A font selected again, as at every paint: its widths are known.
void BM_SelectFontAndMeasure(benchmark::State& state) {
  QtSurface surface(96, 65, ModeOf(state));
  const std::array<FontRequest, 6> fonts = CardFonts();
  std::size_t next = 0;
  for (auto _ : state) {
    surface.SelectFont(fonts[next]);
    next = (next + 1) % fonts.size();
    int total = surface.Metrics().height;
    for (int c = 0; c < 256; ++c) total += surface.CharWidth(static_cast<std::uint8_t>(c));
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SelectFontAndMeasure)->Arg(0)->Arg(1)->ArgName("fixed");

// A font selected for the first time on a new display: resolving the face,
// finding the size of its cell and measuring every character.
void BM_FirstSelectFontAndMeasure(benchmark::State& state) {
  const std::array<FontRequest, 6> fonts = CardFonts();
  std::size_t next = 0;
  for (auto _ : state) {
    QtSurface surface(96, 65, MetricsMode::kFonts);
    surface.SelectFont(fonts[next]);
    next = (next + 1) % fonts.size();
    int total = surface.Metrics().height;
    for (int c = 0; c < 256; ++c) total += surface.CharWidth(static_cast<std::uint8_t>(c));
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FirstSelectFontAndMeasure);

// One full line of the default display, opaque on its background.
void BM_DrawTextLine(benchmark::State& state) {
  QtSurface surface(96, 65, ModeOf(state));
  FontRequest font;
  font.cell_height = 162;
  surface.SelectFont(font);
  const std::string line = "Sch\xF6nen Tag, Welt";
  for (auto _ : state) {
    surface.DrawText(0, 162, line, zephyra::engines::kBlack, zephyra::engines::kWhite);
    benchmark::DoNotOptimize(surface.image().constBits());
  }
}
BENCHMARK(BM_DrawTextLine)->Arg(0)->Arg(1)->ArgName("fixed");

// The other steps of a paint: the background, the focus inversion.
void BM_FillAndInvert(benchmark::State& state) {
  QtSurface surface(96, 65, MetricsMode::kFonts);
  for (auto _ : state) {
    surface.FillRect({0, 0, 1440, 975}, zephyra::engines::kWhite);
    surface.InvertRect({0, 162, 1440, 324});
    benchmark::DoNotOptimize(surface.image().constBits());
  }
}
BENCHMARK(BM_FillAndInvert);

}  // namespace

// A card painted by the reference engine on the Qt surface and written as a
// PNG: the picture has the display's size, and the text stands out from the
// background.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <string>

#include "engine_fixture.h"
#include "engines/qt/qt_surface.h"
#include "support/temp_folder.h"

namespace zephyra::engines::testing {
namespace {

class RenderPng : public Phone, public ::testing::WithParamInterface<MetricsMode> {};

TEST_P(RenderPng, TextDiffersFromTheBackground) {
  auto owned = std::make_unique<QtSurface>(96, 65, GetParam());
  QtSurface& qt = *owned;
  surface = std::move(owned);
  Show(Deck("<card><p>WWWW</p></card>"));
  testing_support::TempFolder folder("render-png");
  const std::string path = (folder.path() / "card.png").string();
  ASSERT_TRUE(qt.SavePng(path));

  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 96);
  EXPECT_EQ(image.height(), 65);
  const QRgb background = qRgb(181, 255, 239);
  // The first line is 162 twips (about 11 pixels) high; its text starts at
  // the left edge. Below it, above the softkey bar, nothing is drawn.
  int text_pixels = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 30; ++x) text_pixels += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF) ? 1 : 0;
  EXPECT_GT(text_pixels, 10);
  for (int y = 20; y < 50; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, background & 0xFFFFFF) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Metrics, RenderPng, ::testing::Values(MetricsMode::kFonts, MetricsMode::kFixed),
                         [](const ::testing::TestParamInfo<MetricsMode>& param) {
                           return std::string(param.param == MetricsMode::kFonts ? "Fonts" : "Fixed");
                         });

}  // namespace
}  // namespace zephyra::engines::testing

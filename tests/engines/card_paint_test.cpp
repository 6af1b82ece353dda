// What the reference engine draws: the calls a paint makes on a surface with
// fixed metrics that records them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "images/mono_bitmap.h"

namespace zephyra::engines::testing {
namespace {

// Records the drawing calls as text, one a line.
class RecordingSurface : public FixedMetricsSurface {
 public:
  using FixedMetricsSurface::FixedMetricsSurface;

  void FillRect(const TwipRect& r, Colour colour) override { Log("fill " + Rect(r) + " " + std::to_string(colour)); }
  void SelectFont(const FontRequest& font) override {
    FixedMetricsSurface::SelectFont(font);
    cell_height = font.cell_height;
  }
  void DrawText(int x, int y, std::string_view text, Colour, Colour background) override {
    Log("text " + std::to_string(x) + "," + std::to_string(y) + " h" + std::to_string(cell_height) + " [" +
        std::string(text) + "] on " + std::to_string(background));
  }
  void DrawLine(int x1, int y1, int x2, int y2, Colour) override {
    Log("line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," + std::to_string(y2));
  }
  void InvertRect(const TwipRect& r) override { Log("invert " + Rect(r)); }
  void DrawBitmap(const images::MonoBitmap& bitmap, const TwipRect& r) override {
    Log("bitmap " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) + " to " + Rect(r));
  }
  void SetClip(const TwipRect& r) override { Log("clip " + Rect(r)); }
  void ClearClip() override { Log("unclip"); }

  // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of "+".
  static std::string Rect(const TwipRect& r) {
    std::string text = "(";
    text += std::to_string(r.left);
    text += ",";
    text += std::to_string(r.top);
    text += ")-(";
    text += std::to_string(r.right);
    text += ",";
    text += std::to_string(r.bottom);
    text += ")";
    return text;
  }
  void Log(std::string call) { calls.push_back(std::move(call)); }

  std::vector<std::string> calls;
  int cell_height = 0;
};

class CardPaint : public Phone {
 protected:
  CardPaint() {
    auto owned = std::make_unique<RecordingSurface>(1440, 975);
    recorder = owned.get();
    surface = std::move(owned);
    source.Put("http://h/pic.wbmp", Wbmp(16, 8));
  }

  // The calls of the last paint.
  std::vector<std::string> Paint(std::string_view cards) {
    Show(Deck(cards));
    return recorder->calls;
  }

  RecordingSurface* recorder;
};

const std::string kBackground = std::to_string(wml::BrowserContext::kDefaultBackground);

TEST_F(CardPaint, FillsThenDrawsBodyFocusAndSoftkeyBar) {
  const auto calls = Paint("<card><p>ab<a href=\"#x\">cd</a></p></card><card id=\"x\"/>");
  const std::vector<std::string> expected = {
      "fill (0,0)-(1440,975) " + kBackground,
      "text 0,0 h162 [ab] on " + kBackground,
      "text 200,0 h162 [cd] on " + kBackground,
      "invert (200,0)-(400,162)",
      // The softkey font is 4/5 of 162: 129 twips; its strip ends at the bottom.
      "fill (0,846)-(1440,975) " + kBackground,
      "text 0,846 h129 [Options] on " + kBackground,
      "line 0,846-1440,846",
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(CardPaint, TextStandsInTheMiddleOfAHigherLine) {
  const auto calls = Paint("<card><p>a<big>b</big><small>c</small></p></card>");
  // Line height 216 (big): plain 162 starts 27 lower, small 121 starts 47 lower (rounded down).
  EXPECT_EQ(calls[1], "text 0,27 h162 [a] on " + kBackground);
  EXPECT_EQ(calls[2], "text 100,0 h216 [b] on " + kBackground);
  EXPECT_EQ(calls[3], "text 200,47 h121 [c] on " + kBackground);
}

TEST_F(CardPaint, ImagesStandWhereTheirAlignPutsThem) {
  // Pictures 240 x 120 twips on a line of 216 (big text): bottom by default.
  struct Case {
    std::string align;
    std::string drawn;
  };
  const Case cases[] = {
      {"", "bitmap 16x8 to (100,96)-(340,216)"},
      {" align=\"bottom\"", "bitmap 16x8 to (100,96)-(340,216)"},
      {" align=\"top\"", "bitmap 16x8 to (100,0)-(340,120)"},
      {" align=\"middle\"", "bitmap 16x8 to (100,48)-(340,168)"},
  };
  for (const Case& c : cases) {
    recorder->calls.clear();
    const auto calls = Paint("<card><p><big>x</big><img src=\"pic.wbmp\" alt=\"a\"" + c.align + "/></p></card>");
    EXPECT_EQ(calls[2], c.drawn) << c.align;
  }
}

TEST_F(CardPaint, ImagesAreStretchedAndCutToTheirLine) {
  // 30 x 20 pixels: 450 x 300 twips, taller than the line of 162 twips:
  // it stands at the line's top and is cut to the line's height.
  const auto calls = Paint("<card><p><img src=\"pic.wbmp\" alt=\"a\" width=\"30\" height=\"20\" align=\"bottom\"/>"
                           "<br/>x</p></card>");
  EXPECT_EQ(calls[1], "bitmap 16x8 to (0,0)-(450,300)") << "a line is at most as high as the body";
  recorder->calls.clear();
  const auto wide = Paint("<card><p><img src=\"pic.wbmp\" alt=\"a\" width=\"200\" height=\"5\"/></p></card>");
  EXPECT_EQ(wide[1], "bitmap 16x8 to (0,0)-(1440,75)") << "cut to the display width";
}

TEST_F(CardPaint, FocusedImageIsInvertedWhereItWasDrawn) {
  const auto calls = Paint("<card><p><big>x</big><a href=\"#x\"><img src=\"pic.wbmp\" alt=\"a\" align=\"top\"/></a>"
                           "</p></card><card id=\"x\"/>");
  EXPECT_EQ(calls[2], "bitmap 16x8 to (100,0)-(340,120)");
  EXPECT_EQ(calls[3], "invert (100,0)-(340,120)");
}

TEST_F(CardPaint, TitleIsDrawnOverItsRule) {
  const auto calls = Paint("<card title=\"Willkommen\"><p>x</p></card>");
  EXPECT_EQ(calls[1], "line 0,81-1440,81");
  EXPECT_EQ(calls[2], "text 220,0 h162 [Willkommen] on " + kBackground);
  EXPECT_EQ(calls[3], "text 0,162 h162 [x] on " + kBackground) << "the body starts one line lower";
}

TEST_F(CardPaint, TitleIsClippedOnlyAboveEightyPercent) {
  // 1500 twips wide: 80 % are 1200 twips, 12 characters.
  auto owned = std::make_unique<RecordingSurface>(1500, 975);
  recorder = owned.get();
  surface = std::move(owned);
  const auto fits = Paint("<card title=\"abcdefghijkl\"/>");
  EXPECT_EQ(fits[2], "text 150,0 h162 [abcdefghijkl] on " + kBackground);
  recorder->calls.clear();
  const auto clipped = Paint("<card title=\"abcdefghijklm\"/>");
  EXPECT_EQ(clipped[2], "clip (150,0)-(1350,162)");
  EXPECT_EQ(clipped[3], "text 150,0 h162 [abcdefghijklm] on " + kBackground);
  EXPECT_EQ(clipped[4], "unclip");
}

TEST_F(CardPaint, RightSoftkeyIsRightAligned) {
  source.Put("http://h/d.wml", Deck("<template><do type=\"prev\"><prev/></do></template>"
                                    "<card><p>a</p></card><card id=\"b\"><p>b</p></card>"));
  host.Install(doc.LoadLocation("http://h/d.wml", "", true).TakeEngine());
  recorder->calls.clear();
  host.Install(doc.GoToCard("b", &engine().card()).TakeEngine());
  const auto& calls = recorder->calls;
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "text 1040,846 h129 [Back] on " + kBackground);
}

TEST_F(CardPaint, DrawingStopsBelowTheLowestLine) {
  // Lines of 162 twips: the sixth starts at 810, above the lowest position
  // (975 - 162 = 813), and is drawn although the dump leaves it out; the
  // seventh starts below it.
  const auto calls = Paint("<card><p>1<br/>2<br/>3<br/>4<br/>5<br/>6<br/>7</p></card>");
  EXPECT_EQ(calls[6], "text 0,810 h162 [6] on " + kBackground);
  EXPECT_EQ(calls[7], "fill (0,846)-(1440,975) " + kBackground);
  EXPECT_EQ(FormatScreenDump(engine().last_screen()),
            "line 1: 1\nline 2: 2\nline 3: 3\nline 4: 4\nline 5: 5\nmore: 2\nsoftkeys:  | \n");
}

}  // namespace
}  // namespace zephyra::engines::testing

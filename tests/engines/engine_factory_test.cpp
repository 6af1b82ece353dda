// The choice of engine by device type: the class table's line counts and
// colours, the phone definition's override, the user agent, and the host's
// pen input.
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "engines/reference/style_font.h"

namespace zephyra::engines::testing {
namespace {

// Make asks the engine factory directly for a new engine for the shown card. The engine is built
// under whatever device profile env holds at that moment and is not installed in the host; the
// caller owns it.
class EngineChoice : public Phone {
 protected:
  // The engine the factory makes for the first card of a one-card deck.
  std::unique_ptr<wml::BrowserContext> Make() {
    // The one-card deck is loaded only on the first call, so later calls reuse the installed
    // engine's card and only the newly made engine sees a changed device.
    if (doc.nodes().empty()) {
      source.Put(kDeckUrl, Deck("<card><p>x</p></card>"));
      host.Install(doc.LoadLocation(kDeckUrl, "", true).TakeEngine());
    }
    return CreateEngine(doc, engine().card(), wml::EntryKind::kForward);
  }
};

TEST_F(EngineChoice, ClassTableGivesLinesAndColour) {
  struct Case {
    int type;
    int lines;
    Colour background;
  };
  // Types 1 to 10 each have a row of their own, and types 1 and 7 share values. Out-of-range types
  // 0, 11 and -4 all fall back to type 1's six lines and colour.
  const Case cases[] = {
      {1, 6, Rgb(181, 255, 239)}, {2, 3, Rgb(192, 202, 180)},  {3, 4, Rgb(106, 171, 41)},
      {4, 6, Rgb(150, 201, 177)}, {5, 3, Rgb(172, 252, 220)},  {6, 4, Rgb(112, 140, 108)},
      {7, 6, Rgb(181, 255, 239)}, {8, 12, Rgb(79, 147, 95)},   {9, 6, Rgb(82, 124, 108)},
      {10, 8, Rgb(144, 145, 85)}, {0, 6, Rgb(181, 255, 239)},  {11, 6, Rgb(181, 255, 239)},
      {-4, 6, Rgb(181, 255, 239)},
  };
  for (const Case& c : cases) {
    env.SetDevice(DeviceProfile{c.type, std::nullopt, std::nullopt});
    const auto made = Make();
    // A null cast means the factory chose another engine class for this type; the ASSERT ends the
    // loop at the first such type.
    const auto* shown = dynamic_cast<const Nokia7110Engine*>(made.get());
    ASSERT_NE(shown, nullptr) << "every type has the reference engine for now: " << c.type;
    EXPECT_EQ(shown->lines(), c.lines) << c.type;
    EXPECT_EQ(shown->background(), c.background) << c.type;
  }
}

TEST_F(EngineChoice, DefinitionOverridesOnlyWithLinesAndColour) {
  struct Case {
    std::optional<int> lines;
    std::optional<std::uint32_t> background;
    int expected_lines;
    Colour expected_background;
  };
  // The definition overrides only when both lines and background are given. With either one alone,
  // type 2's table values (3 lines and its own colour) stay.
  const Case cases[] = {
      {9, Rgb(1, 2, 3), 9, Rgb(1, 2, 3)},
      {9, std::nullopt, 3, Rgb(192, 202, 180)},
      {std::nullopt, Rgb(1, 2, 3), 3, Rgb(192, 202, 180)},
  };
  for (const Case& c : cases) {
    env.SetDevice(DeviceProfile{2, c.lines, c.background});
    const auto made = Make();
    const auto* shown = dynamic_cast<const DisplayEngine*>(made.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lines(), c.expected_lines);
    EXPECT_EQ(shown->background(), c.expected_background);
  }
  // With no device at all, the factory behaves as for type 1, giving 6 lines.
  env.SetDevice(std::nullopt);
  const auto plain = Make();
  EXPECT_EQ(dynamic_cast<const DisplayEngine&>(*plain).lines(), 6) << "without a definition the type is 1";
}

TEST_F(EngineChoice, LineCountSetsTheFontsAndTheVisibleLines) {
  // Type 2: 3 lines of 325 twips; one line of body above the softkey line
  // when the second would end at 650 > 975 - 325.
  env.SetDevice(DeviceProfile{2, std::nullopt, std::nullopt});
  Show(Deck("<card><p>1<br/>2<br/>3</p></card>"));
  EXPECT_EQ(Dump(), "line 1: 1\nline 2: 2\nmore: 1\nsoftkeys:  | \n");
  // A 975-twip display split into 3 lines gives cells of 975 / 3 = 325 twips.
  EXPECT_EQ(FontForStyle(0, 975, 3).cell_height, 325);
}

TEST_F(EngineChoice, FontsOfTheStyles) {
  struct Case {
    unsigned style;
    int height;
    int weight;
    bool italic;
    bool underline;
  };
  namespace st = wml::style;
  // Big and small together cancel back to the plain 162-twip cell. Bold raises the weight from 700
  // to 900, italic sets italic, and both link and underline set underline. Every style keeps the
  // same face.
  const Case cases[] = {
      {0, 162, 700, false, false},          {st::kBig, 216, 700, false, false},
      {st::kSmall, 121, 700, false, false}, {kSoftkeyStyle, 129, 700, false, false},
      {st::kBig | st::kSmall, 162, 700, false, false},
      {st::kBold, 162, 900, false, false},  {st::kItalic, 162, 700, true, false},
      {st::kLink, 162, 700, false, true},   {st::kUnderline | st::kBold, 162, 900, false, true},
  };
  for (const Case& c : cases) {
    const FontRequest font = FontForStyle(c.style, 975, 6);
    EXPECT_EQ(font.face, "Arial");
    EXPECT_EQ(font.cell_height, c.height) << c.style;
    EXPECT_EQ(font.weight, c.weight) << c.style;
    EXPECT_EQ(font.italic, c.italic) << c.style;
    EXPECT_EQ(font.underline, c.underline) << c.style;
  }
}

// The agent is the prefix, a device word for the types that have one, and then "/" with the
// version. Types without a word (9, 10, 0, 99) put the slash right after the prefix.
TEST(UserAgent, PrefixDeviceWordAndVersion) {
  EnvironmentServices env;
  env.SetAgentPrefix("Zephyra");
  env.SetVersion("2.51");
  EXPECT_EQ(env.UserAgent(), "Zephyra Nokia7110/2.51") << "type 1 without a definition";
  const std::pair<int, const char*> cases[] = {
      {2, "Zephyra Alcatel View DB/2.51"}, {7, "Zephyra Sony Cmd z5/2.51"}, {9, "Zephyra/2.51"},
      {10, "Zephyra/2.51"},                {0, "Zephyra/2.51"},             {99, "Zephyra/2.51"},
  };
  for (const auto& [type, agent] : cases) {
    env.SetDevice(DeviceProfile{type, std::nullopt, std::nullopt});
    EXPECT_EQ(env.UserAgent(), agent) << type;
  }
}

// An engine that answers pen input.
class PenAware : public wml::BrowserContext {
 public:
  using BrowserContext::BrowserContext;
  // Each click's x is recorded and answered with Repaint, so the host paints again. Set-cursor
  // answers true only to the right of x 10.
  wml::NextEngine HandleClick(wml::DisplayPoint point) override {
    clicks.push_back(point.x);
    return wml::NextEngine::Repaint();
  }
  bool HandleSetCursor(wml::DisplayPoint point) override { return point.x > 10; }
  std::vector<int> clicks;
};

TEST_F(EngineChoice, HostPassesPenInputOn) {
  int paints = 0;
  // This host only counts its paints and never touches the fixture's surface or paint_count.
  wml::EngineHost pen_host([&](wml::BrowserContext&) { ++paints; });
  source.Put(kDeckUrl, Deck("<card/>"));
  // With its own factory installed, LoadLocation builds a PenAware engine instead of the reference
  // engine.
  doc.SetEngineFactory([](wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry) {
    return std::make_unique<PenAware>(owner, card, entry);
  });
  pen_host.Install(doc.LoadLocation(kDeckUrl, "", true).TakeEngine());
  // Installing an engine paints it once.
  EXPECT_EQ(paints, 1);
  pen_host.HandleClick({42, 7});
  EXPECT_EQ(paints, 2) << "a click answered with a repaint paints";
  EXPECT_EQ(dynamic_cast<PenAware*>(pen_host.engine())->clicks, std::vector<int>{42});
  EXPECT_TRUE(pen_host.HandleSetCursor({11, 0}));
  EXPECT_FALSE(pen_host.HandleSetCursor({3, 0}));
  // After Release the host holds no engine, so set-cursor answers false even for a point PenAware
  // would accept.
  pen_host.Release();
  EXPECT_FALSE(pen_host.HandleSetCursor({11, 0}));
}

}  // namespace
}  // namespace zephyra::engines::testing

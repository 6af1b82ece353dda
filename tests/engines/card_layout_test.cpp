// Card layouts of the reference handset compared as screen dumps, on the
// fixed-metrics display of 1440 x 975 twips (type 1: 6 lines of 162 twips,
// 14 characters of 100 twips to a line, 5 body lines above the softkey line).
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace zephyra::engines::testing {
namespace {

// One layout case: the deck's content, the expected dump, and the surface size in twips, which
// stays at 1440 x 975 unless a case names another.
struct LayoutCase {
  const char* name;
  std::string cards;  // the deck's content
  std::string dump;
  // Only CentredOddRoomRoundsDown changes the width, to 1341; the width enters the centring sums
  // and the limit for wide images and fields.
  int width = 1440;
  // No case changes the height; the number of visible lines follows from it and the line height of
  // the fonts used.
  int height = 975;
};

// The same Phone fixture as the key tests, parameterised by LayoutCase.
class CardLayout : public Phone, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CardLayout, DumpsAsLaidOut) {
  const LayoutCase& c = GetParam();
  // The surface is replaced before Show, so the layout and the dump use this case's size.
  surface = std::make_unique<FixedMetricsSurface>(c.width, c.height);
  // A 16 x 8 picture is put at the address that the image cases load; at natural size it lays out
  // as 240 x 120 twips, 15 twips to a pixel.
  source.Put("http://h/pic.wbmp", Wbmp(16, 8));
  // Showing the deck runs its entry events first, so the dump is of the card finally shown, as in
  // EntryEventShowsItsTarget.
  Show(Deck(c.cards));
  // The deck's content is streamed into the failure message, so a mismatch shows which markup was
  // laid out.
  EXPECT_EQ(Dump(), c.dump) << c.cards;
}

// Worked widths at 100 twips to a character: centred "abcd" starts at (1440 - 400) / 2 = 520,
// right-aligned "ef" at 1440 - 200 = 1240, and at width 1341 the room (1341 - 300) / 2 = 520.5 is
// rounded down to 520. Titles are centred the same way: "Willkommen" at (1440 - 1000) / 2 = 220,
// "T" at 670, "Tt" at 620. A cut field such as "[012345678...]" fills the 14 characters of a line,
// brackets and dots included. Image sizes: 50% of 1440 gives 720, a height of 10 pixels gives 150,
// and a width of 200 pixels is held to the display's 1440.
const LayoutCase kCases[] = {
    {"PlainText", "<card><p>Hallo</p></card>", "line 1: Hallo\nmore: 0\nsoftkeys:  | \n"},
    {"EmptyCard", "<card/>", "more: 0\nsoftkeys:  | \n"},
    // Word wrap.
    {"LongWordIsBrokenWhereItDoesNotFit", "<card><p>abcdefghijklmnopqrst</p></card>",
     "line 1: abcdefghijklmn\nline 2: opqrst\nmore: 0\nsoftkeys:  | \n"},
    {"ShorterWordMovesWithoutItsBlank", "<card><p>Ein kleiner Baum</p></card>",
     "line 1: Ein kleiner\nline 2: Baum\nmore: 0\nsoftkeys:  | \n"},
    {"TrailingBlankThatFitsIsWhereTheLineIsCut", "<card><p>Hallo schoene Welt</p></card>",
     "line 1: Hallo schoene\nline 2: Welt\nmore: 0\nsoftkeys:  | \n"},
    {"BlankThatDoesNotFitStartsTheNextLine", "<card><p>abcdefghijklmn opq</p></card>",
     "line 1: abcdefghijklmn\nline 2:  opq\nmore: 0\nsoftkeys:  | \n"},
    {"WrapLooksForABlankInTheLastRunOnly", "<card><p>ab cd<b>efghijklmnopq</b></p></card>",
     "line 1: ab cdefghijklm\nline 2: nopq\nmore: 0\nsoftkeys:  | \n"},
    {"TextAfterATagLosesItsLeadingBlank", "<card><p>Vor <img src=\"fehlt.wbmp\" alt=\"Bild\"/> nach</p></card>",
     "line 1: Vor Bildnach\nmore: 0\nsoftkeys:  | \n"},
    {"ConsecutiveBreaksMakeOneLineBreak", "<card><p>a<br/><br/>b</p></card>",
     "line 1: a\nline 2: b\nmore: 0\nsoftkeys:  | \n"},
    // Fields.
    {"InputWiderThanTheDisplayIsCut", "<card><p><input name=\"v\" value=\"0123456789abcdef\"/></p></card>",
     "line 1: >>[012345678...]<<\nline 2: \nmore: 0\nsoftkeys: Options | \n"},
    {"InputMovesToItsOwnLine", "<card><p>Name: <input name=\"v\" value=\"abcdefghij\"/></p></card>",
     "line 1: Name: \nline 2: >>[abcdefghij]<<\nline 3: \nmore: 0\nsoftkeys: Options | \n"},
    {"InputTooWideForItsOwnLineIsCut", "<card><p>Name: <input name=\"v\" value=\"abcdefghijklmnop\"/></p></card>",
     "line 1: Name: \nline 2: >>[abcdefghi...]<<\nline 3: \nmore: 0\nsoftkeys: Options | \n"},
    {"PasswordShowsAsterisks", "<card><p><input name=\"p\" type=\"password\" value=\"abc\"/></p></card>",
     "line 1: >>[***]<<\nline 2: \nmore: 0\nsoftkeys: Options | \n"},
    {"InputShowsItsVariable",
     "<card><onevent type=\"onenterforward\"><refresh><setvar name=\"v\" value=\"vorher\"/></refresh></onevent>"
     "<p><input name=\"v\" value=\"x\"/></p></card>",
     "line 1: >>[vorher]<<\nline 2: \nmore: 0\nsoftkeys: Options | \n"},
    {"SelectShowsTheChosenOption",
     "<card><p><select name=\"s\" value=\"b\"><option value=\"a\">Rot</option><option value=\"b\">Gruen</option>"
     "</select></p></card>",
     "line 1: >>[Gruen]<<\nline 2: \nmore: 0\nsoftkeys: Options | \n"},
    {"MultipleSelectJoinsItsOptions",
     "<card><p><select name=\"s\" value=\"a;c\" multiple=\"true\"><optgroup><option value=\"a\">Rot</option>"
     "<option value=\"b\">Gruen</option></optgroup><option value=\"c\">Blau</option></select></p></card>",
     "line 1: >>[Rot;Blau]<<\nline 2: \nmore: 0\nsoftkeys: Options | \n"},
    {"SelectByIndex",
     "<card><p><select iname=\"i\" ivalue=\"2\" name=\"s\" value=\"a\"><option value=\"a\">Rot</option>"
     "<option value=\"b\">Gruen</option></select></p></card>",
     "line 1: >>[Gruen]<<\nline 2: \nmore: 0\nsoftkeys: Options | \n"},
    {"SelectWithoutChoice",
     "<card><p><select name=\"s\"><option value=\"a\">Rot</option></select>Text</p></card>",
     "line 1: >>[]<<\nline 2: Text\nmore: 0\nsoftkeys: Options | \n"},
    {"SelectWiderThanTheDisplayIsCut",
     "<card><p><select name=\"s\" value=\"a\"><option value=\"a\">Eine sehr lange Option</option></select></p></card>",
     "line 1: >>[Eine sehr...]<<\nline 2: \nmore: 0\nsoftkeys: Options | \n"},
    {"ConsecutiveInputsAreBothFields", "<card><p><input name=\"a\" value=\"1\"/><input name=\"b\" value=\"2\"/></p></card>",
     "line 1: >>[1]<<\nline 2: [2]\nline 3: \nmore: 0\nsoftkeys: Options | \n"},
    // Links.
    {"LinkWithoutChildrenShowsItsTitle", "<card><p>Zu <a href=\"#x\" title=\"Weiter\"/></p></card><card id=\"x\"/>",
     "line 1: Zu >>Weiter<<\nmore: 0\nsoftkeys: Options | \n"},
    {"LinkContentFormsTheLink", "<card><p><a href=\"#x\">Weiter</a> und <a href=\"#x\">fort</a></p></card><card id=\"x\"/>",
     "line 1: >>Weiter<<und fort\nmore: 0\nsoftkeys: Options | \n"},
    {"AnchorWithoutTextShowsItsTitle", "<card><p><anchor title=\"Zurueck\"><prev/></anchor></p></card>",
     "line 1: >>Zurueck<<\nmore: 0\nsoftkeys: Options | \n"},
    {"AnchorWithText", "<card><p><anchor title=\"t\">Info<go href=\"#x\"/></anchor></p></card><card id=\"x\"/>",
     "line 1: >>Info<<\nmore: 0\nsoftkeys: Options | \n"},
    // Alignment.
    {"ParagraphAlignment", "<card><p align=\"center\">abcd</p><p align=\"right\">ef</p><p align=\"left\">gh</p></card>",
     "line 1 @520: abcd\nline 2 @1240: ef\nline 3: gh\nmore: 0\nsoftkeys:  | \n"},
    {"CentredOddRoomRoundsDown", "<card><p align=\"center\">abc</p></card>",
     "line 1 @520: abc\nmore: 0\nsoftkeys:  | \n", 1341},
    // Fonts and the visible lines.
    {"BigLinesLeaveRoomForThree",
     "<card><p><big>1</big><br/><big>2</big><br/><big>3</big><br/><big>4</big><br/><big>5</big><br/><big>6</big>"
     "</p></card>",
     "line 1: 1\nline 2: 2\nline 3: 3\nmore: 3\nsoftkeys:  | \n"},
    {"SmallLinesLeaveRoomForSix",
     "<card><p><small>1<br/>2<br/>3<br/>4<br/>5<br/>6<br/>7<br/>8</small></p></card>",
     "line 1: 1\nline 2: 2\nline 3: 3\nline 4: 4\nline 5: 5\nline 6: 6\nmore: 2\nsoftkeys:  | \n"},
    {"PlainLinesLeaveRoomForFive", "<card><p>1<br/>2<br/>3<br/>4<br/>5<br/>6</p></card>",
     "line 1: 1\nline 2: 2\nline 3: 3\nline 4: 4\nline 5: 5\nmore: 1\nsoftkeys:  | \n"},
    {"BigAndPlainShareALine", "<card><p>a<big>b</big><br/>c<br/>d<br/>e<br/>f</p></card>",
     "line 1: ab\nline 2: c\nline 3: d\nline 4: e\nmore: 1\nsoftkeys:  | \n"},
    // Images.
    {"ImageAtItsNaturalSize", "<card><p><img src=\"pic.wbmp\" alt=\"Bild\"/></p></card>",
     "line 1: [img 240x120]\nmore: 0\nsoftkeys:  | \n"},
    {"ImageSizeInPercentAndPixels", "<card><p><img src=\"pic.wbmp\" alt=\"Bild\" width=\"50%\" height=\"10\"/></p></card>",
     "line 1: [img 720x150]\nmore: 0\nsoftkeys:  | \n"},
    {"ImageWiderThanTheDisplayStartsALine",
     "<card><p><img src=\"pic.wbmp\" alt=\"Bild\" width=\"200\"/></p></card>",
     "line 1: \nline 2: [img 1440x120]\nmore: 0\nsoftkeys:  | \n"},
    {"ImageThatDoesNotFitMovesToTheNextLine",
     "<card><p>abcdefghijklm<img src=\"pic.wbmp\" alt=\"Bild\"/>x</p></card>",
     "line 1: abcdefghijklm\nline 2: [img 240x120]x\nmore: 0\nsoftkeys:  | \n"},
    {"LocalSourceFirst", "<card><p><img localsrc=\"pic.wbmp\" src=\"fehlt.wbmp\" alt=\"Bild\"/></p></card>",
     "line 1: [img 240x120]\nmore: 0\nsoftkeys:  | \n"},
    {"SourceWhenTheLocalOneFails", "<card><p><img localsrc=\"fehlt.wbmp\" src=\"pic.wbmp\" alt=\"Bild\"/></p></card>",
     "line 1: [img 240x120]\nmore: 0\nsoftkeys:  | \n"},
    {"AltTextWhenNoPictureLoads", "<card><p><b>Ein <img src=\"fehlt.wbmp\" alt=\"Logo\"/></b></p></card>",
     "line 1: Ein Logo\nmore: 0\nsoftkeys:  | \n"},
    {"LinkedImageTakesTheFocus", "<card><p><a href=\"#x\"><img src=\"pic.wbmp\" alt=\"Bild\"/></a></p></card><card id=\"x\"/>",
     "line 1: >>[img 240x120]<<\nmore: 0\nsoftkeys: Options | \n"},
    // Softkeys.
    {"DoGivesOptions", "<card><do type=\"accept\" label=\"Los\"><go href=\"#x\"/></do><p>x</p></card><card id=\"x\"/>",
     "line 1: x\nmore: 0\nsoftkeys: Options | \n"},
    {"TemplateDoGivesOptions",
     "<template><do type=\"options\"><go href=\"#x\"/></do></template><card><p>x</p></card><card id=\"x\"/>",
     "line 1: x\nmore: 0\nsoftkeys: Options | \n"},
    {"NoopDoGivesNothing", "<card><do type=\"accept\"><noop/></do><p>x</p></card>",
     "line 1: x\nmore: 0\nsoftkeys:  | \n"},
    {"PrevWithoutHistoryGivesNothing", "<card><do type=\"prev\"><prev/></do><p>x</p></card>",
     "line 1: x\nmore: 0\nsoftkeys:  | \n"},
    // Title.
    {"TitleIsCentred", "<card title=\"Willkommen\"><p>x</p></card>",
     "title @220: Willkommen\nline 1: x\nmore: 0\nsoftkeys:  | \n"},
    {"WiderTitleIsClipped", "<card title=\"abcdefghijklm\"><p>x</p></card>",
     "title @144: abcdefghijklm\nline 1: x\nmore: 0\nsoftkeys:  | \n"},
    {"TitleTakesALine", "<card title=\"T\"><p>1<br/>2<br/>3<br/>4<br/>5<br/>6</p></card>",
     "title @670: T\nline 1: 1\nline 2: 2\nline 3: 3\nline 4: 4\nmore: 2\nsoftkeys:  | \n"},
    // Entry events lead elsewhere before anything is painted.
    {"EntryEventShowsItsTarget", "<card onenterforward=\"#b\"><p>a</p></card><card id=\"b\"><p>b</p></card>",
     "line 1: b\nmore: 0\nsoftkeys:  | \n"},
    // Variables in texts and titles.
    {"VariablesAreSubstituted",
     "<card title=\"$(t)\"><onevent type=\"onenterforward\"><refresh><setvar name=\"t\" value=\"Tt\"/>"
     "<setvar name=\"n\" value=\"Welt\"/></refresh></onevent><p>Hallo $(n)</p></card>",
     "title @620: Tt\nline 1: Hallo Welt\nmore: 0\nsoftkeys:  | \n"},
};

// The generator returns each case's name as the test name, so every name in kCases must be unique
// and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(ReferenceEngine, CardLayout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zephyra::engines::testing

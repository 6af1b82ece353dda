/*
 * Builds the fixed table of ten handsets that the skin painter and the definition writer share,
 * computing every rectangle from a few layout numbers. Bar phones come from a BarPlan. BarPhone
 * centres the display in a body at least 186 pixels wide and puts the navigation row 24 pixels
 * under it. The number pad goes 14 pixels under that row, and twelve-key pads get a separate case
 * key below it; the height follows from the last row. The organiser and the pen organiser are laid
 * out by hand. OurHandsets builds the table once on first use, and DefaultHandset returns its
 * first entry.
 */
#include "tools/phones/handsets.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zephyra::phones {
namespace {

// Sizes of the keys of a bar phone's number pad.
constexpr int kDigitWidth = 42;
// With these sizes the pad is 3*42+2*10 = 146 pixels wide and 4*22+3*9 = 115 pixels high.
constexpr int kDigitHeight = 22;
constexpr int kDigitGapX = 10;
constexpr int kDigitGapY = 9;

// Selects which keys AddNavigation places in the row under the display.
enum class Navigation {
  kRoller,  // a roller between the softkeys
  kRocker,  // up and down keys with a select key between them
  kJogDial, // a roller with left and right keys beside it, no left softkey
};

// What makes one bar phone different from the others.
struct BarPlan {
  int engine = 1;
  std::string_view stem;
  std::string_view name;
  std::string_view model;
  int display_width = 96;
  int display_height = 65;
  int display_top = 72;
  bool twelve_keys = false;  // "*" and "#" enter characters; the case key stands apart
  Navigation navigation = Navigation::kRocker;
  std::string_view left_label;  // printed on the softkeys
  std::string_view right_label;
  SkinColours colours;
  // Copied unchanged to the handset; when absent, the handset has no indicator window.
  std::optional<SkinRect> indicator;
};

// Turns a width and height into the right and bottom edges of a SkinRect, for example At(10, 20,
// 42, 22) is {10, 20, 52, 42}.
SkinRect At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// letters starts empty; AddNumberPad fills it for number keys.
SkinKey Key(std::string_view event, std::string_view tip, std::string_view label, SkinRect rect, KeyLook look) {
  return SkinKey{std::string(event), std::string(tip), std::string(label), {}, rect, look};
}

// The letters printed beside each digit.
constexpr std::array<std::string_view, 10> kLetters = {"+", "", "abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};

// Four rows of three keys from `top`: 1 2 3, 4 5 6, 7 8 9, * 0 #.
void AddNumberPad(std::vector<SkinKey>& keys, int centre_x, int top, bool twelve_keys) {
  // Centres the 146-pixel pad on centre_x: for a 186-wide body the centre is 93, so the pad's left
  // edge is 93-73 = 20.
  const int left = centre_x - (3 * kDigitWidth + 2 * kDigitGapX) / 2;
  // Rows and columns step by key size plus gap, so cell(1, 2) lies at left+104, top+31.
  auto cell = [&](int row, int column) {
    return At(left + column * (kDigitWidth + kDigitGapX), top + row * (kDigitHeight + kDigitGapY), kDigitWidth,
              kDigitHeight);
  };
  // Digits 1 to 9 fill rows 0 to 2 from left to right, so digit 5 is row 1, column 1.
  for (int digit = 1; digit <= 9; ++digit) {
    const std::string text = std::to_string(digit);
    SkinKey key = Key("KeyPad " + text, "Taste " + text, text, cell((digit - 1) / 3, (digit - 1) % 3), KeyLook::kDigit);
    // kLetters is indexed by digit; the "+" at index 0 is not used here because zero is built
    // separately below.
    key.letters = std::string(kLetters[static_cast<std::size_t>(digit)]);
    // Digit 1 has no letters, so its tool tip stays "Taste 1"; digit 2 becomes "Taste 2 (abc)".
    if (!key.letters.empty()) key.tool_tip += " (" + key.letters + ")";
    keys.push_back(key);
  }
  SkinKey zero = Key("KeyPad 0", "Taste 0 (Leerzeichen)", "0", cell(3, 1), KeyLook::kDigit);
  zero.letters = "\xE2\x90\xA3";  // the open box of a blank
  keys.push_back(zero);
  keys.push_back(Key("KeyPad 10", "Sterntaste", "*", cell(3, 0), KeyLook::kDigit));
  // On twelve-key pads "#" sends "KeyPad 11" and the case key is added later by BarPhone;
  // otherwise "#" itself sends the case event.
  if (twelve_keys) {
    keys.push_back(Key("KeyPad 11", "Rautetaste", "#", cell(3, 2), KeyLook::kDigit));
  } else {
    SkinKey hash = Key("KeyPad Shift", "Rautetaste: Groß-/Kleinschreibung", "#", cell(3, 2), KeyLook::kDigit);
    hash.letters = "Aa";
    keys.push_back(hash);
  }
}

// The softkeys and the navigation keys in one row under the display; returns
// the bottom of the row.
int AddNavigation(std::vector<SkinKey>& keys, const BarPlan& plan, int centre_x, int top, int width) {
  // Both softkeys sit 22 pixels in from their side and 10 pixels below the row top.
  const int soft_width = 40;
  const SkinRect left_soft = At(22, top + 10, soft_width, 18);
  const SkinRect right_soft = At(width - 22 - soft_width, top + 10, soft_width, 18);
  // Roller and rocker break out, so both softkeys are added after their keys; the jog dial returns
  // early with only a right-hand "prev" key and no "accept" key.
  switch (plan.navigation) {
    case Navigation::kRoller:
      keys.push_back(Key(kRollerEvent, "Navi-Roller: ziehen zum Blättern, kurz drücken zum Auswählen", "",
                         At(centre_x - 13, top - 2, 26, 50), KeyLook::kRoller));
      break;
    case Navigation::kRocker:
      keys.push_back(Key("Scroll Up", "Nach oben blättern", "", At(centre_x - 20, top, 40, 14), KeyLook::kArrowUp));
      keys.push_back(Key("Select Item", "Auswählen", "", At(centre_x - 13, top + 17, 26, 14), KeyLook::kSelect));
      keys.push_back(
          Key("Scroll Down", "Nach unten blättern", "", At(centre_x - 20, top + 34, 40, 14), KeyLook::kArrowDown));
      break;
    case Navigation::kJogDial:
      keys.push_back(Key(kRollerEvent, "Jog-Dial: ziehen zum Blättern, kurz drücken zum Auswählen", "",
                         At(centre_x - 13, top - 2, 26, 50), KeyLook::kRoller));
      keys.push_back(Key("Scroll Left", "Nach links (vorige Auswahl)", "", At(22, top + 10, 30, 18),
                         KeyLook::kArrowLeft));
      keys.push_back(Key("Scroll Right", "Nach rechts (nächste Auswahl)", "", At(width - 52, top + 10, 30, 18),
                         KeyLook::kArrowRight));
      // With no right softkey in this layout, "prev" sits under the right arrow and carries the
      // plan's right label.
      keys.push_back(Key("prev", "Zurück", std::string(plan.right_label), At(width - 62, top + 34, 40, 14),
                         KeyLook::kSoftkey));
      // Every branch ends the row 48 pixels below its top; the roller starts 2 pixels higher and
      // is 50 tall.
      return top + 48;
  }
  keys.push_back(Key("accept", "Linke Softtaste: Optionen", std::string(plan.left_label), left_soft,
                     KeyLook::kSoftkey));
  keys.push_back(Key("prev", "Rechte Softtaste: Zurück", std::string(plan.right_label), right_soft,
                     KeyLook::kSoftkey));
  return top + 48;
}

// A handset with its names, body and colours; the builders add the rest.
Handset Named(int engine, std::string_view stem, std::string_view name, std::string_view model, BodyShape shape,
              const SkinColours& colours) {
  // Size, display and keys keep their defaults for the caller to fill in.
  Handset phone;
  phone.engine = engine;
  phone.file_stem = std::string(stem);
  phone.name = std::string(name);
  phone.model = std::string(model);
  phone.shape = shape;
  phone.colours = colours;
  return phone;
}

Handset BarPhone(const BarPlan& plan) {
  // Every plan here has a display at most 112 wide, so 112+64 = 176 stays under 186 and each bar
  // body is 186 wide with centre 93.
  const int width = std::max(186, plan.display_width + 64);
  const int centre_x = width / 2;
  Handset phone = Named(plan.engine, plan.stem, plan.name, plan.model, BodyShape::kBar, plan.colours);
  phone.width = width;
  // display_width / 2 uses integer division: a 101-wide display starts at 93-50 = 43 and ends at
  // 144.
  phone.display = At(centre_x - plan.display_width / 2, plan.display_top, plan.display_width, plan.display_height);
  phone.indicator = plan.indicator;

  // For the Nokia: display bottom 72+65 = 137, navigation row at 161, pad at 161+48+14 = 223, pad
  // bottom 223+115 = 338, body height 338+44 = 382.
  const int navigation_top = phone.display.bottom + 24;
  const int pad_top = AddNavigation(phone.keys, plan, centre_x, navigation_top, phone.width) + 14;
  AddNumberPad(phone.keys, centre_x, pad_top, plan.twelve_keys);
  int bottom = pad_top + 4 * kDigitHeight + 3 * kDigitGapY;
  // The case key of a twelve-key pad gets its own row below the pad, adding 24 pixels before the
  // 44-pixel bottom margin.
  if (plan.twelve_keys) {
    phone.keys.push_back(
        Key("KeyPad Shift", "Groß-/Kleinschreibung", "Aa", At(centre_x - 17, bottom + 8, 34, 16), KeyLook::kSoftkey));
    bottom += 24;
  }
  phone.height = bottom + 44;
  return phone;
}

// The organiser's keyboard: a German layout in four rows and a row of
// function keys. Each character key sends "KeyPad " and its character.
Handset Organiser() {
  Handset phone = Named(8, "siemensic35i", "Siemens IC35", "IC35", BodyShape::kOrganiser,
                        {0x3C4A5A, 0x56677A, 0xD8DCE0, 0x1C232B, 0xE08A1E});
  phone.width = 430;
  // The 240x160 display is centred in the 430-wide body, at left 95 with its bottom at 194, so the
  // first key row starts at 224.
  phone.display = At((430 - 240) / 2, 34, 240, 160);

  constexpr int kSize = 30;
  constexpr int kStep = 34;
  const std::array<std::string_view, 4> rows = {"1234567890ß", "qwertzuiopü", "asdfghjklöä", "yxcvbnm,."};
  int top = phone.display.bottom + 30;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string_view row = rows[r];
    // Each row moves 6 pixels further right, staggering the rows.
    int left = 28 + static_cast<int>(r) * 6;
    // The last row begins with a double-width shift key, and its letters start two steps further
    // right.
    if (r == 3) {
      phone.keys.push_back(Key("KeyPad Shift", "Umschalttaste", "\xE2\x87\xA7", At(left, top, 2 * kSize, 24),
                               KeyLook::kKeyboard));
      left += 2 * kStep;
    }
    for (std::size_t i = 0; i < row.size();) {
      // One UTF-8 character: German letters take two bytes.
      const std::size_t length = (static_cast<unsigned char>(row[i]) & 0x80) != 0 ? 2 : 1;
      const std::string character(row.substr(i, length));
      i += length;
      phone.keys.push_back(Key("KeyPad " + character, "Taste " + character, character, At(left, top, kSize, 24),
                               KeyLook::kKeyboard));
      left += kStep;
    }
    // Rows are 30 apart while keys are 24 tall, leaving a 6-pixel gap.
    top += 30;
  }
  struct Function {
    std::string_view event, tip, label;
    int width;
    KeyLook look;
  };
  const std::array<Function, 10> functions = {{
      {"esc", "Abbrechen", "esc", 34, KeyLook::kKeyboard},
      {"FN", "Funktionstaste", "FN", 30, KeyLook::kKeyboard},
      {"KeyPad CapsLock", "Feststelltaste", "Caps", 38, KeyLook::kKeyboard},
      {"delprev", "Zeichen links löschen", "\xE2\x86\x90", 34, KeyLook::kKeyboard},
      {"prev", "Vorheriges Feld", "", 30, KeyLook::kArrowLeft},
      {"Scroll Up", "Nach oben blättern", "", 30, KeyLook::kArrowUp},
      {"Scroll Down", "Nach unten blättern", "", 30, KeyLook::kArrowDown},
      {"next", "Nächstes Feld", "", 30, KeyLook::kArrowRight},
      {"Select Item", "Auswählen", "", 30, KeyLook::kSelect},
      {"accept", "Bestätigen", "OK", 34, KeyLook::kKeyboard},
  }};
  // The function row starts at the left edge again, and each key advances by its own width plus 4.
  int left = 28;
  for (const Function& f : functions) {
    phone.keys.push_back(Key(f.event, f.tip, f.label, At(left, top, f.width, 24), f.look));
    left += f.width + 4;
  }
  // After four rows, top is 224+4*30 = 344, so the height is 344+24+26 = 394.
  phone.height = top + 24 + 26;
  return phone;
}

// The pen organiser: everything is done on its display.
Handset PenOrganiser() {
  // No keys are added, so this handset's definition holds only Button1, the display.
  Handset phone = Named(10, "stiftorganizer", "Stift-Organizer", "Pen 160", BodyShape::kPen,
                        {0x5E6B75, 0x7C8A94, 0xA9B4BC, 0x20262B, 0x3E7CB1});
  phone.width = 224;
  phone.height = 330;
  phone.display = At((224 - 160) / 2, 40, 160, 160);
  return phone;
}

// Pushed in engine order 1 to 10, so the first entry, returned by DefaultHandset, is the engine 1
// handset.
std::vector<Handset> MakeHandsets() {
  std::vector<Handset> phones;
  phones.push_back(BarPhone({1, "nokia7110", "Nokia 7110", "7110", 96, 65, 72, false, Navigation::kRoller, "", "",
                             {0x2B3A4A, 0x3F5368, 0xC9D2DA, 0x1B2530, 0x8FB3D1}, std::nullopt}));
  phones.push_back(BarPhone({2, "alcatelviewdb", "Alcatel One Touch View DB", "View db", 100, 48, 74, true,
                             Navigation::kRocker, "OK", "C", {0x5A2E6E, 0x74418A, 0xE4DCEB, 0x2E1838, 0xF2C14E},
                             std::nullopt}));
  phones.push_back(BarPhone({3, "motorola7389", "Motorola Timeport 7389", "Timeport", 112, 56, 124, false,
                             Navigation::kRocker, "", "", {0x262626, 0x3A3A3A, 0xB8B8B8, 0x101010, 0x9BC53D},
                             SkinRect{28, 94, 51, 112}}));
  phones.push_back(BarPhone({4, "ericsson320", "Ericsson R320", "R320", 101, 65, 78, false, Navigation::kRocker,
                             "YES", "NO", {0x1F3B2F, 0x2F5544, 0xCFD8D2, 0x15241D, 0x7CC4A0}, std::nullopt}));
  phones.push_back(BarPhone({5, "siemensc35i", "Siemens C35i", "C35i", 101, 64, 72, true, Navigation::kRocker, "", "",
                             {0x24456B, 0x335E8F, 0xD5DEE8, 0x14263B, 0xF08A24}, std::nullopt}));
  phones.push_back(BarPhone({6, "siemenss35i", "Siemens S35i", "S35i", 101, 80, 72, true, Navigation::kRocker, "", "",
                             {0x4B4F55, 0x676C73, 0xDADDE1, 0x23262A, 0x6FA8DC}, std::nullopt}));
  Handset sony = BarPhone({7, "sonycmdz5", "Sony CMD-Z5", "CMD-Z5", 96, 92, 70, false, Navigation::kJogDial, "",
                           "Back", {0x8C9096, 0xA9ADB3, 0xEEF0F2, 0x2A2C30, 0x4A78C2}, std::nullopt});
  sony.lines = 7;  // the engine takes its line count and colour from the definition
  sony.back_color = 0xB5FFEF;
  phones.push_back(sony);
  phones.push_back(Organiser());
  phones.push_back(BarPhone({9, "menuetelefon", "Menütelefon", "Menu", 104, 78, 72, false, Navigation::kRocker, "",
                             "", {0x6B3A2A, 0x8A4E39, 0xEDE2DA, 0x331B12, 0xE8B04A}, std::nullopt}));
  phones.push_back(PenOrganiser());
  return phones;
}

}  // namespace

// The function-local static is built on the first call only; every caller gets a reference to the
// same vector.
const std::vector<Handset>& OurHandsets() {
  static const std::vector<Handset> phones = MakeHandsets();
  return phones;
}

const Handset& DefaultHandset() { return OurHandsets().front(); }

}  // namespace zephyra::phones

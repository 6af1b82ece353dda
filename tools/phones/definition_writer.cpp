/*
 * Writes a handset's phone definition as INI-style text: bracketed sections of key=value entries
 * with CR LF line ends, converted from UTF-8 to Windows-1252 as the last step. DefinitionText
 * fills a ProfileText builder in a fixed order. The project section comes first, with version,
 * creation stamp, names, skin file, button count and engine. Then comes the start deck section,
 * then the display as Button1 and one section for each key from Button2 on. The Lines, BackColor
 * and Avi entries appear only when their optional values are set.
 */
#include "tools/phones/definition_writer.h"

#include "base/cp1252.h"

namespace zephyra::phones {
namespace {

// The date and time the definitions carry: the day our handsets were drawn.
constexpr int kCreationDate = 20011015;
// Written as a plain integer with no zero padding.
constexpr int kCreationTime = 1200;

class ProfileText {
 public:
  // A blank line separates sections; the first section gets none, so the text never starts with CR
  // LF.
  void Section(const std::string& name) {
    if (!text_.empty()) text_ += "\r\n";
    text_ += "[";
    text_ += name;
    text_ += "]\r\n";
  }
  void Entry(const std::string& key, const std::string& value) {
    text_ += key;
    text_ += "=";
    text_ += value;
    text_ += "\r\n";
  }
  void Entry(const std::string& key, int value) { Entry(key, std::to_string(value)); }
  // Conversion runs once over the whole text, so keys, values and section names are all assembled
  // in UTF-8.
  std::string Take() { return Utf8ToCp1252(text_); }

 private:
  std::string text_;
};

// Left, top, right and bottom joined by commas, for example {10,20,30,40} gives "10,20,30,40".
std::string Dimension(const SkinRect& r) {
  std::string text = std::to_string(r.left);
  for (int n : {r.top, r.right, r.bottom}) {
    text += ",";
    text += std::to_string(n);
  }
  return text;
}

// Splits 0xRRGGBB into decimal channels, for example 0xB5FFEF gives "(181,255,239)".
std::string BackColor(std::uint32_t rgb) {
  std::string text = "(";
  text += std::to_string(rgb >> 16 & 0xFF);
  text += ",";
  text += std::to_string(rgb >> 8 & 0xFF);
  text += ",";
  text += std::to_string(rgb & 0xFF);
  text += ")";
  return text;
}

}  // namespace

std::string SkinFileName(const Handset& phone) { return phone.file_stem + ".bmp"; }

// Appends "s" to the skin name, so "nokia7110.bmp" gives "nokia7110.bmps".
std::string PreviewFileName(const Handset& phone) { return SkinFileName(phone) + "s"; }

std::string DefinitionText(const Handset& phone, const DefinitionPlaces& places) {
  ProfileText out;
  out.Section("q4vixWapProject");
  out.Entry("Version", "1.0");
  out.Entry("CreationDate", kCreationDate);
  out.Entry("CreationTime", kCreationTime);
  out.Entry("Name", phone.name);
  out.Entry("DispName", phone.name);
  out.Entry("Device", SkinFileName(phone));
  // The count includes the display, which is written as Button1, so a handset with 12 keys
  // declares 13 buttons.
  out.Entry("Buttons", static_cast<int>(phone.keys.size()) + 1);
  out.Entry("UseSimulator", phone.engine);
  if (phone.lines) out.Entry("Lines", *phone.lines);
  if (phone.back_color) out.Entry("BackColor", BackColor(*phone.back_color));
  if (places.animation) out.Entry("Avi", *places.animation);

  out.Section("Deck1");
  out.Entry("File", places.start_deck);
  out.Entry("HtmlFile", places.start_page);

  out.Section("Button1");
  out.Entry("Dimension", Dimension(phone.display));
  out.Entry("Type", 2);
  out.Entry("ToolTip", "Anzeige");
  // Keys are numbered from 2 in table order, so the key at index i becomes Button(i+2), matching
  // the Buttons count above.
  int n = 2;
  for (const SkinKey& key : phone.keys) {
    out.Section("Button" + std::to_string(n++));
    out.Entry("Dimension", Dimension(key.rect));
    out.Entry("Type", 1);
    out.Entry("Event", key.event);
    out.Entry("ToolTip", key.tool_tip);
  }
  return out.Take();
}

}  // namespace zephyra::phones

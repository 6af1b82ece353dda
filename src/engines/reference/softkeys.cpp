/*
 * Builds the softkey side of the card screen: the focused element's do-list entry with its label,
 * the two softkey labels a do-list yields, and the bar drawn from them at the display's bottom.
 * SelectionItem and SoftkeysOf only produce data; DrawSoftkeyBar alone paints, and it leaves the
 * softkey font selected on the surface.
 */
#include "engines/reference/softkeys.h"

#include "base/text_format.h"
#include "engines/reference/style_font.h"

namespace zephyra::engines {
namespace {

namespace el = wml::element;

// A non-empty title wins; `a` and `anchor` fall back to "Follow Link", `input` and `select` to
// "Edit Selection", and any other element gets the empty title.
std::string FocusLabel(wml::BrowserContext& context, const wml::DeckNode& focused) {
  const std::string title = context.AttributeText(focused, wml::attribute::kTitle);
  if (!title.empty()) return title;
  if (focused.code == el::kA || focused.code == el::kAnchor) return "Follow Link";
  if (focused.code == el::kInput || focused.code == el::kSelect) {
    const std::string_view name = title.empty() ? std::string_view("Selection") : std::string_view(title);
    const FormatArg args[] = {name};
    return FormatText("Edit %s", args);
  }
  return title;
}

}  // namespace

wml::DoRecord SelectionItem(wml::BrowserContext& context, const wml::DeckNode& focused) {
  wml::DoRecord item;
  item.node = &focused;
  item.name = std::string(kSelectionItemName);
  item.label = FocusLabel(context, focused);
  return item;
}

SoftkeyLabels SoftkeysOf(const std::vector<wml::DoRecord>& do_list) {
  SoftkeyLabels labels;
  for (const wml::DoRecord& item : do_list) {
    if (!item.node) continue;
    // Entries without a task node are skipped above, and later entries only write the same fixed
    // texts again, so the order of the list does not change the result.
    if (item.back) {
      labels.right = "Back";
    } else {
      labels.left = "Options";
    }
  }
  return labels;
}

void DrawSoftkeyBar(PaintSurface& surface, StyleFonts& fonts, const SoftkeyLabels& labels, Colour background) {
  const TwipRect display = surface.DisplayRect();
  const int strip = fonts.Select(kSoftkeyStyle);
  const int text_top = display.bottom - fonts.font_height();
  surface.FillRect({display.left, display.bottom - strip, display.right, display.bottom}, background);
  if (!labels.left.empty()) surface.DrawText(display.left, text_top, labels.left, kBlack, background);
  if (!labels.right.empty())
    surface.DrawText(display.right - fonts.TextWidth(labels.right), text_top, labels.right, kBlack, background);
  surface.DrawLine(display.left, display.bottom - strip, display.right, display.bottom - strip, kBlack);
}

}  // namespace zephyra::engines

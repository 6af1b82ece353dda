/*
 * Writes a ScreenRecord out as the text dump, one line per item, building each shown line by
 * joining its runs with no separator between them.
 */
#include "engines/screen_record.h"

namespace zephyra::engines {
namespace {

std::string RunText(const ScreenRun& run) {
  std::string text = run.is_image
                         ? "[img " + std::to_string(run.image_width) + "x" + std::to_string(run.image_height) + "]"
                         : run.text;
  // An image reads as its size, such as "[img 240x160]", and a focused run of either kind is
  // wrapped in ">>" and "<<".
  return run.focused ? ">>" + text + "<<" : text;
}

std::string LineText(const ScreenLine& line) {
  std::string text = "line " + std::to_string(line.number);
  if (line.x != 0) text += " @" + std::to_string(line.x);
  text += ": ";
  for (const ScreenRun& run : line.runs) text += RunText(run);
  return text;
}

}  // namespace

std::string FormatScreenDump(const ScreenRecord& record) {
  // An editor record without its editor screen falls through to the general format below, with no
  // screen line.
  if (record.kind == ScreenKind::kEditor && record.editor) return FormatEditorDump(*record.editor);
  std::string dump;
  if (record.kind == ScreenKind::kMenu) dump += "screen: menu\n";
  if (record.kind == ScreenKind::kSelect) dump += "screen: select\n";
  if (record.title) dump += "title @" + std::to_string(record.title->x) + ": " + record.title->text + "\n";
  for (const ScreenLine& line : record.lines) dump += LineText(line) + "\n";
  if (record.kind == ScreenKind::kCard) dump += "more: " + std::to_string(record.lines_below) + "\n";
  dump += "softkeys: " + record.left_softkey + " | " + record.right_softkey + "\n";
  return dump;
}

}  // namespace zephyra::engines

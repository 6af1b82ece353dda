// The texts are written here in UTF-8 and handed out in Windows-1252, the
// program's internal character set.

#include "string_table.h"

#include <map>
#include <string>

#include "base/cp1252.h"

namespace zephyra {
namespace {

struct Entry {
  int id;
  std::string_view text;
};

constexpr Entry kStrings[] = {
    // WML compiler
    {25000, "Fehler in Zeile %d: %s"},
    {25001, "XML Verarbeitungsbefehl erwartet!"},
    {25002, "Document Type Definition (DTD) erwartet!"},
    {25003, "WML-tag erwartet!"},
    {25004, "Doppelter WML-tag!"},
    {25005, "Unbekannter WML-tag %s!"},
    {25006, "Abschliessenden WML-tag für tag %s nicht gefunden!"},
    {25007, "Ungültiger WML-tag %s innerhalb des %s tags!"},
    {25008, "Ubekanntes Attribut %s!"},
    {25009, "Ungültiges Attribut %s für WML-tag %s!"},
    {25010, "%c erwartet!"},
    {25011, "Wiederholtes Attribut %s!"},
    {25012, "Ungültiger Wert %s für Attribut %s!"},
    {25013, "Wiederholter WML-tag %s innerhalb des %s tags!"},
    {25014, "WML-tag %s darf tag %s nicht voranstehen!"},
    {25015, "WML-tag %s erwartet innerhalb von tag  %s!"},
    {25016, "Attribut %s für WML-tag %s erwartet!"},
    {25017, "Ungültige Escape Sequenz %s!"},
    {25018, "Nicht erlaubter Variablen Name %s!"},
    {25020, "Fehler!"},
    // WBMP conversion
    {25021, "Datei %s kan nicht geöffnet werden!"},
    {25022, "%s ist keine monochrome Bitmap Datei!"},
};

const std::map<int, std::string>& Table() {
  static const std::map<int, std::string> table = [] {
    std::map<int, std::string> converted;
    for (const Entry& entry : kStrings) converted.emplace(entry.id, Utf8ToCp1252(entry.text));
    return converted;
  }();
  return table;
}

}  // namespace

std::string_view LoadString(int id) {
  const auto& table = Table();
  const auto it = table.find(id);
  return it == table.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace zephyra

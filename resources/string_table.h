// The program's German string table. Each message has a name, the number the
// original resources gave it (dialogs and tests refer to the numbers) and its
// text. The list below is the only place that ties the three together: the
// enumeration and the table are both made from it, so no number can lack its
// text. Texts are written in UTF-8 here and handed out in Windows-1252.
#pragma once

#include <span>
#include <string_view>

namespace zephyra {

// X(name, number, text), in number order.
#define ZEPHYRA_STRING_TABLE(X)                                                              \
  /* The language the phone's requests name */                                               \
  X(kLanguageCode, 10040, "de")                                                              \
  /* WML compiler */                                                                         \
  X(kErrorInLine, 25000, "Fehler in Zeile %d: %s")                                           \
  X(kXmlExpected, 25001, "XML Verarbeitungsbefehl erwartet!")                                \
  X(kDtdExpected, 25002, "Document Type Definition (DTD) erwartet!")                         \
  X(kWmlExpected, 25003, "WML-tag erwartet!")                                                \
  X(kDoubleWml, 25004, "Doppelter WML-tag!")                                                 \
  X(kUnknownTag, 25005, "Unbekannter WML-tag %s!")                                           \
  X(kUnclosedTag, 25006, "Abschliessenden WML-tag für tag %s nicht gefunden!")               \
  X(kChildNotAllowed, 25007, "Ungültiger WML-tag %s innerhalb des %s tags!")                 \
  X(kUnknownAttribute, 25008, "Ubekanntes Attribut %s!")                                     \
  X(kAttributeNotAllowed, 25009, "Ungültiges Attribut %s für WML-tag %s!")                   \
  X(kExpected, 25010, "%c erwartet!")                                                        \
  X(kRepeatedAttribute, 25011, "Wiederholtes Attribut %s!")                                  \
  X(kBadValue, 25012, "Ungültiger Wert %s für Attribut %s!")                                 \
  X(kRepeatedChild, 25013, "Wiederholter WML-tag %s innerhalb des %s tags!")                 \
  X(kChildOrder, 25014, "WML-tag %s darf tag %s nicht voranstehen!")                         \
  X(kMissingChild, 25015, "WML-tag %s erwartet innerhalb von tag  %s!")                      \
  X(kMissingAttribute, 25016, "Attribut %s für WML-tag %s erwartet!")                        \
  X(kBadEntity, 25017, "Ungültige Escape Sequenz %s!")                                       \
  X(kBadVariable, 25018, "Nicht erlaubter Variablen Name %s!")                               \
  /* device window: leaving the edit mode of the buttons */                                   \
  X(kAcceptChanges, 25019, "Änderungen annehmen?")                                           \
  X(kErrorCaption, 25020, "Fehler!")                                                         \
  /* BMP to WBMP conversion, results 1 and 2 */                                              \
  X(kCannotOpenFile, 25021, "Datei %s kan nicht geöffnet werden!")                           \
  X(kNotMonochromeBitmap, 25022, "%s ist keine monochrome Bitmap Datei!")                    \
  /* WML compiler: shown where a rule records no parse error text */                         \
  X(kNoWmlElement, 25030, "WML-tag wml nicht gefunden!")                                     \
  X(kSecondTask, 25031, "Zweite Aufgabe %s innerhalb des %s tags!")

enum class StringId : int {
#define ZEPHYRA_STRING_ID(name, number, text) name = number,
  ZEPHYRA_STRING_TABLE(ZEPHYRA_STRING_ID)
#undef ZEPHYRA_STRING_ID
};

// Every message, in number order.
std::span<const StringId> AllStringIds();

// The text of a message in Windows-1252; never empty.
std::string_view LoadString(StringId id);

// Whether a message has this number (numbers come from outside: dialogs
// and tests name messages by number).
bool HasString(int number);

}  // namespace zephyra

/*
 * Turns a load diagnostic into the German text shown for it. A table pairs each code with a
 * pattern, and PatternOf picks that pattern. DiagnosticText then fills the pattern's %s markers
 * from the diagnostic's texts and wraps the result in the line prefix and the number.
 */
#include "script/load_diagnostic.h"

#include <array>
#include <string_view>

#include "base/text_format.h"

namespace zephyra::script {
namespace {

// One row of the wording table. Codes are matched by equality, so the first row for a code is the
// one used.
struct DiagnosticWording {
  LoadDiagnosticCode code;
  std::string_view pattern;  // Windows-1252; %s are the diagnostic's texts in order
};

// One German wording per diagnostic.
constexpr std::array kWordings = {
    DiagnosticWording{LoadDiagnosticCode::kUnknownStatement, "Unbekannte Anweisung \x84%s\x93"},
    DiagnosticWording{LoadDiagnosticCode::kArgumentCount, "Falsche Anzahl von Argumenten f\xFCr \x84%s\x93"},
    DiagnosticWording{LoadDiagnosticCode::kBlockExpected, "Nach \x84%s\x93 muss \x84{\x93 folgen"},
    DiagnosticWording{LoadDiagnosticCode::kOutsideFunction,
                      "Au\xDF" "erhalb einer Funktion ist nur ein Funktionskopf \x84" "function NAME\x93 erlaubt"},
    DiagnosticWording{LoadDiagnosticCode::kUnmatchedClose, "\x84}\x93 ohne passende \x84{\x93"},
    DiagnosticWording{LoadDiagnosticCode::kStatementBeforeBody,
                      "Anweisung zwischen Funktionskopf und \x84{\x93 der Funktion"},
    DiagnosticWording{LoadDiagnosticCode::kVariableExpected, "Hier wird eine Variable ($NAME) erwartet"},
    DiagnosticWording{LoadDiagnosticCode::kMalformed,
                      "Fehlerhafte Anweisung, fehlerhafter Funktionskopf oder fehlerhafte Argumentliste"},
    DiagnosticWording{LoadDiagnosticCode::kObjectVariableExpected,
                      "\x84new\x93 braucht eine einfache Objektvariable ($NAME ohne Leerzeichen)"},
    DiagnosticWording{LoadDiagnosticCode::kElseWithoutIf, "\x84" "else\x93 ohne vorangehendes \x84if\x93 oder \x84" "elseif\x93"},
    DiagnosticWording{LoadDiagnosticCode::kDuplicateFunction, "Funktion \x84%s\x93 ist im Modul \x84%s\x93 doppelt definiert"},
    DiagnosticWording{LoadDiagnosticCode::kLineTooLong, "Zeile ist l\xE4nger als %s Bytes"},
};

// Linear search of the small table. A code without a row gets a generic wording that has no %s
// markers.
std::string_view PatternOf(LoadDiagnosticCode code) {
  for (const DiagnosticWording& wording : kWordings) {
    if (wording.code == code) return wording.pattern;
  }
  return "Ladefehler";
}

}  // namespace

std::string DiagnosticText(const LoadDiagnostic& diagnostic) {
  // Each text becomes one format argument, in order, and they fill the %s markers from left to
  // right. kDuplicateFunction passes two texts: the function, then the module.
  std::vector<FormatArg> args(diagnostic.texts.begin(), diagnostic.texts.end());
  std::string text;
  if (diagnostic.line != 0) {
    text += "Zeile ";
    text += std::to_string(diagnostic.line);
    text += ": ";
  }
  text += FormatText(PatternOf(diagnostic.code), args);
  text += " (";
  text += std::to_string(diagnostic.number());
  text += ')';
  return text;
}

}  // namespace zephyra::script

#include "script/load_diagnostic.h"

namespace zephyra::script {

std::string DiagnosticText(const LoadDiagnostic& diagnostic) { return std::to_string(diagnostic.number()); }

}  // namespace zephyra::script

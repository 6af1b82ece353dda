#include "base/result.h"

namespace zephyra {

Error ErrorAtByte(std::size_t offset, std::string_view what) {
  return Error(std::string(what) + " (at byte " + std::to_string(offset) + ")");
}

Error ErrorAtLine(std::size_t line, std::string_view what) {
  return Error("line " + std::to_string(line) + ": " + std::string(what));
}

}  // namespace zephyra

/*
 * Finds the program folder: a non-empty ZEPHYRA_HOME wins, else the folder of the /proc/self/exe
 * link, else "." when that link cannot be read.
 */
#include "base/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zephyra {

std::string ProgramFolder() {
  if (const char* home = std::getenv("ZEPHYRA_HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return program.parent_path().string();
}

}  // namespace zephyra

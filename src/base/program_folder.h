// The program folder: the folder of the installed data ("phones",
// "graphics", "htdocs", "Startup", "db"). It is the value of the environment
// variable ZEPHYRA_HOME when that is set and not empty, else the folder of
// the running program file.
#pragma once

#include <string>

namespace zephyra {

std::string ProgramFolder();

}  // namespace zephyra

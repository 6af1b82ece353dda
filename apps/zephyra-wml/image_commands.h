// The picture commands of zephyra-wml: bmp2wbmp and wbmp2pbm.
#pragma once

#include "cli_support.h"

namespace zephyra::cli {

// bmp2wbmp IN.bmp -o OUT.wbmp: converts a monochrome BMP file to WBMP. A file
// that cannot be opened or is no monochrome bitmap prints message 25021 or
// 25022 on standard error, then "zephyra-wml bmp2wbmp: IN.bmp: REASON", and
// exits 1.
int RunBmpToWbmp(const Args& args);

// wbmp2pbm IN.wbmp -o OUT.pbm: writes a WBMP picture as a binary PBM (P4). A
// file that cannot be read or is not a type-0 WBMP exits 1 with its reason on
// standard error ("zephyra-wml wbmp2pbm: IN.wbmp: REASON" for the latter).
int RunWbmpToPbm(const Args& args);

}  // namespace zephyra::cli

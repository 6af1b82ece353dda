// zephyra-wml: command-line tools for people who write WML decks.

#include "check_command.h"
#include "cli_support.h"
#include "common/command_dispatch.h"
#include "deck_commands.h"
#include "image_commands.h"
#include "helper_launcher.h"

namespace {

// The help text passed to RunCommandLine, built from adjacent literals joined into one string,
// with explicit line feeds and descriptions aligned at one column. It describes each command's
// arguments by hand, so it must follow any change to what a command passes to ParseArgs. Compile
// requires -o and takes --wbxml. Decode takes --location and --header-dump. Bmp2wbmp and wbmp2pbm
// require -o. The render options are read by zephyra-wml-render, not by this program. The exit
// codes stated here must match what each command returns.
constexpr const char* kUsage =
    "Usage: zephyra-wml COMMAND [ARGS]\n"
    "\n"
    "Tools for WML 1.1 decks as the simulated phones read them.\n"
    "\n"
    "Commands:\n"
    "  check FILE|DIR|-... [--format phone|gnu]\n"
    "                             Check WML 1.1 decks: files, folders (searched for *.wml\n"
    "                             in sorted order) and - for standard input. A valid deck\n"
    "                             prints nothing; an invalid one prints its message line,\n"
    "                             \"Fehler in Zeile N: ...\", after \"FILE: \" when more than\n"
    "                             one deck is checked. --format gnu prints each message as\n"
    "                             \"FILE:LINE: error: MESSAGE\". Exits 0 when all decks are\n"
    "                             valid, 1 when any is invalid, 2 when any cannot be read.\n"
    "  compile FILE -o OUT [--wbxml]\n"
    "                             Check a deck and write its binary form to OUT: the\n"
    "                             phones' own form, or with --wbxml standard WBXML 1.1\n"
    "                             that every decoder reads (multi-byte string table).\n"
    "                             An invalid deck behaves as with check and writes nothing.\n"
    "                             OUT may not be FILE itself (exit 2).\n"
    "  decode FILE [--location URL]\n"
    "                             Print the deck that a phone reads from binary WML (in\n"
    "                             either form), one node per line; URL gives the deck's\n"
    "                             base location.\n"
    "                             Bytes that do not decode exit 1 with the reason.\n"
    "  decode URL                 Load an http:// or https:// location as a phone does\n"
    "                             (WML or binary WML, error decks included) and print it.\n"
    "  bmp2wbmp IN.bmp -o OUT.wbmp\n"
    "                             Convert a monochrome BMP picture to WBMP. A file that\n"
    "                             cannot be opened or is no monochrome bitmap prints its\n"
    "                             German message on standard error and exits 1.\n"
    "  wbmp2pbm IN.wbmp -o OUT.pbm\n"
    "                             Write a WBMP picture as a binary PBM, WBMP bit 0 as\n"
    "                             black (as the phones show it). A file that is not a\n"
    "                             WBMP of type 0 exits 1 with a message on standard error.\n"
    "  render DECK [--type N] [--display WxH] [--metrics fixed] [--keys \"KEY;...\"]\n"
    "         (-o OUT.png | --text)\n"
    "                             Show the first card of a deck (a file, or an http:// or\n"
    "                             https:// location loaded as a phone loads it, error decks\n"
    "                             included) as the reference handset\n"
    "                             shows it: as a PNG of the display, or with --text as a\n"
    "                             dump of the display, one item a line. --type is the\n"
    "                             device type (default 1), --display the display's size\n"
    "                             in pixels (default 96x65, at 96 pixels per inch);\n"
    "                             --metrics fixed makes every character 100 twips wide.\n"
    "                             --keys presses the named keys one after another (\"Scroll\n"
    "                             Down\", \"Select Item\", \"accept\", \"prev\", \"Timer\",\n"
    "                             \"KeyPad 2\", \"Key 65\", ...) and shows the display as it\n"
    "                             is after the last; an item \"+N\" lets N milliseconds pass.\n"
    "                             A deck that fails the check prints \"Fehler in Zeile N:\n"
    "                             ...\" on standard error and exits 1.\n"
    "  render URL --header-dump [--type N], decode URL --header-dump\n"
    "                             Print the request the phone would send for URL (its\n"
    "                             header lines, ended by CR LF) without sending it.\n"
    "\n"
    "Options:\n"
    "  -h, --help                 Show this help.\n"
    "  --version                  Show the program's version.\n";

}  // namespace

// Each command function receives the arguments that follow its name as Args, the same type the
// helpers receive. The value main returns becomes the process's exit status.
int main(int argc, char** argv) {
  using namespace zephyra::cli;
  // Check, compile, decode and the two picture commands run in this process, although decode may
  // still hand over to zephyra-wml-fetch when it needs the network. Render goes straight to
  // zephyra-wml-render through RunHelper. RunHelper replaces this process when execv succeeds and
  // returns only after failing to start the helper.
  const NamedCommand commands[] = {
      {"check", RunCheck},
      {"compile", RunCompile},
      {"decode", RunDecode},
      {"bmp2wbmp", RunBmpToWbmp},
      {"wbmp2pbm", RunWbmpToPbm},
      {"render", [](const Args& args) { return RunHelper("render", kRenderHelper, args); }},
  };
  // To add a command, add an entry to the table above and a matching entry to kUsage; nothing else
  // in this file lists the commands.
  return RunCommandLine("zephyra-wml", kUsage, commands, argc, argv, ZEPHYRA_VERSION);
}

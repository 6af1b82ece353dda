/*
 * Finds the render helper program and replaces this process with it, passing on the command's
 * arguments. The candidates from HelperCandidates are tried in order, and a successful execv never
 * returns. After a failed candidate the next one is tried. When none starts, the last reason other
 * than a missing file is printed, or "no such file" if every candidate was missing.
 */
#include "render_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli_support.h"

namespace zephyra::cli {
namespace {

constexpr const char* kHelperName = "zephyra-wml-render";

// Where the helper may lie, for this program at `self`: beside it (the
// build tree), then as installed.
std::vector<std::filesystem::path> HelperCandidates(const std::filesystem::path& self) {
  const std::filesystem::path folder = self.parent_path();
  return {folder / kHelperName, folder.parent_path() / "libexec" / "zephyra-wml" / kHelperName};
}

}  // namespace

int RunRenderHelper(const Args& args) {
  std::error_code error;
  // The program's own path is read from the Linux /proc link. If that fails, the function returns
  // before any candidate is tried.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "zephyra-wml render: cannot find this program's folder: %s\n", error.message().c_str());
    return kExitUsage;
  }
  std::vector<std::string> arguments = args;
  std::vector<char*> helper_argv;
  // execv needs non-const char pointers, so they point into the local copy `arguments`, which
  // stays alive across every execv call.
  for (std::string& argument : arguments) helper_argv.push_back(argument.data());
  helper_argv.push_back(nullptr);
  // Stays ENOENT only when every candidate was missing; any other failure, such as a permission
  // error, replaces it.
  int reason = ENOENT;
  for (const std::filesystem::path& candidate : HelperCandidates(self)) {
    std::string path = candidate.string();
    // The candidate's path goes in front as argv[0] and is erased after a failed execv, so the
    // next candidate starts from the bare arguments.
    helper_argv.insert(helper_argv.begin(), path.data());
    ::execv(path.c_str(), helper_argv.data());
    if (errno != ENOENT) reason = errno;
    helper_argv.erase(helper_argv.begin());
  }
  std::fprintf(stderr, "zephyra-wml render: cannot start %s: %s\n", kHelperName, std::strerror(reason));
  return kExitUsage;
}

}  // namespace zephyra::cli

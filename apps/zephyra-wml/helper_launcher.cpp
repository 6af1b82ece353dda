#include "helper_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zephyra::cli {
namespace {

// Where the helper may lie, for this program at `self`: beside it (the
// build tree), then as installed.
std::vector<std::filesystem::path> HelperCandidates(const std::filesystem::path& self, const char* helper) {
  const std::filesystem::path folder = self.parent_path();
  return {folder / helper, folder.parent_path() / "libexec" / "zephyra-wml" / helper};
}

}  // namespace

int RunHelper(const char* command, const char* helper, const Args& args) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "zephyra-wml %s: cannot find this program's folder: %s\n", command, error.message().c_str());
    return kExitUsage;
  }
  // execv takes the arguments as writable strings; these copies live until it returns.
  Args copies = args;
  std::vector<char*> helper_argv;
  for (std::string& arg : copies) helper_argv.push_back(arg.data());
  helper_argv.push_back(nullptr);
  int reason = ENOENT;
  for (const std::filesystem::path& candidate : HelperCandidates(self, helper)) {
    std::string path = candidate.string();
    helper_argv.insert(helper_argv.begin(), path.data());
    ::execv(path.c_str(), helper_argv.data());
    if (errno != ENOENT) reason = errno;
    helper_argv.erase(helper_argv.begin());
  }
  std::fprintf(stderr, "zephyra-wml %s: cannot start %s: %s\n", command, helper, std::strerror(reason));
  return kExitUsage;
}

}  // namespace zephyra::cli

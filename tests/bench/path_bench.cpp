// The path lookup on long paths: thousands of "./" or "sub/../" components
// before a name whose case differs from the file's, so that every component
// is walked and the last one is looked up without regard to case. The time
// must grow with the length of the path, not with its square.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "base/path_service.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder holding "phones/nokia.qwp" and the folder "sub", removed
// at the end of the program.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "zephyra-path-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::error_code ec;
    fs::create_directories(path_ / "phones", ec);
    fs::create_directories(path_ / "sub", ec);
    std::ofstream(path_ / "phones" / "nokia.qwp") << "x";
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string Root() const { return path_.string(); }

 private:
  fs::path path_;
};

const Folder& Scratch() {
  static const Folder folder;
  return folder;
}

void Resolve(benchmark::State& state, const std::string& repeated) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::string path = Scratch().Root() + "/";
  path.reserve(path.size() + count * repeated.size() + 32);
  for (std::size_t i = 0; i < count; ++i) path += repeated;
  path += "Phones\\NOKIA.QWP";
  const std::string want = path.substr(0, path.size() - 16) + "phones/nokia.qwp";
  for (auto _ : state) {
    std::string resolved = zephyra::ResolvePath(path);
    if (resolved != want) state.SkipWithError("the path was not resolved as expected");
    benchmark::DoNotOptimize(resolved);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ResolvePathDotComponents(benchmark::State& state) { Resolve(state, "./"); }
void BM_ResolvePathUpDownComponents(benchmark::State& state) { Resolve(state, "sub/../"); }

BENCHMARK(BM_ResolvePathDotComponents)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ResolvePathUpDownComponents)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

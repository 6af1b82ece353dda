/*
 * Compiles WML source to binary, reports the sizes on the status bar, and passes the binary
 * through a scratch file that is created exclusively, read back and unlinked within the same call.
 * ScratchFile owns the path and the descriptor, and the two helpers loop until every byte is
 * written or read. Any failure after a good compile falls back to the binary in memory, so only a
 * compile error gives none.
 */
#include "wml/browser/scratch_compile.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>

#include "base/file_descriptor.h"
#include "base/path_service.h"
#include "base/text_format.h"
#include "images/temp_name.h"
#include "wml/binary/binary_writer.h"
#include "wml/environment/environment_services.h"
#include "wml/source/compiler.h"

namespace zephyra::wml {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A zero or negative return ends the write; a short write continues from where it stopped.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::optional<std::string> ReadAllFromStart(int fd, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    // pread reads at absolute offsets, so the position left by the write does not matter. A zero
    // return before size bytes gives none.
    const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

// A scratch file made for one compile and removed again when the object
// goes. It is made only if no entry of its name exists, so a name taken in
// between by someone else, or a planted link, is never written through.
class ScratchFile {
 public:
  ScratchFile() {
    // Without a name, the path stays empty and the descriptor invalid, and Write then returns
    // false.
    const auto name = images::MakeTempName(PATH_MAX, "wmlc");
    if (!name) return;
    path_ = ResolvePath(*name);
    // O_EXCL with O_NOFOLLOW fails on any existing entry, and 0600 keeps the file to its owner.
    file_ = FileDescriptor(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  }
  ~ScratchFile() {
    // Only a file this object opened is unlinked, so a failed open never removes an entry it did
    // not make.
    if (!file_.valid()) return;
    file_.Close();
    ::unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool Write(std::string_view bytes) { return file_.valid() && WriteAll(file_.get(), bytes); }
  // Called only after a successful Write, so the descriptor is valid here.
  std::optional<std::string> ReadBack(std::size_t size) const { return ReadAllFromStart(file_.get(), size); }

 private:
  std::string path_;
  FileDescriptor file_;
};

void ShowSizes(EnvironmentServices& env, std::size_t source_size, std::size_t binary_size) {
  // Sizes are widened to long long to match the format arguments.
  const FormatArg args[] = {static_cast<long long>(source_size), static_cast<long long>(binary_size)};
  env.ShowStatusText(FormatText("Memory: Source: %d Binary: %d", args));
}

}  // namespace

std::optional<std::string> CompileThroughScratchFile(EnvironmentServices& env, std::string_view source) {
  WmlCompiler compiler(env);
  std::size_t line = 0;
  std::string binary;
  if (!CompileToBinary(compiler, source, line, binary)) return std::nullopt;
  ScratchFile scratch;
  const bool written = scratch.Write(binary);
  // The sizes are shown whether or not the scratch file worked.
  ShowSizes(env, source.size(), binary.size());
  if (!written) return binary;
  auto read_back = scratch.ReadBack(binary.size());
  // A failed or short read keeps the binary made in memory.
  return read_back ? std::move(*read_back) : std::move(binary);
}

}  // namespace zephyra::wml

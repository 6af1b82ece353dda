// Loading a script file into its module: the file is read whole, cut into
// logical lines, and each function header and body is compiled; the first
// load diagnostic stops the load.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "script/load_diagnostic.h"
#include "script/script_module.h"

namespace zephyra::script {

// No script file larger than this is loaded: portal scripts are a few
// kilobytes, and a larger file is refused before it is read.
inline constexpr std::size_t kMaxScriptFileSize = std::size_t{4} * 1024 * 1024;
// Nor one of more lines than this. Together the two limits bound what a
// module holds in memory: a compiled statement takes far more room than the
// two bytes of a line "{" that makes it.
inline constexpr std::size_t kMaxScriptLines = 100'000;

// Compiles the source text of a module into its functions, in file order.
// `module_label` is the module the duplicate-function diagnostic names
// (ModuleLabel gives it for a module).
CompileResult<std::vector<ScriptFunction>> CompileModuleSource(std::string_view source, std::string_view module_label);

// The module a diagnostic names: the file path for modules registered under a
// generated name (beginning with "LDSC_"), else the module name.
std::string ModuleLabel(const ScriptModule& module);

// How a load ended: loaded, stopped by a load diagnostic, or the file could
// not be read.
class [[nodiscard]] LoadStatus {
 public:
  LoadStatus() = default;
  LoadStatus(LoadDiagnostic diagnostic) : diagnostic_(std::move(diagnostic)) {}  // NOLINT: implicit on purpose
  LoadStatus(Error file_error) : file_error_(std::move(file_error)) {}         // NOLINT: implicit on purpose

  bool ok() const { return !diagnostic_ && !file_error_; }
  explicit operator bool() const { return ok(); }
  // The diagnostic that stopped the load, or null.
  const LoadDiagnostic* diagnostic() const { return diagnostic_ ? &*diagnostic_ : nullptr; }
  // Why the file could not be read, or null.
  const Error* file_error() const { return file_error_ ? &*file_error_ : nullptr; }

 private:
  std::optional<LoadDiagnostic> diagnostic_;
  std::optional<Error> file_error_;
};

// Loads `module` from its path: drops the functions it holds, reads the file
// (refused with the reason when it cannot be read or is above one of the
// limits) and compiles it. On success the module holds the functions and is marked
// loaded; on any failure it holds none and stays not loaded.
LoadStatus LoadModule(ScriptModule& module);

}  // namespace zephyra::script

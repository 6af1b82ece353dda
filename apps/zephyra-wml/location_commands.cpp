/*
 * Does the network side of decode for zephyra-wml-fetch. RunDecodeOfLocation chooses between
 * printing the request a location would send and loading that location. Both paths first prepare
 * an EnvironmentServices with SetUpPhoneEnvironment, so compile errors reach standard error as
 * single lines. Loading goes through ReportingSource, which wraps the phone's content source and
 * adds a message for each failed fetch. WriteDeckListing then prints the document's nodes.
 */
#include "location_commands.h"

#include <algorithm>
#include <cstdio>

#include "deck_commands.h"
#include "wml/browser/deck_document.h"
#include "wml/http/location_fetch.h"
#include "wml/http/request_headers.h"

namespace zephyra::cli {
namespace {

// Passes both Fetch and Busy straight to the wrapped phone source. The only thing it adds is the
// report, and the FetchResult is returned unchanged.
class ReportingSource : public wml::ContentSource {
 public:
  ReportingSource(std::string_view command, EnvironmentServices& env) : command_(command), phone_(env) {}
  wml::FetchResult Fetch(std::string_view url, std::string_view post_text, bool is_get) override {
    wml::FetchResult result = phone_.Fetch(url, post_text, is_get);
    // A fetch that was aborted is not reported; only other failures are.
    if (!result.ok && !result.aborted) PrintFileReason(command_, std::string(url), result.reason);
    return result;
  }
  bool Busy() const override { return phone_.Busy(); }

 private:
  std::string command_;
  wml::PhoneContentSource phone_;
};

}  // namespace

void SetUpPhoneEnvironment(EnvironmentServices& env, int device_type) {
  env.SetDevice(DeviceProfile{device_type, std::nullopt, std::nullopt});
  env.SetErrorReportMode(1);
  env.SetErrorMessageBox([](std::string_view text, std::string_view) {
    std::string line(text);
    // Line breaks inside a message become blanks, so each message stays one line on standard
    // error.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    PrintLine(stderr, line);
  });
}

std::unique_ptr<wml::ContentSource> MakeReportingSource(std::string_view command, EnvironmentServices& env) {
  return std::make_unique<ReportingSource>(command, env);
}

int PrintHeaderDump(std::string_view command, const std::string& location, int device_type) {
  if (!IsHttpLocation(location)) {
    std::fprintf(stderr, "zephyra-wml %s: --header-dump needs an http:// or https:// location\n",
                 std::string(command).c_str());
    return kExitUsage;
  }
  EnvironmentServices env;
  SetUpPhoneEnvironment(env, device_type);
  const std::string request = wml::RequestPreview(location, nullptr, env, wml::LocalTimeNow());
  const bool written = std::fwrite(request.data(), 1, request.size(), stdout) == request.size();
  return written && std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

int DecodeLocation(const std::string& location) {
  EnvironmentServices env;
  // env is declared before source and document, so it is destroyed after both of them.
  SetUpPhoneEnvironment(env, 1);
  const auto source = MakeReportingSource("decode", env);
  wml::DeckDocument document(env, *source);
  document.LoadLocation(location, "", true);
  // Only an empty node list is treated as failure here. Any nodes the document holds are printed,
  // and WriteDeckListing's result becomes the exit code.
  if (document.nodes().empty()) {
    PrintFileReason("decode", location, "nothing to show");
    return kExitFailed;
  }
  return WriteDeckListing(document.nodes());
}

int RunDecodeOfLocation(const Args& args) {
  const auto parsed = ParseDecodeArgs(args);
  if (!parsed) return kExitUsage;
  const std::string& path = parsed->positional[0];
  if (parsed->flags.contains("--header-dump")) return PrintHeaderDump("decode", path, 1);
  if (IsHttpLocation(path) && !parsed->options.contains("--location")) return DecodeLocation(path);
  std::fputs(IsHttpLocation(path) ? "zephyra-wml decode: a location is its own --location\n"
                                  : "zephyra-wml decode: not a location\n",
             stderr);
  return kExitUsage;
}

}  // namespace zephyra::cli

/*
 * Answers one page request from the document folder. AnswerRequest normalises the path and
 * prepares the request data, then either routes the path to a file through RoutePagePath and
 * ServeFile, or picks a fixed page for server pages and form data. ServeFile joins the routed path
 * to the document folder and refuses ".." steps and any file whose real path lies outside the real
 * folder. It retries an unreadable file, calling the stored sleep function between attempts. The
 * host keeps only its configuration and sleep function, so calls made at the same time change no
 * shared state.
 */
#include "server/page_host.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "base/file_io.h"
#include "base/path_service.h"
#include "server/error_pages.h"
#include "server/request_data.h"

namespace zephyra::server {
namespace {

namespace fs = std::filesystem;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Looks at every "/"-separated segment, the empty ones and the last one too; start moves past
// size() after the last segment, which ends the loop. Example: "a/../b" finds ".." in its second
// segment, while "a..b" has no such segment.
bool HasParentStep(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// The real path (links resolved) of an existing file, or none.
std::optional<fs::path> RealPath(const std::string& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  if (error) return std::nullopt;
  return real;
}

// Whether `file` is `folder` or lies below it (both real paths).
bool IsInside(const fs::path& file, const fs::path& folder) {
  // The folder's elements must be a leading run of the file's elements, each compared whole.
  // Example: folder "/srv/docs" holds "/srv/docs/a.wml", but "/srv/docsx/a" fails at "docsx"
  // against "docs".
  auto f = file.begin();
  for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
    if (part->empty()) continue;  // the empty last element of a trailing separator
    if (f == file.end() || *f != *part) return false;
  }
  return true;
}

}  // namespace

// Only one trailing "/" is removed, and that happens before runs are collapsed. Example: "\a//b/"
// becomes "/a//b/", then "/a//b", then "/a/b"; but "a//" ends as "a/".
std::string NormalisePagePath(std::string_view path) {
  std::string slashed(path);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  if (!slashed.empty() && slashed.back() == '/') slashed.pop_back();
  std::string out;
  out.reserve(slashed.size());
  for (char c : slashed) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

std::string RoutePagePath(std::string_view path) {
  // Needs a non-empty segment after the marker, followed by "/". Example: ".../kzc_portal/news/x"
  // becomes "wml/portals/news/index_vlm.wml".
  constexpr std::string_view kPortal = "/kzc_portal/";
  if (const auto at = path.find(kPortal); at != std::string_view::npos) {
    const std::string_view rest = path.substr(at + kPortal.size());
    if (const auto slash = rest.find('/'); slash != std::string_view::npos && slash > 0) {
      return "wml/portals/" + std::string(rest.substr(0, slash)) + "/index_vlm.wml";
    }
  }
  // Paths that contain either of these two folder names are served as written.
  if (Contains(path, "/nuvowap/") || Contains(path, "/siemens/")) return std::string(path);
  // Otherwise the path is kept from its last "/wml/" on, without the leading slash: "/x/wml/a.wml"
  // becomes "wml/a.wml".
  if (const auto at = path.rfind("/wml/"); at != std::string_view::npos) return std::string(path.substr(at + 1));
  if (Contains(path, "/index.wml")) return "/wml/index.wml";
  return std::string(path);
}

PageHost::PageHost(PageHostConfig config, SleepFunction sleep) : config_(std::move(config)), sleep_(std::move(sleep)) {
  // Calling an empty std::function would throw, so a default that blocks the calling thread is put
  // in its place.
  if (!sleep_) sleep_ = [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); };
}

PageAnswer PageHost::AnswerRequest(std::string_view path, std::optional<std::string_view> request_data,
                                   std::string_view environment) const {
  // An empty QSPHost setting or an empty path yields an answer with neither content type nor body.
  if (config_.qsp_host().empty() || path.empty()) return {};
  const std::string normalised = NormalisePagePath(path);
  const PreparedRequest prepared = PrepareRequestData(request_data, environment);

  // A user agent that holds the first marker but not the second gets a fixed error page before any
  // routing.
  if (Contains(prepared.user_agent, "Mozilla/4.05") && !Contains(prepared.user_agent, "MSIE")) {
    return ServeFile("/netscape_err405.html");
  }
  // These are substring tests, so a marker anywhere in the path counts, not only at its end.
  const bool server_page = Contains(normalised, ".qwsp") || Contains(normalised, ".qxp") || Contains(normalised, ".qsp");
  // Only plain requests with no query text reach a routed file. A ".qxp" page, or query text on
  // any other non-server page, falls through to the empty answer at the end.
  if (!prepared.query_text && !server_page) return ServeFile(RoutePagePath(normalised));
  if (Contains(normalised, ".qwsp")) return ServeFile("/wml/nodata.wml");
  if (Contains(normalised, ".qsp")) return ServeFile("/nodata.html");
  return {};
}

PageAnswer PageHost::ServeFile(std::string_view routed_path) const {
  const std::string& documents = config_.document_folder();
  if (documents.empty()) return {};
  std::string joined = documents;
  joined += '/';
  joined += routed_path;
  // Normalising collapses the added "/" when the routed path already starts with one. Example:
  // "/docs" + "/" + "/wml/index.wml" becomes "/docs/wml/index.wml".
  const std::string file_name = NormalisePagePath(joined);
  const PageFlavour flavour = FlavourOfFile(file_name);
  const auto error_page = [&](ErrorPageKind kind) { return PageAnswer{"", ErrorPage(kind, flavour, file_name)}; };

  // Only files inside the document folder are served: a ".." step is refused
  // as written, and the real path (links followed) must lie in the real
  // document folder.
  if (HasParentStep(NormalisePagePath(routed_path))) return error_page(ErrorPageKind::kFileNotFound);
  const std::string resolved = ResolvePath(file_name);
  // A missing file is reported as not found here; fs::canonical would also fail for it, and that
  // failure would give the no-access page instead.
  if (ProbePath(resolved) == PathState::kMissing) return error_page(ErrorPageKind::kFileNotFound);
  const auto real_file = RealPath(resolved);
  // The document folder is made canonical too, so the comparison holds when the folder itself is
  // reached through a link. If either path fails to resolve, the no-access page is sent.
  const auto real_folder = RealPath(ResolvePath(NormalisePagePath(documents)));
  if (!real_file || !real_folder) return error_page(ErrorPageKind::kNoAccess);
  if (!IsInside(*real_file, *real_folder)) return error_page(ErrorPageKind::kFileNotFound);

  // Reads the real path, not the requested name. With 5 attempts and a 273 ms delay there are 4
  // waits, so about 1.1 s passes before the no-access page.
  for (int attempt = 0; attempt < kFileOpenAttempts; ++attempt) {
    if (attempt > 0) sleep_(kFileOpenRetryDelay);
    auto bytes = ReadWholeFile(real_file->string());
    if (bytes) return PageAnswer{"", std::string(bytes->begin(), bytes->end())};
  }
  return error_page(ErrorPageKind::kNoAccess);
}

}  // namespace zephyra::server

// The page host: answers the local server's requests from the document
// folder. The portal's own paths are rewritten to the local files that stand
// for them, requests for server pages (and requests carrying form data) get a
// fixed "no data" page, since nothing runs server-side on the user's machine,
// and files that are missing or cannot be read get a built-in error page.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/page_answer.h"
#include "server/page_host_config.h"

namespace zephyra::server {

// A file that cannot be opened is tried this often in all, this far apart.
inline constexpr int kFileOpenAttempts = 5;
inline constexpr std::chrono::milliseconds kFileOpenRetryDelay{273};

// Every "\" turned into "/", a trailing "/" removed, runs of "/" collapsed.
std::string NormalisePagePath(std::string_view path);

// The file (relative to the document folder) that a normalised request path
// without query text stands for.
std::string RoutePagePath(std::string_view path);

class PageHost {
 public:
  using SleepFunction = std::function<void(std::chrono::milliseconds)>;

  // `sleep` waits between attempts to open a file (it is called from every
  // thread that answers, so it must be safe to call at once); by default the
  // calling thread sleeps.
  explicit PageHost(PageHostConfig config, SleepFunction sleep = {});

  // The answer to one complete request: its path (as the listener cut it),
  // its request data (the body or the query string without a terminating
  // zero; none when it has neither) and its environment list. The content
  // type is always left empty. Safe to call from several threads at once: it
  // reads only the configuration, which never changes, and its arguments.
  PageAnswer AnswerRequest(std::string_view path, std::optional<std::string_view> request_data,
                           std::string_view environment) const;

  // The answer for a routed path: the file's content, or an error page. A
  // path with a ".." step, or one that leads outside the document folder
  // (also through symbolic links), is answered as a missing file.
  PageAnswer ServeFile(std::string_view routed_path) const;

  const PageHostConfig& config() const { return config_; }

 private:
  PageHostConfig config_;
  SleepFunction sleep_;
};

}  // namespace zephyra::server

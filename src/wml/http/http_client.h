// The phone's HTTP and HTTPS requests. One request runs at a time in the
// whole process: while `RequestBusy` is set every other request fails at
// once. `RequestAbort` (the stop command) ends the reading of a running
// response. Requests send the handset's header block (request_headers.h)
// with the user agent of the environment, go through the proxy the standard
// environment variables name (never for local addresses), follow
// redirections, and count as success only with status 200. A 401 or 407
// answer asks the environment for a user name and password: with an answer
// the request is sent again, without one it counts as status 404.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

// Set from the splitting of a request's URL until its clean-up.
extern std::atomic<bool> RequestBusy;
// Cleared when a request starts; setting it ends the reading.
extern std::atomic<bool> RequestAbort;

// A response body larger than this fails the request (a deck, a picture, a
// script): 16 MB, far above any deck a phone ever held, so that a server
// sending without end cannot make the program grow without bound.
inline constexpr std::size_t kMaxResponseBytes = std::size_t{16} * 1024 * 1024;
// Downloads (phone packages) may be larger, up to the size of any file the
// program reads whole (256 MB).
inline constexpr std::size_t kMaxDownloadBytes = kMaxInputFileSize;
// Bytes asked for in one read of the body.
inline constexpr std::size_t kReadPieceBytes = 2048;

struct HttpResult {
  bool ok = false;
  bool aborted = false;  // the stop command ended the reading
  int status = 0;        // the last status received, 0 when none
  std::string data;      // the body on success
  std::string reason;    // why it failed
};

HttpResult HttpGet(EnvironmentServices& env, std::string_view url);
HttpResult HttpPost(EnvironmentServices& env, std::string_view url, std::string_view post_text);

// A GET for large files on a worker thread. `stop` is cleared at the start;
// setting it abandons the request (failure). `RequestAbort` ends the reading
// with the bytes so far counting as success. `progress` is told the total
// received after every read. The user-interface callbacks of the
// environment (busy indicator, cursor, keeping painted) are not called.
HttpResult HttpDownload(EnvironmentServices& env, std::string_view url, std::atomic<bool>& stop,
                        const std::function<void(std::size_t received)>& progress);

// The body of an absolute URL, or none on failure.
std::optional<std::string> HttpGetText(EnvironmentServices& env, std::string_view url);

// Certificates to trust besides the system's (a PEM file), for servers with
// their own certificate authority; none for the system's alone.
void SetExtraCertificateFile(std::optional<std::string> pem_file);

}  // namespace zephyra::wml

#include "wml/http/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "base/text_case.h"
#include "wml/environment/environment_services.h"
#include "wml/http/request_headers.h"

namespace zephyra::wml {

std::atomic<bool> RequestBusy{false};
std::atomic<bool> RequestAbort{false};

namespace {

// Time-outs of the transport: a connection that is not made within a
// minute, or a response that stands still for a minute, fails.
constexpr long kConnectSeconds = 60;
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirections = 10;
// The first capacity of the body buffer: two reads and a terminator for a
// request, a hundred reads for a download.
constexpr std::size_t kFirstCapacity = 2 * kReadPieceBytes + 1;
constexpr std::size_t kFirstDownloadCapacity = 100 * kReadPieceBytes + 1;

std::mutex certificate_mutex;
std::optional<std::string> certificate_file;

enum class Kind { kGet, kPost, kDownload };

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Local addresses never go through a proxy: names without a dot (as
// "localhost"), the loopback network and the IPv6 loopback.
bool IsLocalHost(std::string_view host) {
  if (host.starts_with('[')) return host == "[::1]";
  return host.find('.') == std::string_view::npos || host.starts_with("127.");
}

// Everything one request needs while libcurl runs it; the callbacks reach
// it through their user pointer.
struct Transfer {
  Transfer(EnvironmentServices& environment, Kind request_kind) : env(environment), kind(request_kind) {}

  EnvironmentServices& env;
  Kind kind;
  std::atomic<bool>* stop = nullptr;
  const std::function<void(std::size_t)>* progress = nullptr;
  CURL* handle = nullptr;
  std::size_t cap = kMaxResponseBytes;
  std::string body;
  std::string challenge;  // the last authenticate line's value
  bool aborted = false;   // by RequestAbort
  bool stopped = false;   // by the download's stop flag
  bool too_large = false;

  bool ShouldEnd() {
    if (stop && stop->load()) stopped = true;
    if (RequestAbort.load()) aborted = true;
    return stopped || aborted;
  }
  long Status() const {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }
};

// Only the body of a 200 answer is kept; other answers are read and
// dropped. Returning less than was given ends the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.ShouldEnd()) return 0;
  if (transfer.Status() != 200) return bytes;
  if (bytes > transfer.cap - transfer.body.size()) {
    transfer.too_large = true;
    return 0;
  }
  transfer.body.append(data, bytes);
  if (transfer.progress && *transfer.progress) (*transfer.progress)(transfer.body.size());
  return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  for (const std::string_view name : {"WWW-Authenticate:", "Proxy-Authenticate:"}) {
    if (line.size() < name.size() || !EqualsIgnoringCase(line.substr(0, name.size()), name)) continue;
    line.remove_prefix(name.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    transfer.challenge = line;
  }
  return bytes;
}

// Called by libcurl at least once a second, also while nothing arrives: the
// stop flags end the transfer, and on the user-interface thread the windows
// are kept painted.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.ShouldEnd()) return 1;
  if (transfer.kind != Kind::kDownload) transfer.env.KeepPainted();
  return 0;
}

// The header lines for libcurl: the block without its Host line (libcurl
// writes its own, with the port where needed, and a line of ours would only
// be added if new), an empty value in the "Name;" form libcurl needs to send
// it, and no "Expect" line, which would hold back a large POST body.
HeaderList MakeHeaderList(const UrlParts& parts, const EnvironmentServices& env, bool is_post) {
  curl_slist* list = nullptr;
  const auto add = [&list](const std::string& line) {
    if (curl_slist* grown = curl_slist_append(list, line.c_str())) list = grown;
  };
  for (const HeaderLine& line : RequestHeaderLines(parts.host, env, is_post, LocalTimeNow())) {
    if (line.name == "Host") continue;
    std::string text(line.name);
    if (line.value.empty()) {
      text.push_back(';');
    } else {
      text.append(": ");
      text.append(line.value);
    }
    add(text);
  }
  add("Expect:");
  return HeaderList(list);
}

void SetCommonOptions(CURL* handle, const UrlParts& parts, const std::string& url, const std::string& agent,
                      curl_slist* headers, Transfer& transfer, char* error_text) {
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirections);
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, static_cast<long>(kReadPieceBytes));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  if (IsLocalHost(parts.host)) curl_easy_setopt(handle, CURLOPT_PROXY, "");
  std::lock_guard lock(certificate_mutex);
  if (certificate_file) curl_easy_setopt(handle, CURLOPT_CAINFO, certificate_file->c_str());
}

// Runs the transfer, and again for as long as the server or proxy asks who
// is there and the environment answers. A refusal counts as status 404.
long PerformWithAuthentication(Transfer& transfer, const std::string& url, CURLcode& code) {
  bool retry = false;
  std::string credentials;
  for (;;) {
    transfer.body.clear();
    transfer.challenge.clear();
    code = curl_easy_perform(transfer.handle);
    const long status = transfer.Status();
    if (code != CURLE_OK || (status != 401 && status != 407)) return status;
    if (transfer.ShouldEnd()) return status;
    const auto answer = transfer.env.AskCredentials({static_cast<int>(status), url, transfer.challenge, retry});
    if (!answer) return 404;
    credentials = answer->user;
    credentials.push_back(':');
    credentials.append(answer->password);
    const bool proxy = status == 407;
    curl_easy_setopt(transfer.handle, proxy ? CURLOPT_PROXYUSERPWD : CURLOPT_USERPWD, credentials.c_str());
    curl_easy_setopt(transfer.handle, proxy ? CURLOPT_PROXYAUTH : CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    retry = true;
  }
}

std::string FailureReason(CURLcode code, const char* error_text, long status, const Transfer& transfer) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) at -O3 about
  // temporary strings joined with "+".
  std::string reason;
  if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    reason = "the answer is larger than ";
    reason += std::to_string(transfer.cap);
    reason += " bytes";
    return reason;
  }
  if (code != CURLE_OK) return error_text[0] ? std::string(error_text) : std::string(curl_easy_strerror(code));
  reason = "status ";
  reason += std::to_string(status);
  return reason;
}

// Marks the one running request and undoes everything at its end.
class RequestScope {
 public:
  RequestScope(EnvironmentServices& env, bool user_interface) : env_(env), user_interface_(user_interface) {
    started_ = !RequestBusy.exchange(true);
    if (!started_) return;
    RequestAbort = false;
    if (user_interface_) {
      env_.PhoneBusy(true);
      env_.WaitCursor(true);
    }
  }
  ~RequestScope() {
    if (!started_) return;
    if (user_interface_) {
      env_.WaitCursor(false);
      env_.PhoneBusy(false);
    }
    RequestBusy = false;
  }
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;
  bool started() const { return started_; }

 private:
  EnvironmentServices& env_;
  bool user_interface_;
  bool started_ = false;
};

HttpResult Request(EnvironmentServices& env, std::string_view url_text, const std::string* post_body, Kind kind,
                   std::atomic<bool>* stop, const std::function<void(std::size_t)>* progress) {
  HttpResult result;
  if (stop) *stop = false;
  const RequestScope scope(env, kind != Kind::kDownload);
  if (!scope.started()) {
    result.reason = "another request is running";
    return result;
  }
  InitialiseOnce();
  const std::string url(url_text);
  const UrlParts parts = SplitUrl(url);
  Transfer transfer(env, kind);
  transfer.stop = stop;
  transfer.progress = progress;
  transfer.cap = kind == Kind::kDownload ? kMaxDownloadBytes : kMaxResponseBytes;
  transfer.body.reserve(kind == Kind::kDownload ? kFirstDownloadCapacity : kFirstCapacity);
  const CurlHandle handle(curl_easy_init());
  if (!handle) {
    result.reason = "the HTTP library could not start";
    return result;
  }
  transfer.handle = handle.get();
  const HeaderList headers = MakeHeaderList(parts, env, post_body != nullptr);
  const std::string agent = env.UserAgent();
  char error_text[CURL_ERROR_SIZE] = {};
  SetCommonOptions(handle.get(), parts, url, agent, headers.get(), transfer, error_text);
  if (post_body) {
    curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_body->size()));
    curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS, post_body->data());
  }

  CURLcode code = CURLE_OK;
  const long status = PerformWithAuthentication(transfer, url, code);
  result.status = static_cast<int>(status);
  if (transfer.stopped) {
    result.reason = "stopped";
    return result;
  }
  if (transfer.aborted) {
    // A download keeps what it has read; anything else is abandoned.
    if (kind == Kind::kDownload && status == 200) {
      result.ok = true;
      result.data = std::move(transfer.body);
      return result;
    }
    result.aborted = true;
    result.reason = "stopped";
    return result;
  }
  if (code != CURLE_OK || status != 200 || transfer.too_large) {
    result.reason = FailureReason(code, error_text, status, transfer);
    return result;
  }
  result.ok = true;
  result.data = std::move(transfer.body);
  return result;
}

}  // namespace

HttpResult HttpGet(EnvironmentServices& env, std::string_view url) {
  return Request(env, url, nullptr, Kind::kGet, nullptr, nullptr);
}

HttpResult HttpPost(EnvironmentServices& env, std::string_view url, std::string_view post_text) {
  const std::string body(post_text);
  return Request(env, url, &body, Kind::kPost, nullptr, nullptr);
}

HttpResult HttpDownload(EnvironmentServices& env, std::string_view url, std::atomic<bool>& stop,
                        const std::function<void(std::size_t received)>& progress) {
  return Request(env, url, nullptr, Kind::kDownload, &stop, &progress);
}

std::optional<std::string> HttpGetText(EnvironmentServices& env, std::string_view url) {
  HttpResult result = HttpGet(env, url);
  if (!result.ok) return std::nullopt;
  return std::move(result.data);
}

void SetExtraCertificateFile(std::optional<std::string> pem_file) {
  std::lock_guard lock(certificate_mutex);
  certificate_file = std::move(pem_file);
}

}  // namespace zephyra::wml

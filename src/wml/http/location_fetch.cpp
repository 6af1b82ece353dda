/*
 * Turns a location into bytes for a phone, choosing by its prefix between a whole-file read capped
 * at kMaxResponseBytes and the process-wide HTTP client, whose answers are narrowed to
 * FetchResult. PhoneContentSource forwards to FetchLocation and counts as busy whenever any
 * request of the process holds RequestBusy.
 */
#include "wml/http/location_fetch.h"

#include "base/file_io.h"
#include "wml/browser/deck_document.h"
#include "wml/browser/phone_entry.h"
#include "wml/http/http_client.h"

namespace zephyra::wml {
namespace {

bool IsHttpLocation(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

FetchResult ReadLocalFile(std::string_view path) {
  FetchResult result;
  auto bytes = ReadWholeFile(path, kMaxResponseBytes);
  if (!bytes) {
    result.reason = bytes.reason();
    return result;
  }
  result.ok = true;
  result.data.assign(bytes->begin(), bytes->end());
  return result;
}

// The HTTP status is dropped here; callers see only success, the abort flag, the body and the
// reason.
FetchResult FromHttp(HttpResult&& answer) {
  FetchResult result;
  result.ok = answer.ok;
  result.aborted = answer.aborted;
  result.data = std::move(answer.data);
  result.reason = std::move(answer.reason);
  return result;
}

}  // namespace

FetchResult FetchLocation(EnvironmentServices& env, std::string_view url, std::string_view post_text, bool is_get) {
  if (!IsHttpLocation(url)) return ReadLocalFile(url);
  // Empty post text with is_get false still goes out as a GET.
  if (!is_get && !post_text.empty()) return FromHttp(HttpPost(env, url, post_text));
  return FromHttp(HttpGet(env, AppendQuery(url, post_text)));
}

FetchResult PhoneContentSource::Fetch(std::string_view url, std::string_view post_text, bool is_get) {
  return FetchLocation(env_, url, post_text, is_get);
}

bool PhoneContentSource::Busy() const { return RequestBusy.load(); }

void OpenLocationInPhone(Phone& phone, std::string_view location) {
  // Called once before fetching, then again with the data, or with an empty view when nothing
  // arrived.
  ShowDeckSource(phone, std::nullopt, location);
  std::optional<std::string> data;
  if (IsHttpLocation(location)) {
    data = HttpGetText(phone.document.env(), location);
  } else if (FetchResult file = ReadLocalFile(location); file.ok) {
    data = std::move(file.data);
  }
  ShowDeckSource(phone, data ? std::string_view(*data) : std::string_view(), location);
}

}  // namespace zephyra::wml

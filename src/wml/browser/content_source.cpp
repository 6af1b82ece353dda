/*
 * Builds the GET form of a request and serves fetches from an in-memory map by exact URL, logging
 * each request before it is answered.
 */
#include "wml/browser/content_source.h"


namespace zephyra::wml {

std::string AppendQuery(std::string_view url, std::string_view post_text) {
  std::string out(url);
  if (post_text.empty()) return out;
  out.push_back(url.find('?') == std::string_view::npos ? '?' : '&');
  out.append(post_text);
  return out;
}

// Every call is logged, including one that is then aborted or not found. The logged URL is also
// the lookup key, so a GET with text "a=1" to "x?b=2" looks up "x?b=2&a=1".
FetchResult MemoryContentSource::Fetch(std::string_view url, std::string_view post_text, bool is_get) {
  Request request;
  // A non-GET with empty text is treated as a GET.
  request.is_post = !is_get && !post_text.empty();
  request.url = request.is_post ? std::string(url) : AppendQuery(url, post_text);
  if (request.is_post) request.post_body = post_text;
  requests_.push_back(request);

  FetchResult result;
  // The abort flag applies to one fetch only and is cleared as it is used.
  if (abort_next_) {
    abort_next_ = false;
    result.aborted = true;
    return result;
  }
  const auto it = content_.find(request.url);
  if (it == content_.end()) return result;
  result.ok = true;
  result.data = it->second;
  return result;
}

}  // namespace zephyra::wml

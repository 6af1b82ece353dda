// The answer to a complete request: the page host is asked for the body, the
// content type is chosen from the path when the host leaves it empty, and the
// header is put in front (a simple request gets the body alone).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/page_answer.h"
#include "server/request_reader.h"

namespace zephyra::server {

// Answers one request: the path (cut after ".qsp"), the request data (none
// when the request has neither body nor query string) and the environment
// list. The request data is the body when the request announced one, else the
// query string; in both cases the bytes of the view are followed by one zero
// byte that is not counted in its size. Called concurrently from the worker
// threads of the listener.
using PageHostFunction = std::function<PageAnswer(std::string_view path, std::optional<std::string_view> request_data,
                                          std::string_view environment)>;

// The bytes sent back: `head` (empty for a simple request) and then `body`.
struct HttpAnswer {
  std::string head;
  std::string body;

  std::string Bytes() const { return head + body; }
};

// The path given to the host: everything after ".qsp" cut off.
std::string_view HostPath(std::string_view path);
// The request data given to the host (see PageHostFunction).
std::optional<std::string_view> RequestData(const HttpRequest& request);
// The content type of an answer whose host left it empty, from the path.
std::string_view ContentTypeForPath(std::string_view path);
// The header of a normal answer.
std::string AnswerHead(std::string_view content_type, std::size_t body_length);

// The answer to a complete request.
HttpAnswer ComposeAnswer(const HttpRequest& request, const PageHostFunction& host);

}  // namespace zephyra::server

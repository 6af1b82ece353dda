/*
 * Turns a complete HTTP request into the bytes sent back. The path is cut after ".qsp", and the
 * page host is called with that path, the body or query string, and the environment list. A status
 * line with content type and length is put before the host's body, unless the request is simple.
 */
#include "server/http_answer.h"

#include <array>
#include <utility>

namespace zephyra::server {

std::string_view HostPath(std::string_view path) {
  constexpr std::string_view kServerPage = ".qsp";
  // The cut follows the first ".qsp" anywhere in the path: "/a/b.qsp/x" becomes "/a/b.qsp".
  const std::size_t at = path.find(kServerPage);
  if (at == std::string_view::npos) return path;
  return path.substr(0, at + kServerPage.size());
}

std::optional<std::string_view> RequestData(const HttpRequest& request) {
  // Both texts are std::string, so a zero byte follows their last byte.
  if (request.content_length() > 0) return std::string_view(request.body());
  if (request.query().empty()) return std::nullopt;
  return std::string_view(request.query());
}

std::string_view ContentTypeForPath(std::string_view path) {
  struct Rule {
    std::string_view part;
    std::string_view type;
  };
  // Rules are tried in order and match anywhere in the path, so ".wmls" must come before ".wml",
  // which it contains.
  static constexpr std::array<Rule, 4> kRules = {{
      {".wmls", "text/vnd.wap.wmlscript"},
      {".wml", "text/vnd.wap.wml"},
      {".qwsp", "text/vnd.wap.wml"},
      {".wbmp", "image/vnd.wap.wbmp"},
  }};
  for (const Rule& rule : kRules) {
    if (path.find(rule.part) != std::string_view::npos) return rule.type;
  }
  return "text/html";
}

std::string AnswerHead(std::string_view content_type, std::size_t body_length) {
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: ";
  head += content_type;
  head += "\r\nContent-Length: ";
  head += std::to_string(body_length);
  head += "\r\nConnection: close\r\n\r\n";
  return head;
}

HttpAnswer ComposeAnswer(const HttpRequest& request, const PageHostFunction& host) {
  const std::string_view path = HostPath(request.path());
  PageAnswer page = host(path, RequestData(request), request.environment());
  std::string content_type =
      page.content_type.empty() ? std::string(ContentTypeForPath(path)) : std::move(page.content_type);

  HttpAnswer answer;
  answer.body = std::move(page.body);
  if (request.simple_request()) {
    // A simple request gets no header, and its body ends with a zero byte, except for a WBMP
    // image.
    if (content_type != "image/vnd.wap.wbmp") answer.body.push_back('\0');
  } else {
    answer.head = AnswerHead(content_type, answer.body.size());
  }
  return answer;
}

}  // namespace zephyra::server

// The request reader of the local server: a state machine over the bytes a
// connection receives, independent of sockets. It cuts the request line and
// the headers into lines (LF ends a line, CR is dropped), turns the headers
// into the CGI environment list, and collects the body announced by
// Content-Length. One reader serves one connection and one request.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace zephyra::server {

// What a reader says after a piece of bytes.
enum class ReadProgress {
  kNeedMore,  // the request is not complete yet
  kComplete,  // the request is complete; later bytes are ignored
  kRefused,   // the request breaks a limit; the connection is closed unanswered
};

class HttpRequest {
 public:
  // The request line and the headers together, counted in received bytes
  // (line ends included), may not exceed this.
  static constexpr std::size_t kMaxHeadBytes = 64 * 1024;
  // The largest body a request may announce.
  static constexpr long long kMaxBodyBytes = 8 * 1024 * 1024;

  HttpRequest();

  // Takes the next received bytes. Once complete or refused, the reader
  // ignores whatever follows and keeps its answer.
  ReadProgress Feed(std::span<const char> bytes);

  ReadProgress progress() const;
  // The target up to its first "?", and the part after it.
  const std::string& path() const { return path_; }
  const std::string& query() const { return query_; }
  // The environment list: "SERVER_NAME=localhost" and one entry per header.
  const std::string& environment() const { return environment_; }
  const std::string& body() const { return body_; }
  // The announced length, -1 until a Content-Length header is seen.
  long long content_length() const { return content_length_; }
  // Set when the request line carries no protocol word.
  bool simple_request() const { return simple_request_; }

 private:
  enum class State { kRequestLine, kHeaders, kBody, kComplete, kRefused };

  // Feeds bytes of the request line and the headers; gives how many it took.
  std::size_t FeedHead(std::span<const char> bytes);
  void TakeRequestLine(std::string_view line);
  void TakeHeaderLine(std::string_view line);
  void EndHeaders();
  std::size_t FeedBody(std::span<const char> bytes);

  State state_ = State::kRequestLine;
  std::string line_;
  std::size_t head_bytes_ = 0;
  std::string path_;
  std::string query_;
  std::string environment_;
  std::string body_;
  long long content_length_ = -1;
  bool simple_request_ = false;
};

}  // namespace zephyra::server

/*
 * Runs a connection's bytes through a state machine: request line, headers, body, then complete or
 * refused. FeedHead gathers each line in line_, even across receives, and passes it to
 * TakeRequestLine, then to TakeHeaderLine, until an empty line calls EndHeaders. EndHeaders picks
 * the next state from the announced length, and FeedBody fills body_ up to that length.
 */
#include "server/request_reader.h"

#include <algorithm>
#include <string_view>

#include "base/profile_reader.h"
#include "server/environment_list.h"

namespace zephyra::server {

namespace {

// ASCII only; every other byte stays as it is.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

HttpRequest::HttpRequest() { AppendEnvironment(environment_, "SERVER_NAME=localhost"); }

ReadProgress HttpRequest::progress() const {
  switch (state_) {
    case State::kComplete:
      return ReadProgress::kComplete;
    case State::kRefused:
      return ReadProgress::kRefused;
    default:
      return ReadProgress::kNeedMore;
  }
}

ReadProgress HttpRequest::Feed(std::span<const char> bytes) {
  // FeedHead takes at most one line per call, so this loops; bytes left after the blank line reach
  // FeedBody in the same call.
  while (!bytes.empty() && (state_ == State::kRequestLine || state_ == State::kHeaders)) {
    bytes = bytes.subspan(FeedHead(bytes));
  }
  if (state_ == State::kBody) FeedBody(bytes);
  return progress();
}

std::size_t HttpRequest::FeedHead(std::span<const char> bytes) {
  // head_bytes_ grows only by lines that fit, so this never wraps: after 65530 head bytes the room
  // is 6, and a 7-byte line (its LF included) is refused.
  const std::size_t room = kMaxHeadBytes - head_bytes_;
  const auto end = std::find(bytes.begin(), bytes.end(), '\n');
  const std::size_t line_bytes = (end == bytes.end()) ? bytes.size() : static_cast<std::size_t>(end - bytes.begin()) + 1;
  if (line_bytes > room) {
    state_ = State::kRefused;
    line_.clear();
    return bytes.size();
  }
  head_bytes_ += line_bytes;
  for (auto it = bytes.begin(); it != end; ++it) {
    if (*it != '\r') line_.push_back(*it);
  }
  if (end == bytes.end()) return line_bytes;  // continued by the next receive

  // Clearing after the move leaves line_ empty for the next line, whatever the move left in it.
  const std::string line = std::move(line_);
  line_.clear();
  if (state_ == State::kRequestLine) {
    TakeRequestLine(line);
  } else if (line.empty()) {
    EndHeaders();
  } else {
    TakeHeaderLine(line);
  }
  return line_bytes;
}

void HttpRequest::TakeRequestLine(std::string_view line) {
  std::string_view target;
  std::string_view rest;
  const std::size_t blank = line.find(' ');
  if (blank != std::string_view::npos) {
    const std::size_t start = line.find_first_not_of(' ', blank);
    if (start != std::string_view::npos) {
      const std::size_t stop = std::min(line.find(' ', start), line.size());
      target = line.substr(start, stop - start);
      rest = line.substr(stop);
    }
  }
  // "GET /a?b=1 HTTP/1.0" gives path /a, query b=1 and a full request; "GET /a" and a line without
  // blanks leave rest empty, so they count as simple.
  simple_request_ = rest.find("HTTP") == std::string_view::npos;
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) {
    path_ = target;
  } else {
    path_ = target.substr(0, question);
    query_ = target.substr(question + 1);
  }
  state_ = State::kHeaders;
}

void HttpRequest::TakeHeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string name(line.substr(0, colon));
  // "Content-Type: x" becomes CONTENT_TYPE=x and "User-Agent: y" becomes HTTP_USER_AGENT=y; only
  // spaces before the value are skipped, not tabs.
  for (char& c : name) c = (c == '-') ? '_' : UpperAscii(c);
  std::string_view value = line.substr(colon + 1);
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));

  if (name == "CONTENT_LENGTH") content_length_ = ProfileInteger(value);
  if (name != "CONTENT_LENGTH" && name != "CONTENT_TYPE") name.insert(0, "HTTP_");
  if (name == "HTTP_USERAGENT") name = "HTTP_USER_AGENT";
  AppendEnvironment(environment_, name + "=" + std::string(value));
}

void HttpRequest::EndHeaders() {
  // Below 1 covers the -1 of a missing header, so such a request ends with its head.
  if (content_length_ < 1) {
    state_ = State::kComplete;
  } else if (content_length_ > kMaxBodyBytes) {
    state_ = State::kRefused;
  } else {
    state_ = State::kBody;
  }
}

std::size_t HttpRequest::FeedBody(std::span<const char> bytes) {
  // The body state is entered only for lengths from 1 to kMaxBodyBytes and left once the length is
  // reached: with length 10 and 4 bytes held, 6 of 20 received bytes are taken.
  const auto wanted = static_cast<std::size_t>(content_length_) - body_.size();
  const std::size_t taken = std::min(wanted, bytes.size());
  body_.append(bytes.data(), taken);
  if (body_.size() == static_cast<std::size_t>(content_length_)) state_ = State::kComplete;
  return taken;
}

}  // namespace zephyra::server

// Arbitrary bytes as what a client sends, received in pieces: the request
// reader must never crash, hang or hold more than its limits allow; a
// complete request's environment list reads back into entries that write the
// same list again, and its answer has the header of its form.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "server/environment_list.h"
#include "server/http_answer.h"
#include "server/request_reader.h"

using zephyra::server::HttpRequest;
using zephyra::server::ReadProgress;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the size of the pieces, the second how often the
  // rest is sent (so that the limits can be reached).
  const std::size_t piece = std::size_t{data[0]} + 1;
  const int repeats = data[1] % 4 + 1;
  const std::span<const char> bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  HttpRequest request;
  ReadProgress progress = request.progress();
  for (int round = 0; round < repeats; ++round) {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      progress = request.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
    }
  }
  if (progress != request.progress()) __builtin_trap();

  // Nothing grows beyond the limits: the head's texts are made of at most
  // its bytes (the list's escapes at most double them), the body of at most
  // the announced length.
  if (request.path().size() + request.query().size() > HttpRequest::kMaxHeadBytes) __builtin_trap();
  if (request.environment().size() > 2 * HttpRequest::kMaxHeadBytes + 64) __builtin_trap();
  if (request.body().size() > static_cast<std::size_t>(std::max(0LL, request.content_length()))) __builtin_trap();
  if (static_cast<long long>(request.body().size()) > HttpRequest::kMaxBodyBytes) __builtin_trap();
  if (progress != ReadProgress::kComplete) return 0;

  std::string again;
  zephyra::server::EnvironmentCursor cursor(request.environment());
  int entries = 0;
  while (auto entry = cursor.NextEnvironmentEntry()) {
    if (entries++ == 0 && *entry != "SERVER_NAME=localhost") __builtin_trap();
    if (entry->find('=') == std::string::npos) __builtin_trap();
    zephyra::server::AppendEnvironment(again, *entry);
  }
  if (again != request.environment()) __builtin_trap();

  const auto answer = zephyra::server::ComposeAnswer(
      request, [](std::string_view path, std::optional<std::string_view> request_data, std::string_view) {
        // The data is followed by its zero byte.
        if (request_data && request_data->data()[request_data->size()] != '\0') __builtin_trap();
        return zephyra::server::PageAnswer{"", std::string(path)};
      });
  if (request.simple_request() != answer.head.empty()) __builtin_trap();
  if (!request.simple_request() && answer.head.rfind("HTTP/1.1 200 OK\r\n", 0) != 0) __builtin_trap();
  return 0;
}

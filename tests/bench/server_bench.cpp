// The local server in process: one request read from the bytes a client
// sends and answered with a 2 KB deck, without sockets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "server/http_answer.h"
#include "server/request_reader.h"

namespace {

const std::string kRequest =
    "GET /decks/deck.wml?x=1 HTTP/1.1\r\n"
    "Host: 127.0.0.1:8080\r\n"
    "User-Agent: Nokia7110/1.0 (04.94)\r\n"
    "Accept: text/vnd.wap.wml, image/vnd.wap.wbmp, */*\r\n"
    "Accept-Charset: iso-8859-1\r\n"
    "Connection: close\r\n"
    "\r\n";

void BM_ReadAndAnswerOneRequest(benchmark::State& state) {
  const std::string deck(2048, 'x');
  const zephyra::server::PageHostFunction host = [&deck](std::string_view, std::optional<std::string_view>,
                                                         std::string_view) {
    return zephyra::server::PageAnswer{"", deck};
  };
  for (auto _ : state) {
    zephyra::server::HttpRequest request;
    // As received: in pieces of at most 1024 bytes.
    const std::span<const char> bytes(kRequest.data(), kRequest.size());
    for (std::size_t at = 0; at < bytes.size(); at += 1024) {
      request.Feed(bytes.subspan(at, std::min<std::size_t>(1024, bytes.size() - at)));
    }
    const zephyra::server::HttpAnswer answer = zephyra::server::ComposeAnswer(request, host);
    benchmark::DoNotOptimize(answer.head.data());
  }
}
BENCHMARK(BM_ReadAndAnswerOneRequest);

}  // namespace

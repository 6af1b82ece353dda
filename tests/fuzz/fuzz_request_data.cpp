// Arbitrary request data, content types and user agents through the page
// host's request preparation (form data and multipart bodies) and through a
// whole answer: nothing may crash, hang or grow beyond a small multiple of
// the input.
//
// Layout of an input: the first line is the request path, the second the
// content type (an empty line stands for a multipart type with the boundary
// "b", so that the fuzzer reaches the part reader quickly), the third the
// user agent, the fourth the accepted character sets; the rest is the data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_lines.h"
#include "server/environment_list.h"
#include "server/page_host.h"
#include "server/request_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace zephyra::server;
  using zephyra::fuzz::NextLine;
  std::string_view rest(reinterpret_cast<const char*>(bytes), size);
  const std::string_view path = NextLine(rest);
  std::string_view content_type = NextLine(rest);
  if (content_type.empty()) content_type = "multipart/form-data; boundary=b";
  const std::string_view agent = NextLine(rest);
  const std::string_view charsets = NextLine(rest);
  const std::string_view data = rest;

  std::string environment;
  AppendEnvironment(environment, "SERVER_NAME=localhost");
  AppendEnvironment(environment, "CONTENT_TYPE=" + std::string(content_type));
  AppendEnvironment(environment, "HTTP_USER_AGENT=" + std::string(agent));
  AppendEnvironment(environment, "HTTP_ACCEPT_CHARSET=" + std::string(charsets));

  const PreparedRequest prepared = PrepareRequestData(data, environment);
  if (prepared.user_agent.size() > environment.size() + 7) __builtin_trap();
  if (prepared.query_text) {
    // Every byte escapes to at most three; each field adds "=" and "&".
    if (prepared.query_text->empty() || prepared.query_text->size() > 5 * data.size() + 2) __builtin_trap();
  }

  if (const auto delimiter = MultipartDelimiter(content_type)) {
    std::size_t total = 0;
    for (const FormField& field : ParseMultipartFields(data, *delimiter)) {
      if (field.name.empty()) __builtin_trap();
      total += field.name.size() + field.value.size();
    }
    if (total > data.size()) __builtin_trap();
  }
  if (ConvertUtf8EscapesToLatin1(data).size() > data.size()) __builtin_trap();

  // A whole answer from a document folder that does not exist: an error page
  // naming the file, a no-data page of the same kind, or nothing.
  PageHostConfig config;
  config.values[0] = "localhost";
  config.values[1] = "/nonexistent-zephyra-fuzz-docs";
  const PageHost host(config, [](std::chrono::milliseconds) {});
  const PageAnswer answer = host.AnswerRequest(path, data, environment);
  if (answer.body.size() > 400 + 8 * (path.size() + config.values[1].size() + 40)) __builtin_trap();
  return 0;
}

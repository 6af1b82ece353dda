// What the content loading tests share: an environment as the application
// sets it up, and the request head with its Date line made comparable.
#pragma once

#include <regex>
#include <string>

#include "support/http_server/test_http_server.h"
#include "wml/environment/environment_services.h"
#include "wml/http/http_client.h"

namespace zephyra::wml {

inline void SetUpEnvironment(EnvironmentServices& env) {
  env.SetAgentPrefix("Tervala");
  env.SetVersion("2.51");
}

// The head with the Date line's value replaced by "D"; `date` gets the value.
inline std::string WithoutDate(const std::string& head, std::string* date = nullptr) {
  static const std::regex line("\r\nDate: ([^\r]*)\r\n");
  std::smatch match;
  if (std::regex_search(head, match, line) && date) *date = match[1];
  return std::regex_replace(head, line, "\r\nDate: D\r\n");
}

// Every test starts with no request running and no stop pending.
inline void ExpectIdle() {
  EXPECT_FALSE(RequestBusy.load());
}

}  // namespace zephyra::wml

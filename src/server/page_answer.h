// What the page host gives the listener for one request.
#pragma once

#include <string>

namespace zephyra::server {

struct PageAnswer {
  std::string content_type;  // empty: the listener chooses one from the path
  std::string body;
};

}  // namespace zephyra::server

// Getting a location's bytes as a phone does: local files by their path,
// HTTP and HTTPS locations through the phone's requests, and the entry point
// that opens a location in a phone as a whole.
#pragma once

#include <string_view>

#include "wml/browser/content_source.h"

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

struct Phone;

// A location that begins with neither "http://" nor "https://" is a local
// file, read whole (up to kMaxResponseBytes). Otherwise a request that is
// not a GET and has post text is a POST with the text as its body; anything
// else is a GET with the post text appended as its query.
FetchResult FetchLocation(EnvironmentServices& env, std::string_view url, std::string_view post_text, bool is_get);

// The content source of a real phone: FetchLocation, busy while any request
// of the process runs.
class PhoneContentSource : public ContentSource {
 public:
  explicit PhoneContentSource(EnvironmentServices& env) : env_(env) {}
  FetchResult Fetch(std::string_view url, std::string_view post_text, bool is_get) override;
  bool Busy() const override;

 private:
  EnvironmentServices& env_;
};

// Empties the phone, fetches `location` (a file, or HttpGetText) and shows
// it from its first card; the 404 deck when nothing was fetched.
void OpenLocationInPhone(Phone& phone, std::string_view location);

}  // namespace zephyra::wml

// Where a phone's content comes from: local files and HTTP(S) locations are
// fetched through this interface, so that navigation can be exercised with
// content held in memory and the real transport can be put in later.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra::wml {

struct FetchResult {
  bool ok = false;
  bool aborted = false;  // the user stopped the transfer
  std::string data;
};

class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // Fetches `url` as a phone does: a POST with `post_text` as the body when
  // the request is not a GET and the text is not empty, otherwise a GET with
  // the text appended as query (see AppendQuery).
  virtual FetchResult Fetch(std::string_view url, std::string_view post_text, bool is_get) = 0;
  // True while another request runs; loads are then refused.
  virtual bool Busy() const { return false; }
};

// The GET form of a request with post text: url "&" text when the URL already
// has a query, else url "?" text; the URL alone when the text is empty.
std::string AppendQuery(std::string_view url, std::string_view post_text);

// Local files as they are named (decks, the pictures beside them, the decks
// their links lead to); a location with a scheme ("http://...") is not
// fetched. A fixed file size bound applies as for every file read whole.
class LocalFileSource : public ContentSource {
 public:
  FetchResult Fetch(std::string_view url, std::string_view post_text, bool is_get) override;
};

// Content held in memory, by URL, with a log of the requests made.
class MemoryContentSource : public ContentSource {
 public:
  struct Request {
    std::string url;        // as requested, query included
    std::string post_body;  // POST body, empty for a GET
    bool is_post = false;
  };

  void Put(std::string url, std::string content) { content_[std::move(url)] = std::move(content); }
  void SetBusy(bool busy) { busy_ = busy; }
  void SetAbortNext(bool abort) { abort_next_ = abort; }

  FetchResult Fetch(std::string_view url, std::string_view post_text, bool is_get) override;
  bool Busy() const override { return busy_; }
  const std::vector<Request>& requests() const { return requests_; }

 private:
  std::map<std::string, std::string, std::less<>> content_;
  std::vector<Request> requests_;
  bool busy_ = false;
  bool abort_next_ = false;
};

}  // namespace zephyra::wml

/*
 * Tests PageHost, which answers a page request by normalising the path and routing it to a file
 * below the configured document folder. It then returns that file, a fixed page, an error page or
 * nothing. The path helpers are tested on their own first. The fixture then builds a document
 * folder in which each file holds its own relative name, so a body shows which file was served.
 * The host is given a sleep function that records delays instead of sleeping, which makes its
 * retries visible.
 */
#include "server/page_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/environment_list.h"
#include "server/error_pages.h"
#include "support/temp_folder.h"

namespace zephyra::server {
namespace {

namespace fs = std::filesystem;

// Backslashes become slashes, one trailing separator is dropped, and runs of separators collapse.
// '/a//' keeps a slash and '/' becomes empty, which matches dropping the trailing separator before
// collapsing the runs.
TEST(PagePathTest, PathsAreNormalised) {
  struct Case {
    std::string path;
    std::string normalised;
  };
  const std::vector<Case> cases = {
      {"/a/b.wml", "/a/b.wml"}, {"\\a\\b.wml", "/a/b.wml"}, {"/a/", "/a"},       {"//a///b", "/a/b"},
      {"/a\\\\b\\", "/a/b"},    {"/a//", "/a/"},            {"/", ""},          {"", ""},
      {"a", "a"},               {"///", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalisePagePath(c.path), c.normalised) << c.path;
}

TEST(PagePathTest, PathsAreRoutedToFiles) {
  struct Case {
    std::string path;
    std::string file;
  };
  // A path containing '/kzc_portal/<name>/' goes to that portal's index_vlm.wml. Otherwise the
  // part after the last '/wml/' is kept with 'wml/' in front, and a last name of index.wml or
  // index.wmls goes to '/wml/index.wml' with a leading slash. Paths under the two folder names
  // that stay unchanged in this table are kept as they are, even with a '/wml/' part. Matching is
  // case-sensitive and needs the slash after the folder name.
  const std::vector<Case> cases = {
      {"/kzc_portal/demo/start", "wml/portals/demo/index_vlm.wml"},
      {"/x/kzc_portal/demo/a/b.wml", "wml/portals/demo/index_vlm.wml"},
      {"/kzc_portal/demo/wml/x.wml", "wml/portals/demo/index_vlm.wml"},
      {"/kzc_portal/demo", "/kzc_portal/demo"},
      {"/kzc_portal/demo/index.wml", "wml/portals/demo/index_vlm.wml"},
      {"/nuvowap/wml/a.wml", "/nuvowap/wml/a.wml"},
      {"/siemens/index.wml", "/siemens/index.wml"},
      {"/a/siemens/wml/b.wml", "/a/siemens/wml/b.wml"},
      {"/nuvowap", "/nuvowap"},
      {"/a/b/wml/c/wml/x.wml", "wml/x.wml"},
      {"/wml/index.wml", "wml/index.wml"},
      {"/wml/", "wml/"},
      {"/wml", "/wml"},
      {"/shop/index.wml", "/wml/index.wml"},
      {"/index.wml", "/wml/index.wml"},
      {"/shop/index.wmls", "/wml/index.wml"},
      {"/WML/x.wml", "/WML/x.wml"},
      {"/news.html", "/news.html"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RoutePagePath(c.path), c.file) << c.path;
}

// Builds an environment list that starts with SERVER_NAME=localhost, followed by the given
// entries.
std::string Environment(const std::vector<std::string>& entries) {
  std::string list;
  AppendEnvironment(list, "SERVER_NAME=localhost");
  for (const auto& entry : entries) AppendEnvironment(list, entry);
  return list;
}

// A document folder in which every file holds its own name.
class PageHostTest : public ::testing::Test {
 protected:
  // 'folder.wml' is a directory so that reading it fails. 'outside' and a top-level 'secret.html'
  // sit beside htdocs for the tests on paths that lead out of it.
  PageHostTest() {
    for (const char* folder : {"htdocs/wml/portals/demo", "htdocs/nuvowap", "htdocs/sub", "htdocs/folder.wml", "outside"}) {
      fs::create_directories(root_.path() / folder);
    }
    for (const char* file : {"wml/x.wml", "wml/portals/demo/index_vlm.wml", "wml/index.wml", "wml/nodata.wml",
                             "nodata.html", "news.html", "netscape_err405.html", "nuvowap/a.wml", "sub/page.html"}) {
      root_.Write(fs::path("htdocs") / file, file);
    }
    root_.Write("outside/secret.html", "secret");
    root_.Write("secret.html", "secret");
    // values[0] gets the host name and values[1] the document folder. A later test shows that the
    // host answers nothing while either one is empty.
    config_.values[0] = "localhost";
    config_.values[1] = docs_;
  }

  PageHost Host() const {
    // The sleep callback appends each delay to sleeps_, which is mutable because Host and Answer
    // are const.
    return PageHost(config_, [this](std::chrono::milliseconds delay) { sleeps_.push_back(delay); });
  }
  std::string Answer(std::string_view path, std::optional<std::string_view> data = std::nullopt,
                     const std::vector<std::string>& entries = {}) const {
    // Every answer from the host has an empty content type, which leaves the type to be chosen
    // from the path.
    const PageAnswer answer = Host().AnswerRequest(path, data, Environment(entries));
    EXPECT_EQ(answer.content_type, "") << path;
    return answer.body;
  }
  // Builds the expected not-found page. The name is the document folder plus the routed path, and
  // its flavour comes from that name's extension.
  std::string NotFound(std::string_view routed) const {
    const std::string name = docs_ + std::string(routed);
    return ErrorPage(ErrorPageKind::kFileNotFound, FlavourOfFile(name), name);
  }

  testing_support::TempFolder root_{"page-host"};
  const std::string docs_ = (root_.path() / "htdocs").string();
  PageHostConfig config_;
  mutable std::vector<std::chrono::milliseconds> sleeps_;
};

TEST_F(PageHostTest, RequestsAreAnsweredByRoutingAndTheNoDataPages) {
  struct Case {
    std::string path;
    std::optional<std::string> data;
    std::vector<std::string> entries;
    std::string body;
  };
  const std::string portal = "/kzc_portal/demo/start";
  // Routed files are served, and file names match without regard to case. '.qwsp' and '.qsp' paths
  // give fixed no-data pages with or without data, even past the cut, while '.qxp' gives nothing.
  // Data on an ordinary page gives an empty answer unless the data is empty or is a multipart
  // upload with a file. One exact user agent form gets a fixed error page, even for '.qwsp', while
  // close variants of it do not.
  const std::vector<Case> cases = {
      {portal, std::nullopt, {}, "wml/portals/demo/index_vlm.wml"},
      {"/a/b/wml/c/wml/x.wml", std::nullopt, {}, "wml/x.wml"},
      {"/shop/index.wml", std::nullopt, {}, "wml/index.wml"},
      {"/news.html", std::nullopt, {}, "news.html"},
      {"/NEWS.HTML", std::nullopt, {}, "news.html"},
      {"/nuvowap/a.wml", std::nullopt, {}, "nuvowap/a.wml"},
      {"\\sub\\\\page.html\\", std::nullopt, {}, "sub/page.html"},
      {"/x.qwsp", "id=1", {}, "wml/nodata.wml"},
      {"/x.qwsp", std::nullopt, {}, "wml/nodata.wml"},
      {"/a/x.qwsp/more", std::nullopt, {}, "wml/nodata.wml"},
      {"/y.qsp", std::nullopt, {}, "nodata.html"},
      {"/y.qsp", "a=b", {}, "nodata.html"},
      {"/z.qxp", std::nullopt, {}, ""},
      {"/z.qxp", "a=1", {}, ""},
      {"/index.wml", "x=1", {}, ""},
      {"/news.html", "a=b", {}, ""},
      {"/news.html", "", {}, "news.html"},
      {"/news.html", std::nullopt, {"HTTP_USER_AGENT=Mozilla/4.05 [en] (X11)"}, "netscape_err405.html"},
      {"/x.qwsp", "id=1", {"HTTP_USER_AGENT=Mozilla/4.05 [en] (X11)"}, "netscape_err405.html"},
      {"/news.html", std::nullopt, {"HTTP_USER_AGENT=Mozilla/4.05 (compatible; MSIE 4.0)"}, "news.html"},
      {"/news.html", std::nullopt, {"HTTP_USER_AGENT=Mozilla/4.5"}, "news.html"},
      {"/news.html",
       "--b\nContent-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\n\nx\n--b--\n",
       {"CONTENT_TYPE=multipart/form-data; boundary=b"},
       "news.html"},
      {"/news.html",
       "--b\nContent-Disposition: form-data; name=\"a\"\n\nb c\n--b--\n",
       {"CONTENT_TYPE=multipart/form-data; boundary=b"},
       ""},
      {"", std::nullopt, {}, ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string_view> data = c.data ? std::optional<std::string_view>(*c.data) : std::nullopt;
    EXPECT_EQ(Answer(c.path, data, c.entries), c.body) << c.path << " " << c.data.value_or("(none)");
  }
  // No case needed a retry, so no sleep was asked for.
  EXPECT_TRUE(sleeps_.empty());
}

// An empty host name or an empty document folder makes every request answer with an empty body,
// even for an existing file or a no-data page.
TEST_F(PageHostTest, UnconfiguredHostAnswersNothing) {
  config_.values[0].clear();
  EXPECT_EQ(Answer("/news.html"), "");
  EXPECT_EQ(Answer("/none.html"), "");
  config_.values[0] = "localhost";
  config_.values[1].clear();
  EXPECT_EQ(Answer("/news.html"), "");
  EXPECT_EQ(Answer("/x.qwsp"), "");
}

// The not-found page names the full routed path below the document folder, with the flavour taken
// from its extension. A portal that does not exist names its index file.
TEST_F(PageHostTest, MissingFilesGetTheNotFoundPageOfTheirFlavour) {
  EXPECT_EQ(Answer("/wml/none.wml"), ErrorPage(ErrorPageKind::kFileNotFound, PageFlavour::kWap, docs_ + "/wml/none.wml"));
  EXPECT_EQ(Answer("/none.html"), ErrorPage(ErrorPageKind::kFileNotFound, PageFlavour::kHtml, docs_ + "/none.html"));
  EXPECT_EQ(Answer("/kzc_portal/other/x"),
            ErrorPage(ErrorPageKind::kFileNotFound, PageFlavour::kWap, docs_ + "/wml/portals/other/index_vlm.wml"));
  const std::string page = Answer("/a&b.wml");
  // The file name is escaped in the page, so '&' appears as '&amp;'.
  EXPECT_NE(page.find("\t" + docs_ + "/a&amp;b.wml not found\n"), std::string::npos) << page;
  EXPECT_TRUE(sleeps_.empty()) << "a missing file is not retried";
}

// A document folder written with backslashes and a trailing backslash is normalised. Both the
// served file and the name in the error page then use forward slashes.
TEST_F(PageHostTest, DocumentFolderWithBackslashesGivesTheSameFiles) {
  std::string windows = docs_;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  config_.values[1] = windows + "\\";
  EXPECT_EQ(Answer("/news.html"), "news.html");
  EXPECT_EQ(Answer("/wml/none.wml"), ErrorPage(ErrorPageKind::kFileNotFound, PageFlavour::kWap, docs_ + "/wml/none.wml"));
}

// Reading a directory fails every time. The host tries five times with four sleeps of 273 ms
// between tries and then answers with the no-access page.
TEST_F(PageHostTest, UnreadableFileIsTriedFiveTimesThenNoAccess) {
  const std::string page = Answer("/folder.wml");
  EXPECT_EQ(page, ErrorPage(ErrorPageKind::kNoAccess, PageFlavour::kWap, docs_ + "/folder.wml"));
  EXPECT_EQ(sleeps_, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(273)));
}

// Each case must get the not-found page, which names the routed path with its '..' parts kept. A
// '..' anywhere is refused, even when it would land back inside the folder, and so is a link that
// points outside. The portal route takes '..' as the portal name.
TEST_F(PageHostTest, PathsLeadingOutsideTheDocumentFolderAreNotServed) {
  fs::create_symlink(root_.path() / "secret.html", root_.path() / "htdocs" / "link.html");
  fs::create_directory_symlink(root_.path() / "outside", root_.path() / "htdocs" / "out");
  fs::create_symlink(root_.path() / "htdocs" / "news.html", root_.path() / "htdocs" / "alias.html");
  struct Case {
    std::string path;
    std::string file;  // the file name the page names, below the document folder
  };
  const std::vector<Case> cases = {
      {"/../secret.html", "/../secret.html"},
      {"/sub/../../secret.html", "/sub/../../secret.html"},
      {"\\..\\secret.html", "/../secret.html"},
      {"/wml/../../secret.html", "/wml/../../secret.html"},
      {"/sub/../news.html", "/sub/../news.html"},
      {"/kzc_portal/../../../secret/x", "/wml/portals/../index_vlm.wml"},
      {"/link.html", "/link.html"},
      {"/out/secret.html", "/out/secret.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(c.path), NotFound(c.file)) << c.path;
  EXPECT_EQ(Answer("/alias.html"), "news.html") << "links inside the folder are followed";
  EXPECT_EQ(Answer("/x..y.html"), NotFound("/x..y.html")) << "a name with dots is only missing";
  EXPECT_TRUE(sleeps_.empty());
}

TEST_F(PageHostTest, ConcurrentRequestsGetTheirOwnAnswers) {
  // The sleep callback does nothing here, since no file in this test is unreadable.
  const PageHost host(config_, [](std::chrono::milliseconds) {});
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&host, &wrong, t] {
      for (int i = 0; i < 50; ++i) {
        // The threads alternate between two files in opposite phases, so different threads ask the
        // one const host for different pages at the same time.
        const bool news = (i + t) % 2 == 0;
        const PageAnswer answer = host.AnswerRequest(news ? "/news.html" : "/wml/x.wml", std::nullopt, "");
        // The counter is atomic because the threads record mismatches concurrently.
        if (answer.body != (news ? "news.html" : "wml/x.wml")) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace zephyra::server

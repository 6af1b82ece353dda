// zephyra-serve run as a user runs it: a folder of decks served to libcurl,
// Ctrl-C, a port that is taken, a wrong command line.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file_descriptor.h"
#include "support/temp_folder.h"

// The test's own environment is handed to each spawned program unchanged.
extern char** environ;

namespace zephyra::server {
namespace {

// zephyra-serve running in the background with its standard output on a pipe.
class ServeProcess {
 public:
  // The child writes its standard output into the pipe and closes its copy of the read end, while
  // the parent keeps only the read end in output_. ZEPHYRA_SERVE_PROGRAM becomes argv[0], and the
  // argv pointers stay valid because arguments lives until posix_spawn has returned. When the pipe
  // or the spawn fails, pid_ is -1, so started() is false and the destructor does nothing.
  explicit ServeProcess(std::vector<std::string> arguments) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    FileDescriptor read_end(ends[0]);
    FileDescriptor write_end(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, write_end.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, read_end.get());
    arguments.insert(arguments.begin(), ZEPHYRA_SERVE_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    output_ = std::move(read_end);
  }
  // Kills and reaps a server that is still running, so a failed assertion leaves no process
  // behind.
  ~ServeProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads standard output until it holds `wanted` or ends; gives all read so far.
  const std::string& ReadUntil(std::string_view wanted) {
    // Output collected by earlier calls is kept and searched again.
    while (out_.find(wanted) == std::string::npos) {
      pollfd ready{output_.get(), POLLIN, 0};
      if (::poll(&ready, 1, 60'000) <= 0) break;  // a safety net, not a measurement
      char piece[512];
      const ssize_t got = ::read(output_.get(), piece, sizeof piece);
      // End of file or a read error ends the wait, as when the program exits without printing the
      // wanted text.
      if (got <= 0) break;
      out_.append(piece, static_cast<std::size_t>(got));
    }
    return out_;
  }

  // Sends the signal and waits for the end; gives the exit status, -1 when
  // the program did not exit normally.
  int End(int signal_number) {
    // A signal of 0 sends nothing and only waits, for a program expected to exit by itself.
    if (signal_number != 0) ::kill(pid_, signal_number);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Clearing pid_ keeps the destructor from killing or waiting a second time.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FileDescriptor output_;
  std::string out_;
};

// This is the libcurl write callback: reporting every byte as taken lets the transfer go on, and a
// smaller return would abort it.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

std::string Fetch(const std::string& url, std::string* content_type) {
  std::string body;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  // No proxy from the environment may come between the test and the local server.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
  const CURLcode code = curl_easy_perform(curl.get());
  EXPECT_EQ(code, CURLE_OK) << curl_easy_strerror(code);
  char* type = nullptr;
  curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &type);
  // content_type stays as it was when the reply names no type.
  if (type) *content_type = type;
  return body;
}

// The first URL that the program says it listens on.
std::string ListeningUrl(const std::string& out) {
  constexpr std::string_view kPrefix = "zephyra-serve: listening on ";
  const std::size_t at = out.find(kPrefix);
  if (at == std::string::npos) return "";
  const std::size_t start = at + kPrefix.size();
  // Without a newline after the prefix, find gives npos and substr takes the rest of the output.
  return out.substr(start, out.find('\n', start) - start);
}

constexpr std::string_view kDeck = "<?xml version=\"1.0\"?>\n<wml><card id=\"a\"><p>Hallo</p></card></wml>\n";

TEST(ServeProgramTest, ServesAFolderOfDecksUntilCtrlC) {
  testing_support::TempFolder docs("serve");
  docs.Write("deck.wml", kDeck);
  // Port 0 lets the system choose a free port, which the program reports in its listening line.
  ServeProcess serve({"--port", "0", "--docs", docs.path().string()});
  ASSERT_TRUE(serve.started());
  const std::string url = ListeningUrl(serve.ReadUntil("listening on http://127.0.0.1:"));
  ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;

  std::string type;
  EXPECT_EQ(Fetch(url + "deck.wml", &type), kDeck);
  EXPECT_EQ(type, "text/vnd.wap.wml");
  // Ctrl-C is expected to end the program with status 0.
  EXPECT_EQ(serve.End(SIGINT), 0);
}

TEST(ServeProgramTest, PortTakenEndsWithTheMessage) {
  testing_support::TempFolder docs("serve");
  ServeProcess first({"--port", "0", "--docs", docs.path().string(), "--bind", "127.0.0.1"});
  ASSERT_TRUE(first.started());
  const std::string url = ListeningUrl(first.ReadUntil("listening on http://127.0.0.1:"));
  const std::string port = url.substr(std::string("http://127.0.0.1:").size(), std::string::npos);
  ASSERT_FALSE(port.empty()) << url;

  ServeProcess second({"--port", port.substr(0, port.size() - 1), "--docs", docs.path().string(), "--bind",
                       "127.0.0.1"});
  ASSERT_TRUE(second.started());
  // The second server must print this one line and exit with status 1 while the first still holds
  // the port.
  EXPECT_EQ(second.ReadUntil("\n"), "Cannot bind listen socket. Exiting.\n");
  EXPECT_EQ(second.End(0), 1);
  EXPECT_EQ(first.End(SIGTERM), 0);
}

TEST(ServeProgramTest, WrongCommandLines) {
  testing_support::TempFolder docs("serve");
  const std::vector<std::vector<std::string>> cases = {
      {"--port"}, {"--port", "65536"}, {"--port", "-1"}, {"--port", "80x"},
      {"--docs", (docs.path() / "missing").string()}, {"--what"},
  };
  for (const auto& arguments : cases) {
    ServeProcess serve(arguments);
    ASSERT_TRUE(serve.started());
    // Each wrong command line writes nothing to standard output and exits with status 2; ReadUntil
    // returns at end of file because no newline ever comes.
    EXPECT_EQ(serve.ReadUntil("\n"), "") << arguments.front();
    EXPECT_EQ(serve.End(0), 2) << arguments.front();
  }
}

}  // namespace
}  // namespace zephyra::server

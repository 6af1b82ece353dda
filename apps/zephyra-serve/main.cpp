// zephyra-serve: runs the local server on its own, so that a folder of decks
// can be served to the simulator, a browser or curl.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <asio.hpp>

#include "server/net/listener.h"
#include "server/page_host.h"
#include "server/page_host_config.h"

namespace {

constexpr const char* kUsage =
    "Usage: zephyra-serve [--port N] [--docs DIR] [--bind ADDRESS]\n"
    "\n"
    "Runs the local server: answers HTTP requests from the document folder, as the\n"
    "simulated phones and the web view fetch from it. Ctrl-C ends it.\n"
    "\n"
    "Options:\n"
    "  --port N         Listen on port N (0: any free port). Default: the setting\n"
    "                   \"Port\" of the page host's settings, else 8080.\n"
    "  --docs DIR       Serve the decks in DIR. Default: the setting \"KZDocs\",\n"
    "                   else the folder htdocs beside the program.\n"
    "  --bind ADDRESS   Listen on ADDRESS (for example 0.0.0.0 to serve the whole\n"
    "                   network); may be given more than once. Default: the\n"
    "                   setting \"BindAddress\", else only the loopback addresses\n"
    "                   127.0.0.1 and ::1.\n"
    "  -h, --help       Show this help.\n"
    "\n"
    "Exit status: 0 after Ctrl-C, 1 when the server cannot listen, 2 for a wrong\n"
    "command line.\n";

struct Options {
  std::optional<std::uint16_t> port;
  std::optional<std::string> docs;
  std::vector<std::string> bind;
  bool help = false;
};

// Takes one to five decimal digits and nothing else; five digits cannot overflow unsigned, and the
// range test then rejects values above 65535. "8080" and "08080" give 8080; "65536", "-1" and
// "80a" give none.
std::optional<std::uint16_t> ParsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The options, or none after writing what is wrong to standard error.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-h" || argument == "--help") {
      options.help = true;
      continue;
    }
    // Anything that is not a known option, a bare argument included, ends the parse.
    if (argument != "--port" && argument != "--docs" && argument != "--bind") {
      std::fprintf(stderr, "zephyra-serve: unknown argument \"%s\"\n", argv[i]);
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "zephyra-serve: %s needs a value\n", argv[i]);
      return std::nullopt;
    }
    // The value is taken as it is, even if it begins with "--"; a repeated --port or --docs keeps
    // the last one, while each --bind adds an address.
    const std::string_view value = argv[++i];
    if (argument == "--port") {
      options.port = ParsePort(value);
      if (!options.port) {
        std::fprintf(stderr, "zephyra-serve: not a port number: \"%s\"\n", argv[i]);
        return std::nullopt;
      }
    } else if (argument == "--docs") {
      options.docs = std::string(value);
    } else {
      options.bind.emplace_back(value);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    // The parse error has already named what is wrong; this adds the short usage and exit 2.
    std::fputs("Usage: zephyra-serve [--port N] [--docs DIR] [--bind ADDRESS] (--help tells more)\n", stderr);
    return 2;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  zephyra::server::PageHostConfig config = zephyra::server::LoadPageHostConfig();
  if (options->docs) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(*options->docs, error);
    // --docs is made absolute against the current folder and must then name an existing folder; a
    // failure in either step exits 2, as a wrong command line does.
    if (error || !std::filesystem::is_directory(folder, error)) {
      std::fprintf(stderr, "zephyra-serve: not a folder: \"%s\"\n", options->docs->c_str());
      return 2;
    }
    config.values[1] = folder.string();
  }

  zephyra::server::ListenerOptions listen;
  // --port wins over the configured port, 0 included.
  listen.port = options->port.value_or(config.port);
  listen.addresses = options->bind;
  // Addresses from --bind replace the configured bind address entirely; that one is used only when
  // no --bind is given and it is not empty.
  if (listen.addresses.empty() && !config.bind_address.empty()) listen.addresses = {config.bind_address};

  // The listener's callback holds host by reference; host is declared first, so it is destroyed
  // after the listener.
  const zephyra::server::PageHost host(config);
  zephyra::server::Listener listener(
      [&host](std::string_view path, std::optional<std::string_view> data, std::string_view environment) {
        return host.AnswerRequest(path, data, environment);
      },
      listen);

  // Ctrl-C (or a polite kill) ends the server; the handlers are in place
  // before the listener starts, so no signal is lost.
  asio::io_context signal_context;
  asio::signal_set signals(signal_context, SIGINT, SIGTERM);
  // The handler does nothing: it is the only pending work of signal_context, so run() below
  // returns once SIGINT or SIGTERM arrives.
  signals.async_wait([](const asio::error_code&, int) {});

  // The listener writes its one-line start-up failure on standard output;
  // the reason behind it goes to standard error.
  if (const zephyra::Status started = listener.Start(); !started) {
    std::fprintf(stderr, "zephyra-serve: %s\n", started.reason().c_str());
    return 1;
  }
  std::printf("zephyra-serve: serving %s\n", host.config().document_folder().c_str());
  for (const std::string& url : listener.Urls()) std::printf("zephyra-serve: listening on %s\n", url.c_str());
  // Flushes so that the start lines reach a pipe or file before the server blocks in run().
  std::fflush(stdout);

  signal_context.run();  // its only handler throws nothing
  // Reached only after a signal; a failed start has already returned 1 without calling Stop.
  listener.Stop();
  std::puts("zephyra-serve: stopped");
  return 0;
}

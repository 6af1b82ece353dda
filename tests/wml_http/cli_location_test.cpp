// zephyra-wml loading locations as a user runs it: render and decode of
// http:// locations against the test's server, and --header-dump.
#include <gtest/gtest.h>

#include <string>

#include "http_fixture.h"
#include "support/peer_tool.h"

namespace zephyra::wml {
namespace {

using testing_support::RunCommand;
using testing_support::ShellQuote;

// Quotes the built program's path and appends the arguments as they stand, so callers must quote
// any URL or other shell-sensitive text themselves.
std::string Tool(const std::string& arguments) {
  return ShellQuote(ZEPHYRA_WML_PROGRAM) + " " + arguments;
}

// Answers 200 with deck only to a GET whose target is exactly path: the space after it in the
// prefix keeps "/far.wml" from also matching "/far.wmlx". Every other request gets 404 with an
// empty body.
TestHttpServer ServeOne(std::string path, std::string deck) {
  return TestHttpServer([path = std::move(path), deck = std::move(deck)](const RecordedRequest& request) {
    if (request.head.starts_with("GET " + path + " ")) return Answer("200 OK", deck);
    return Answer("404 Not Found", "");
  });
}

TEST(ZephyraWmlLocation, RenderFollowsLinksAcrossHostsAndShowsErrorDecks) {
  TestHttpServer far = ServeOne("/far.wml", Deck("<card title=\"Fern\"><p>Anderer Host</p></card>"));
  TestHttpServer near = ServeOne(
      "/dir/index.wml", Deck("<card title=\"Nah\"><p><a href=\"" + far.Url("/far.wml") + "\">weiter</a></p></card>"));
  const std::string url = near.Url("/dir/index.wml");
  // With --metrics fixed the text output is stable, so the whole screen dump, title position
  // included, can be compared.
  const auto first = RunCommand(Tool("render " + ShellQuote(url) + " --text --metrics fixed"));
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.out, "title @570: Nah\nline 1: >>weiter<<\nmore: 0\nsoftkeys: Options | \n");
  const auto followed =
      RunCommand(Tool("render " + ShellQuote(url) + " --text --metrics fixed --keys 'Select Item'"));
  EXPECT_EQ(followed.exit_code, 0);
  EXPECT_EQ(followed.out, "title @520: Fern\nline 1: Anderer Host\nmore: 0\nsoftkeys:  | \n");

  // A location the server does not have shows the 404 deck, as on the phone.
  const auto missing = RunCommand(Tool("render " + ShellQuote(near.Url("/nope.wml")) + " --text --metrics fixed 2>/dev/null"));
  // Exit code 0 shows that the 404 deck is shown, not a tool failure; stderr is dropped because
  // only the screen is checked.
  EXPECT_EQ(missing.exit_code, 0);
  EXPECT_TRUE(missing.out.starts_with("title @")) << missing.out;
  EXPECT_NE(missing.out.find("File Not Found"), std::string::npos) << missing.out;
}

TEST(ZephyraWmlLocation, DecodePrintsTheLoadedDeckWithItsBase) {
  TestHttpServer server = ServeOne("/dir/deck.wml", Deck("<card id=\"a\"><p>Hallo</p></card>"));
  const auto got = RunCommand(Tool("decode " + ShellQuote(server.Url("/dir/deck.wml"))));
  EXPECT_EQ(got.exit_code, 0);
  // The base printed for the deck is its location without the file name, here the server URL plus
  // /dir.
  EXPECT_EQ(got.out, "wml #base=\"" + server.Url("/dir") + "\"\n  card id=\"a\"\n    p\n      \"Hallo\"\n");
  const auto missing = RunCommand(Tool("decode " + ShellQuote(server.Url("/x.wml")) + " 2>/dev/null"));
  EXPECT_EQ(missing.exit_code, 0);
  EXPECT_NE(missing.out.find("card id=\"c404\" title=\"File Not Found\""), std::string::npos) << missing.out;
}

// --header-dump shows exactly what the phone sends (only the Date moves on).
TEST(ZephyraWmlLocation, HeaderDumpIsWhatIsSent) {
  TestHttpServer server = ServeOne("/d.wml?x=1", Deck("<card><p>x</p></card>"));
  const std::string url = server.Url("/d.wml?x=1");
  // For each request type the last request the server recorded comes from the --text render, so
  // the dump must match a real request byte for byte, except for the Date value.
  for (const char* type : {"1", "2"}) {
    const std::string options = std::string(" --type ") + type;
    const auto dump = RunCommand(Tool("render " + ShellQuote(url) + options + " --header-dump"));
    EXPECT_EQ(dump.exit_code, 0);
    const auto rendered = RunCommand(Tool("render " + ShellQuote(url) + options + " --text"));
    EXPECT_EQ(rendered.exit_code, 0);
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(WithoutDate(dump.out), WithoutDate(server.requests().back().head)) << type;
  }
  const auto decode_dump = RunCommand(Tool("decode " + ShellQuote(url) + " --header-dump"));
  EXPECT_EQ(decode_dump.exit_code, 0);
  // Only the start of the output is checked, because the port after the Host prefix differs from
  // run to run.
  EXPECT_TRUE(decode_dump.out.starts_with("GET /d.wml?x=1 HTTP/1.1\r\nHost: 127.0.0.1:")) << decode_dump.out;
  // A file sends no request.
  EXPECT_EQ(RunCommand(Tool("render deck.wml --header-dump 2>/dev/null")).exit_code, 2);
}

}  // namespace
}  // namespace zephyra::wml

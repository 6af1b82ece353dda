/*
 * Tests DeckDocument::LoadLocation end to end: a location on a local server or in a file is
 * fetched, compiled and turned into the browser engine for the shown card, or into a built-in
 * error deck whose title names the failure. The fixture wires one EnvironmentServices into a
 * PhoneContentSource and then a DeckDocument, and Load reduces each outcome to the title of the
 * shown card. Further tests follow links between decks and hosts, watch the compile's scratch
 * file, check the refusal while a request runs, and drive the phone entry points that open a
 * location or clear the deck.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "http_fixture.h"
#include "support/temp_folder.h"
#include "wml/binary/binary_writer.h"
#include "wml/browser/browser_context.h"
#include "wml/browser/deck_document.h"
#include "wml/browser/engine_host.h"
#include "wml/browser/phone_entry.h"
#include "wml/http/location_fetch.h"
#include "wml/source/compiler.h"

namespace zephyra::wml {
namespace {

using testing_support::TempFolder;

// The title of the shown card ("(none)" when nothing is shown).
std::string Title(const BrowserContext* engine) {
  // A missing engine gives "(none)", and a card without a title attribute gives "(no title)".
  if (!engine) return "(none)";
  const std::string* title = engine->card().Attribute(attribute::kTitle);
  return title ? *title : "(no title)";
}

// The scratch folder of the compile, with its variable put back afterwards.
class ScratchFolder {
 public:
  // Points OTMP at a fresh temporary folder and remembers any earlier value, so the destructor can
  // restore it or unset the variable.
  ScratchFolder() {
    if (const char* old = std::getenv("OTMP")) old_ = old;
    setenv("OTMP", folder_.path().c_str(), 1);
  }
  ~ScratchFolder() {
    if (old_) {
      setenv("OTMP", old_->c_str(), 1);
    } else {
      unsetenv("OTMP");
    }
  }
  const TempFolder& folder() const { return folder_; }
  // Sorted so the file listing can be compared regardless of directory order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder folder_{"scratch"};
  std::optional<std::string> old_;
};

// A server that answers from a table of paths (the request line's target).
std::map<std::string, Reply> Site(std::map<std::string, Reply> pages) { return pages; }

class LoadLocation : public ::testing::Test {
 protected:
  // source and doc are built from env in this order, so the members must stay declared as env,
  // source, doc.
  LoadLocation() : source(env), doc(env, source) {}
  ~LoadLocation() override { ExpectIdle(); }

  TestHttpServer Serve(std::map<std::string, Reply> pages) {
    return TestHttpServer([pages = std::move(pages)](const RecordedRequest& request) {
      // The target is the text between the first two spaces of the request line, query included,
      // for example "/top.wml?x=2&a=1"; a "#" fragment never reaches the server.
      const std::size_t start = request.head.find(' ') + 1;
      const std::string target = request.head.substr(start, request.head.find(' ', start) - start);
      const auto page = pages.find(target);
      return page == pages.end() ? Answer("404 Not Found", "nothing here") : page->second;
    });
  }
  std::string Load(const std::string& url, std::string_view post = "", bool is_get = true) {
    // The returned NextEngine may hold no engine, for example when the load is refused.
    NextEngine next = doc.LoadLocation(url, post, is_get);
    return next.HasEngine() ? Title(next.engine()) : "(none)";
  }

  EnvironmentServices env;
  PhoneContentSource source;
  DeckDocument doc;
};

// Every kind of answer shows the deck or the built-in error deck it calls for.
TEST_F(LoadLocation, AnswersAndTheirDecks) {
  std::string binary;
  {
    WmlCompiler compiler(env);
    std::size_t line = 0;
    // Compiles a WML source deck to the binary form that the .wmlc page serves; the compiler
    // exists only inside this block.
    ASSERT_TRUE(CompileToBinary(compiler, Deck("<card title=\"Binaer\"/>"), line, binary));
  }
  Reply cut = Answer("200 OK", Deck("<card title=\"Cut\"/>"));
  // The body ends 10 bytes short of its Content-Length, and the connection then closes.
  cut.bytes.resize(cut.bytes.size() - 10);
  cut.then = Reply::Then::kClose;
  const Reply garbage = Raw("NONSENSE\r\n\r\n", Reply::Then::kClose);
  const Reply endless = Raw("HTTP/1.1 200 OK\r\n\r\n<?xml", Reply::Then::kEndless);
  TestHttpServer server = Serve(Site({
      {"/deck.wml", Answer("200 OK", Deck("<card title=\"Eins\"/><card id=\"z\" title=\"Zwei\"/>"))},
      {"/binary.wmlc", Answer("200 OK", binary)},
      {"/empty.wml", Answer("200 OK", "")},
      {"/html", Answer("200 OK", "<html><body>no</body></html>")},
      {"/script.wmls", Answer("200 OK", "extern function main() { return 1; }")},
      {"/broken", Answer("500 Internal Server Error", Deck("<card title=\"Fehlerseite\"/>"))},
      {"/not-implemented", Answer("501 Not Implemented", "")},
      {"/cut", cut},
      {"/garbage", garbage},
      {"/endless", endless},
  }));
  struct Case {
    const char* path;
    const char* title;
  };
  // "#z" shows card z, while an unknown fragment gives "Invalid Code". 500 and 501 answers show
  // "File Not Found" even when they carry a deck, an empty body gives "No data", and a script
  // gives "WML Script".
  const Case cases[] = {
      {"/deck.wml", "Eins"},
      {"/deck.wml#z", "Zwei"},
      {"/deck.wml#missing", "Invalid Code"},
      {"/binary.wmlc", "Binaer"},
      {"/missing.wml", "File Not Found"},
      {"/broken", "File Not Found"},
      {"/not-implemented", "File Not Found"},
      {"/empty.wml", "No data"},
      {"/html", "Invalid Code"},
      {"/script.wmls", "WML Script"},
      {"/cut", "File Not Found"},
      {"/garbage", "File Not Found"},
      {"/endless", "File Not Found"},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(server.Url(c.path)), c.title) << c.path;
  // Nobody answers on port 1.
  EXPECT_EQ(Load("http://127.0.0.1:1/x"), "File Not Found");
}

// Links resolve against the deck's location, across hosts too; post fields
// go as a query ("?" or "&") or as a POST body as the task says.
TEST_F(LoadLocation, TasksFetchAcrossDecksAndHosts) {
  TestHttpServer other = Serve(Site({{"/far.wml", Answer("200 OK", Deck("<card title=\"Fern\"/>"))}}));
  const std::string first = Deck(
      "<card title=\"Start\"><p>"
      "<anchor>n<go href=\"next.wml\"/></anchor>"
      "<anchor>q<go href=\"/top.wml?x=2\"><postfield name=\"a\" value=\"1\"/></go></anchor>"
      "<anchor>p<go href=\"form\" method=\"post\"><postfield name=\"n\" value=\"A B\"/></go></anchor>"
      "<anchor>f<go href=\"" + other.Url("/far.wml") + "\"/></anchor>"
      "</p></card>");
  // The relative hrefs resolve against /dir/. The post field joins the existing query with "&" to
  // give "?x=2&a=1", and the POST goes to /dir/form.
  TestHttpServer server = Serve(Site({
      {"/dir/index.wml", Answer("200 OK", first)},
      {"/dir/next.wml", Answer("200 OK", Deck("<card title=\"Next\"/>"))},
      {"/top.wml?x=2&a=1", Answer("200 OK", Deck("<card title=\"Top\"/>"))},
      {"/dir/form", Answer("200 OK", Deck("<card title=\"Posted\"/>"))},
  }));
  NextEngine start = doc.LoadLocation(server.Url("/dir/index.wml"), "", true);
  ASSERT_EQ(Title(start.engine()), "Start");
  // TakeEngine moves the engine out of the result, so the card's nodes stay alive while the tasks
  // run.
  auto engine = start.TakeEngine();
  std::vector<const DeckNode*> gos;
  // Walks the nodes from the card onward and collects the four anchors in document order.
  for (const DeckNode* node = &engine->card(); node; node = node->next())
    if (node->code == element::kAnchor) gos.push_back(node);
  ASSERT_EQ(gos.size(), 4u);
  EXPECT_EQ(Title(engine->ExecuteTask(*gos[0]).engine()), "Next");
  EXPECT_EQ(Title(engine->ExecuteTask(*gos[1]).engine()), "Top");
  EXPECT_EQ(Title(engine->ExecuteTask(*gos[2]).engine()), "Posted");
  EXPECT_EQ(Title(engine->ExecuteTask(*gos[3]).engine()), "Fern");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  // The POST is the fourth request at this server, because the far deck is fetched from the other
  // server; the value "A B" arrives escaped as "A%20B".
  EXPECT_TRUE(requests[3].head.starts_with("POST /dir/form HTTP/1.1\r\n")) << requests[3].head;
  EXPECT_EQ(requests[3].body, "n=A%20B");
}

// The binary form passes through a scratch "t_N.wmlc" file, which is gone
// afterwards; a file of that name already there is left alone.
TEST_F(LoadLocation, CompilesThroughAScratchFile) {
  const ScratchFolder scratch;
  // A t_0.wmlc file that already exists makes the compile pick t_1.wmlc instead.
  scratch.folder().Write("t_0.wmlc", "keep");
  std::vector<std::string> seen;
  std::string status;
  // The status text comes during the compile, so listing the folder here catches the scratch file
  // while it exists.
  env.SetStatusTextHandler([&](std::string_view text) {
    status = text;
    seen = scratch.Names();
  });
  const TempFolder files("deck");
  const std::string deck = Deck("<card title=\"Datei\"/>");
  const std::string path = files.Write("deck.wml", deck);
  EXPECT_EQ(Load(path), "Datei");
  EXPECT_EQ(seen, (std::vector<std::string>{"t_0.wmlc", "t_1.wmlc"}));
  // Afterwards only the file that was there before remains.
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"t_0.wmlc"}));
  // The status line reports the source size in bytes, then the binary size.
  EXPECT_TRUE(status.starts_with("Memory: Source: " + std::to_string(deck.size()) + " Binary: ")) << status;
  EXPECT_EQ(Load(path + ".missing"), "File Not Found");
}

// While a request runs, loads are refused and leave the phone as it is.
TEST_F(LoadLocation, RefusedWhileARequestRuns) {
  TestHttpServer server = Serve(Site({{"/deck.wml", Answer("200 OK", Deck("<card title=\"Eins\"/>"))}}));
  // Setting the busy flag by hand stands for a running request; IsNone means nothing is loaded and
  // nothing is sent. The flag is cleared again before the checks, so teardown's ExpectIdle passes.
  RequestBusy = true;
  EXPECT_TRUE(doc.LoadLocation(server.Url("/deck.wml"), "", true).IsNone());
  RequestBusy = false;
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(Load(server.Url("/deck.wml")), "Eins");
}

// Phone is built from doc and host, so it is declared after both.
class PhoneEntry : public LoadLocation {
 protected:
  EngineHost host;
  Phone phone{doc, host};
};

TEST_F(PhoneEntry, OpenLocationInPhone) {
  TestHttpServer server = Serve(Site({
      {"/a.wml", Answer("200 OK", Deck("<card title=\"A\"/>"))},
      {"/bad.wml", Answer("200 OK", "<wml>")},
  }));
  OpenLocationInPhone(phone, server.Url("/a.wml"));
  EXPECT_TRUE(phone.has_deck);
  EXPECT_EQ(Title(host.engine()), "A");

  OpenLocationInPhone(phone, server.Url("/missing.wml"));
  EXPECT_EQ(Title(host.engine()), "File Not Found");

  // An unclosed "<wml>" fails to compile and shows the "Invalid Code" deck.
  OpenLocationInPhone(phone, server.Url("/bad.wml"));
  EXPECT_EQ(Title(host.engine()), "Invalid Code");
  // With the compile's message box the phone is emptied instead.
  std::string shown;
  // With error report mode 1 and a message box, the failed compile shows its message in the box
  // and the phone is left with no deck.
  env.SetErrorReportMode(1);
  env.SetErrorMessageBox([&shown](std::string_view text, std::string_view) { shown = text; });
  OpenLocationInPhone(phone, server.Url("/bad.wml"));
  EXPECT_FALSE(phone.has_deck);
  EXPECT_EQ(host.engine(), nullptr);
  EXPECT_FALSE(shown.empty());

  // With no source and empty text, ShowDeckSource leaves the document with no nodes.
  ShowDeckSource(phone, std::nullopt, "");
  EXPECT_TRUE(doc.nodes().empty());
}

}  // namespace
}  // namespace zephyra::wml

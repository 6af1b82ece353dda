// Writes the benchmark decks for the side-by-side script:
//   zephyra_bench_decks FOLDER
// gives FOLDER/deck-2k.wml, deck-200k.wml and deck-2m.wml.
#include <cstdio>
#include <string>

#include "base/file_io.h"
#include "support/bench_deck.h"

// Exits with 2 on a wrong argument count and 1 at the first deck that cannot be written; later
// decks are then not written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zephyra_bench_decks FOLDER\n", stderr);
    return 2;
  }
  const struct {
    const char* name;
    std::size_t size;
  } decks[] = {{"deck-2k.wml", 2 * 1024}, {"deck-200k.wml", 200 * 1024}, {"deck-2m.wml", 2 * 1024 * 1024}};
  for (const auto& deck : decks) {
    // FOLDER must already exist: WriteFileSafely refuses when the folder is missing, because it
    // cannot make its scratch file there.
    const std::string path = std::string(argv[1]).append("/").append(deck.name);
    const zephyra::Status written =
        zephyra::WriteFileSafely(path, zephyra::testing_support::GenerateBenchDeck(deck.size));
    if (!written) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), written.reason().c_str());
      return 1;
    }
  }
  return 0;
}

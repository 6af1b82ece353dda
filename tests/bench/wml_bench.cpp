// Throughput of the WML checker, the compiler (check plus binary writing) and
// the binary reader on generated decks of about 2 KB and 2 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/source/compiler.h"
#include "support/bench_deck.h"
#include "wml/environment/environment_services.h"

namespace {

std::string GenerateDeck(std::size_t target) { return zephyra::testing_support::GenerateBenchDeck(target); }

// Each iteration passes a fresh zero for `line`, since CompileDeck takes it by reference and a
// failing run could otherwise leave a value behind for the next call. Only the check runs here; no
// binary is written.
void BM_CheckDeck(benchmark::State& state) {
  const std::string deck = GenerateDeck(static_cast<std::size_t>(state.range(0)));
  zephyra::EnvironmentServices env;
  zephyra::wml::WmlCompiler compiler(env);
  for (auto _ : state) {
    std::size_t line = 0;
    const bool ok = compiler.CompileDeck(deck, line);
    if (!ok) state.SkipWithError("generated deck did not check");
    benchmark::DoNotOptimize(ok);
  }
  // The rate counts source bytes. For example, 1000 iterations over a 2048-byte deck report
  // 2,048,000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(deck.size()));
}
BENCHMARK(BM_CheckDeck)->Arg(2 * 1024)->Arg(2 * 1024 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_CompileDeck(benchmark::State& state) {
  const std::string deck = GenerateDeck(static_cast<std::size_t>(state.range(0)));
  zephyra::EnvironmentServices env;
  zephyra::wml::WmlCompiler compiler(env);
  // `binary` is a new string on each iteration, so the cost of growing the output buffer is inside
  // the timing.
  for (auto _ : state) {
    std::size_t line = 0;
    std::string binary;
    if (!CompileToBinary(compiler, deck, line, binary)) state.SkipWithError("generated deck did not compile");
    benchmark::DoNotOptimize(binary.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(deck.size()));
}
// This adds a 200 KB point between the two sizes used by the check and decode benchmarks.
BENCHMARK(BM_CompileDeck)->Arg(2 * 1024)->Arg(200 * 1024)->Arg(2 * 1024 * 1024)->Unit(benchmark::kMicrosecond);

// Bytes per second of binary input.
void BM_DecodeDeck(benchmark::State& state) {
  const std::string deck = GenerateDeck(static_cast<std::size_t>(state.range(0)));
  zephyra::EnvironmentServices env;
  zephyra::wml::WmlCompiler compiler(env);
  std::size_t line = 0;
  std::string binary;
  // The binary is built once, before timing, so only the reader is measured.
  CompileToBinary(compiler, deck, line, binary);
  for (auto _ : state) {
    // `nodes` and `table` are fresh each iteration, so no state from an earlier read carries over.
    zephyra::wml::DeckNodeList nodes;
    std::string table;
    const zephyra::Status read = zephyra::wml::ReadBinaryDeck(nodes, table, binary, "http://host/deck.wml");
    if (!read) state.SkipWithError(read.reason().c_str());
    benchmark::DoNotOptimize(nodes.size());
  }
  // Unlike the two benchmarks above, this rate counts binary bytes. The two counters keep both
  // sizes, so their ratio can be read beside the rate.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(binary.size()));
  state.counters["source_bytes"] = static_cast<double>(deck.size());
  state.counters["binary_bytes"] = static_cast<double>(binary.size());
}
BENCHMARK(BM_DecodeDeck)->Arg(2 * 1024)->Arg(2 * 1024 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

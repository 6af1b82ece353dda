// The benchmark deck: cards with the usual mix of text with entities and
// variables, links, inputs, selects and tasks, grown to a given size. The
// benchmarks, the peer tests and the side-by-side script share it.
#pragma once

#include <cstddef>
#include <string>

namespace zephyra::testing_support {

// A valid deck of at least `target` bytes (a little more: whole cards).
std::string GenerateBenchDeck(std::size_t target);

}  // namespace zephyra::testing_support

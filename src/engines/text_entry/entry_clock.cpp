/*
 * Provides key-press milliseconds, either from the steady clock or from a virtual clock that only
 * Advance moves.
 */
#include "engines/text_entry/entry_clock.h"

#include <chrono>
#include <limits>

namespace zephyra::engines {

std::int64_t SystemEntryClock::NowMs() const {
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

const EntryClock& SystemClock() {
  static const SystemEntryClock clock;
  return clock;
}

void VirtualEntryClock::Advance(std::int64_t ms) {
  if (ms <= 0) return;
  constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
  // Checking the headroom kLatest - now_ first means now_ + ms is never computed when it would
  // overflow, so the clock stays at the maximum from then on.
  now_ = ms > kLatest - now_ ? kLatest : now_ + ms;
}

}  // namespace zephyra::engines

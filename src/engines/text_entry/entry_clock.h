// Where the text editors read the time of a key press: milliseconds of a
// monotonic clock. The program uses the system's steady clock; tests and the
// command line use a virtual clock that moves only when told to.
#pragma once

#include <cstdint>

namespace zephyra::engines {

class EntryClock {
 public:
  virtual ~EntryClock() = default;
  // Milliseconds since an arbitrary fixed start; never decreases.
  virtual std::int64_t NowMs() const = 0;
};

class SystemEntryClock : public EntryClock {
 public:
  std::int64_t NowMs() const override;
};

// The program's clock, alive for the whole run.
const EntryClock& SystemClock();

// Starts at 0 and moves only by Advance.
class VirtualEntryClock : public EntryClock {
 public:
  std::int64_t NowMs() const override { return now_; }
  // Moves the clock on by `ms` (negative values count as 0); stops at the
  // largest time instead of overflowing.
  void Advance(std::int64_t ms);

 private:
  std::int64_t now_ = 0;
};

}  // namespace zephyra::engines

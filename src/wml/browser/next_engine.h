// The answer of a navigation: what the phone display shows next.
#pragma once

#include <memory>

namespace zephyra::wml {

class BrowserContext;

class NextEngine {
 public:
  // Nothing changed: no repaint.
  static NextEngine None() { return NextEngine(Kind::kNone, nullptr); }
  // The same engine stays; repaint it.
  static NextEngine Repaint() { return NextEngine(Kind::kRepaint, nullptr); }
  // Another card is shown by this new engine; none (an engine that could not
  // be made) counts as nothing changed.
  static NextEngine Show(std::unique_ptr<BrowserContext> engine);

  NextEngine(NextEngine&&) noexcept;
  NextEngine& operator=(NextEngine&&) noexcept;
  ~NextEngine();

  bool IsNone() const { return kind_ == Kind::kNone; }
  bool IsRepaint() const { return kind_ == Kind::kRepaint; }
  bool HasEngine() const { return kind_ == Kind::kShow; }
  const BrowserContext* engine() const { return engine_.get(); }
  std::unique_ptr<BrowserContext> TakeEngine();

 private:
  enum class Kind { kNone, kRepaint, kShow };
  NextEngine(Kind kind, std::unique_ptr<BrowserContext> engine);
  Kind kind_;
  std::unique_ptr<BrowserContext> engine_;
};

}  // namespace zephyra::wml

/*
 * Keeps at most one pending script error and formats it, using the position held when the text is
 * built.
 */
#include "script/script_services.h"

#include <utility>

namespace zephyra::script {

void ScriptServices::Raise(ScriptError error, std::vector<std::string> texts, bool terminate) {
  Raise(static_cast<int>(error), std::move(texts), terminate);
}

void ScriptServices::Raise(int number, std::vector<std::string> texts, bool terminate) {
  // Only the first error is kept; a later raise adds just its termination request and loses its
  // number and texts.
  if (pending_) {
    pending_->terminate = pending_->terminate || terminate;
    return;
  }
  // Texts beyond the third are dropped.
  if (texts.size() > 3) texts.resize(3);
  pending_ = PendingError{number, std::move(texts), terminate};
}

// Hands over the pending error and leaves none, so the next Raise is kept.
std::optional<PendingError> ScriptServices::TakePending() { return std::exchange(pending_, std::nullopt); }

// Fields in order: number, module, line, then each text.
std::string ScriptServices::ErrorText(const PendingError& error) const {
  std::string text = std::to_string(error.number);
  text += kErrorFieldSeparator;
  text += position_.module;
  text += kErrorFieldSeparator;
  text += std::to_string(position_.line);
  for (const std::string& t : error.texts) {
    text += kErrorFieldSeparator;
    text += t;
  }
  return text;
}

std::string ScriptServices::ReportLine(const PendingError& error) const {
  std::string line = "Skriptfehler ";
  line += std::to_string(error.number);
  line += " in ";
  line += position_.module;
  line += ", Zeile ";
  line += std::to_string(position_.line);
  for (std::size_t i = 0; i < error.texts.size(); ++i) {
    line += i == 0 ? ": " : ", ";
    line += error.texts[i];
  }
  return line;
}

}  // namespace zephyra::script

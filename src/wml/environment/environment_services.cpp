/*
 * Implements the environment's message services. It formats and holds the last parse error, passes
 * message boxes to an installed handler, and builds the user agent from the device class's word.
 */
#include "wml/environment/environment_services.h"

#include <span>

#include "string_table.h"

namespace zephyra {

void EnvironmentServices::SetParseError(StringId id, std::initializer_list<FormatArg> args) {
  std::string text = FormatText(LoadString(id), std::span<const FormatArg>(args.begin(), args.size()));
  // The text is cut to one less than the buffer size, e.g. 255 characters for a size of 256.
  if (text.size() >= kParseErrorBufferSize) text.resize(kParseErrorBufferSize - 1);
  parse_error_ = std::move(text);
}

std::optional<std::string_view> EnvironmentServices::ParseErrorText() const {
  if (!parse_error_) return std::nullopt;
  return std::string_view(*parse_error_);
}

void EnvironmentServices::ClearParseError() { parse_error_.reset(); }

void EnvironmentServices::ShowErrorMessage(std::string_view text, std::string_view caption) const {
  // With no handler installed, the message is dropped.
  if (error_box_) error_box_(text, caption);
}

std::string EnvironmentServices::UserAgent() const {
  // The class word goes between the prefix and the version, e.g. " Nokia7110/" for type 1.
  return agent_prefix_ + std::string(DeviceClassFor(DeviceType()).agent_word) + version_;
}

std::string_view EnvironmentServices::LanguageCode() const { return LoadString(StringId::kLanguageCode); }

}  // namespace zephyra

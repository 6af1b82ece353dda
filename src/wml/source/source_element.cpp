/*
 * Holds the per-element rules the compiler applies to a deck. CheckAttributes runs once a start
 * tag's attributes are read, and CheckContent runs when an element closes, over the children the
 * compiler collected for it. Each rule stops at its first violation and records a message naming
 * the elements or attributes involved; content rules also fill a ContentFailure with the line to
 * report. Elements without rules of a kind pass that check.
 */
#include "wml/source/source_element.h"

#include <initializer_list>

#include "base/text_format.h"
#include "wml/environment/environment_services.h"
#include "string_table.h"

namespace zephyra::wml {
namespace {

using enum StringId;
using Children = std::span<const ChildEntry>;

// Each required attribute in turn; the first missing one is reported.
bool Require(const SourceElement& element, std::initializer_list<AttributeCode> required,
             EnvironmentServices& env) {
  // Attributes are checked in list order, so for img a missing "alt" is reported before a missing
  // "src".
  for (AttributeCode code : required) {
    if (!element.HasAttribute(code)) {
      env.SetParseError(kMissingAttribute, {AttributeName(code), ElementName(element.code)});
      return false;
    }
  }
  return true;
}

// An attribute that, when present, must satisfy `valid`.
template <typename Valid>
bool CheckIfPresent(const SourceElement& element, AttributeCode code, Valid valid,
                    EnvironmentServices& env) {
  const std::string* value = element.Attribute(code);
  // An absent attribute passes here, because requiring it is Require's job.
  if (!value || valid(*value)) return true;
  env.SetParseError(kBadValue, {*value, AttributeName(code)});
  return false;
}

// The match is exact and case-sensitive, so "Top" is not a valid img alignment.
bool OneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
  for (std::string_view candidate : allowed)
    if (value == candidate) return true;
  return false;
}

bool NameValue(const std::string& value) { return IsNameValue(value); }

bool AtLeastOneChild(const SourceElement& element, Children children, std::string_view expected,
                     EnvironmentServices& env, ContentFailure& failure) {
  if (!children.empty()) return true;
  env.SetParseError(kMissingChild, {expected, ElementName(element.code)});
  // A missing child is reported at the element's own start line.
  failure.line = element.line;
  return false;
}

bool CheckWmlContent(const SourceElement& element, Children children, EnvironmentServices& env,
                     ContentFailure& failure) {
  // head must come before template, and both before any card, each at most once. For template
  // followed by head, the head fails as out of order; for head, card, head, the second head fails
  // as repeated.
  bool head = false, templ = false, card = false;
  for (const ChildEntry& child : children) {
    auto fail = [&](StringId id, std::string_view first, std::string_view second) {
      env.SetParseError(id, {first, second});
      failure.line = child.line;
      return false;
    };
    if (child.code == element::kHead) {
      if (head) return fail(kRepeatedChild, "head", "wml");
      if (templ) return fail(kChildOrder, "template", "head");
      if (card) return fail(kChildOrder, "card", "head");
      head = true;
    } else if (child.code == element::kTemplate) {
      if (templ) return fail(kRepeatedChild, "template", "wml");
      if (card) return fail(kChildOrder, "card", "template");
      templ = true;
    } else if (child.code == element::kCard) {
      // Cards may repeat, and children of other kinds are not checked here.
      card = true;
    }
  }
  // With no card at all, the element's own line is reported.
  if (card) return true;
  env.SetParseError(kMissingChild, {"card", "wml"});
  failure.line = element.line;
  return false;
}

bool CheckCardContent(Children children, EnvironmentServices& env, ContentFailure& failure) {
  // onevent must come before timer and before any do or p. timer may appear at most once and must
  // come before do and p. A card with no children passes.
  bool timer = false, body = false;
  for (const ChildEntry& child : children) {
    auto fail = [&](StringId id, std::string_view first, std::string_view second) {
      env.SetParseError(id, {first, second});
      failure.line = child.line;
      return false;
    };
    if (child.code == element::kOnevent) {
      if (timer) return fail(kChildOrder, "timer", "onevent");
      if (body) return fail(kChildOrder, "do or p", "onevent");
    } else if (child.code == element::kTimer) {
      if (body) return fail(kChildOrder, "do or p", "timer");
      if (timer) return fail(kRepeatedChild, "timer", "card");
      timer = true;
    } else if (child.code == element::kDo || child.code == element::kP) {
      body = true;
    }
  }
  return true;
}

// `do` and `onevent` hold exactly one task. A second one records no parse
// error text; the user is told which task is one too many.
bool CheckSingleTask(const SourceElement& element, Children children, EnvironmentServices& env,
                     ContentFailure& failure) {
  if (children.empty()) {
    env.SetParseError(kMissingChild, {"go, prev, noop or refresh", ElementName(element.code)});
    failure.line = element.line;
    return false;
  }
  // Only the second child is named, whatever follows it.
  if (children.size() > 1) {
    const ChildEntry& second = children[1];
    const FormatArg args[] = {ElementName(second.code), ElementName(element.code)};
    failure.line = second.line;
    // No parse error text is set here, so this text is what the user sees.
    failure.unrecorded = FormatText(LoadString(kSecondTask), args);
    return false;
  }
  return true;
}

}  // namespace

const std::string* SourceElement::Attribute(AttributeCode attribute) const {
  // This is a linear search that returns the first match; a repeated attribute is already refused
  // while tags are read.
  for (const SourceAttribute& entry : attributes)
    if (entry.code == attribute) return &entry.value;
  return nullptr;
}

bool CheckAttributes(const SourceElement& element, EnvironmentServices& env) {
  using namespace attribute;
  switch (element.code) {
    case element::kA:
    case element::kGo:
      return Require(element, {kHref}, env);
    case element::kDo:
      return Require(element, {kType}, env) && CheckIfPresent(element, kName, NameValue, env);
    case element::kImg:
      // For img, a bad align is reported before a missing alt or src.
      return CheckIfPresent(
                 element, kAlign,
                 [](const std::string& v) { return OneOf(v, {"top", "middle", "bottom"}); }, env) &&
             Require(element, {kAlt, kSrc}, env);
    case element::kInput:
      // Require has already made sure name exists, so its value check always runs.
      return Require(element, {kName}, env) && CheckIfPresent(element, kName, NameValue, env) &&
             CheckIfPresent(
                 element, kType, [](const std::string& v) { return OneOf(v, {"text", "password"}); }, env);
    case element::kMeta:
      return Require(element, {kContent}, env);
    case element::kOnevent:
      return Require(element, {kType}, env);
    case element::kP:
      return CheckIfPresent(
          element, kAlign, [](const std::string& v) { return OneOf(v, {"left", "right", "center"}); }, env);
    case element::kPostfield:
    case element::kSetvar:
      return Require(element, {kName, kValue}, env);
    case element::kSelect:
      return CheckIfPresent(element, kName, NameValue, env);
    case element::kTable:
      return Require(element, {kColumns}, env);
    case element::kTimer:
      // For timer, a bad name value is reported before a missing value attribute.
      return CheckIfPresent(element, kName, NameValue, env) && Require(element, {kValue}, env);
    // Elements not listed have no required or restricted attributes here.
    default:
      return true;
  }
}

bool CheckContent(const SourceElement& element, Children children, EnvironmentServices& env,
                  ContentFailure& failure) {
  switch (element.code) {
    case element::kWml:
      return CheckWmlContent(element, children, env, failure);
    case element::kCard:
      return CheckCardContent(children, env, failure);
    case element::kDo:
    case element::kOnevent:
      return CheckSingleTask(element, children, env, failure);
    case element::kHead:
      return AtLeastOneChild(element, children, "access or meta", env, failure);
    case element::kSelect:
    case element::kOptgroup:
      return AtLeastOneChild(element, children, "optgroup or option", env, failure);
    case element::kTable:
      return AtLeastOneChild(element, children, "tr", env, failure);
    case element::kTr:
      return AtLeastOneChild(element, children, "td", env, failure);
    // Elements not listed pass with any children.
    default:
      return true;
  }
}

}  // namespace zephyra::wml

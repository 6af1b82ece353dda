/*
 * Holds one constant Keyword record for each statement word, indexed by StatementKind, so
 * KeywordOf is a direct lookup while FindKeyword searches by spelling. Each row gives the word's
 * argument form, its minimum and maximum element counts and which elements must be variables. A
 * compile-time check keeps the table in the order of the enum, with kMethodCall as the first kind
 * past its end.
 */
#include "script/keyword_table.h"

#include <array>

namespace zephyra::script {
namespace {

using enum StatementKind;
using F = ArgumentForm;

// These are the bits of variable_mask, one per argument position. For example, parse's kFirst |
// kSecond (value 3) requires both of its first two arguments to begin with '$', and new's kSecond
// marks the $object after the class name.
constexpr std::uint8_t kFirst = 1;
constexpr std::uint8_t kSecond = 2;
constexpr std::uint8_t kThird = 4;
constexpr std::uint8_t kFourth = 8;
constexpr std::uint8_t kFifth = 16;

// In the order of StatementKind.
constexpr std::array kKeywords = {
    Keyword{"let", kLet, F::kAssignment, 3, 3, kFirst},
    Keyword{"if", kIf, F::kCondition, 1, 1, 0},
    Keyword{"elseif", kElseIf, F::kCondition, 1, 1, 0},
    Keyword{"else", kElse, F::kList, 0, 0, 0},
    Keyword{"while", kWhile, F::kCondition, 1, 1, 0},
    Keyword{"break", kBreak, F::kList, 0, 0, 0},
    Keyword{"continue", kContinue, F::kList, 0, 0, 0},
    Keyword{"{", kOpenBlock, F::kList, 0, 0, 0},
    Keyword{"}", kCloseBlock, F::kList, 0, 0, 0},
    Keyword{"return", kReturn, F::kList, 0, 0, 0},
    Keyword{"call", kCall, F::kCall, 1, kAnyCount, 0},
    Keyword{"new", kNew, F::kNew, 2, kAnyCount, kSecond},
    Keyword{"delete", kDelete, F::kList, 1, 1, kFirst},
    Keyword{"int", kInt, F::kList, 1, 1, kFirst},
    Keyword{"real", kReal, F::kList, 1, 1, kFirst},
    Keyword{"string", kString, F::kList, 1, kAnyCount, kFirst},
    Keyword{"local", kLocal, F::kList, 1, kAnyCount, kFirst},
    Keyword{"global", kGlobal, F::kList, 1, kAnyCount, kFirst},
    Keyword{"class", kClass, F::kList, 1, kAnyCount, 0},
    Keyword{"parse", kParse, F::kList, 3, 3, kFirst | kSecond},
    Keyword{"MessageBox", kMessageBox, F::kList, 1, 4, kFourth},
    Keyword{"ShowWindow", kShowWindow, F::kList, 1, 1, 0},
    Keyword{"extract", kExtract, F::kList, 4, 4, kFourth},
    Keyword{"eval", kEval, F::kList, 2, 2, kSecond},
    Keyword{"index", kIndex, F::kList, 3, 4, kThird},
    Keyword{"substitute", kSubstitute, F::kList, 5, 5, kFifth},
    Keyword{"len", kLen, F::kList, 2, 2, kSecond},
    Keyword{"strip", kStrip, F::kList, 2, 2, kSecond},
    Keyword{"PurgeScript", kPurgeScript, F::kList, 1, 1, 0},
    Keyword{"SetMessagePumpCount", kSetMessagePumpCount, F::kList, 1, 1, 0},
    Keyword{"LoadCursor", kLoadCursor, F::kList, 1, 1, 0},
    Keyword{"ExecuteCommand", kExecuteCommand, F::kList, 1, 1, 0},
    Keyword{"GetAppName", kGetAppName, F::kList, 1, 1, kFirst},
    Keyword{"SetExceptionHandler", kSetExceptionHandler, F::kList, 1, 1, 0},
    Keyword{"ThrowException", kThrowException, F::kList, 0, 3, 0},
    Keyword{"SetMode", kSetMode, F::kList, 1, 1, 0},
    Keyword{"GetClientEnv", kGetClientEnv, F::kList, 2, 2, kSecond},
    Keyword{"ZPOpenURL", kZPOpenURL, F::kList, 2, 2, kSecond},
    Keyword{"ZPGetLanguage", kZPGetLanguage, F::kList, 1, 1, kFirst},
    Keyword{"ZPOpenBrowser", kZPOpenBrowser, F::kList, 1, 1, 0},
};

// True when each row's kind equals its index and the table ends just before kMethodCall. A new
// kind without a row, or a row out of place, stops the build.
constexpr bool TableFollowsKinds() {
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    if (static_cast<std::size_t>(kKeywords[i].kind) != i) return false;
  }
  return kKeywords.size() == static_cast<std::size_t>(kMethodCall);
}
static_assert(TableFollowsKinds(), "the keyword table must list every keyword kind in the order of StatementKind");

}  // namespace

// A linear search over the forty rows. The spelling must match exactly, so "If" finds nothing.
const Keyword* FindKeyword(std::string_view word) {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word == word) return &keyword;
  }
  return nullptr;
}

const Keyword* KeywordOf(StatementKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  // kMethodCall, or any later value, falls past the table and gives null.
  return index < kKeywords.size() ? &kKeywords[index] : nullptr;
}

}  // namespace zephyra::script

/*
 * Builds one table of message numbers and UTF-8 texts from the list macro. A compile-time check
 * requires the numbers to strictly rise, and lookups rely on that order for binary search.
 * LoadString converts every text to Windows-1252 once, on first use. It then indexes the converted
 * array by the entry's position in kEntries, so the two arrays stay parallel.
 */
#include "string_table.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/cp1252.h"

namespace zephyra {
namespace {

struct Entry {
  StringId id;
  std::string_view utf8;
};

constexpr Entry kEntries[] = {
#define ZEPHYRA_STRING_ENTRY(name, number, text) {StringId::name, text},
    ZEPHYRA_STRING_TABLE(ZEPHYRA_STRING_ENTRY)
#undef ZEPHYRA_STRING_ENTRY
};

constexpr bool InNumberOrder() {
  for (std::size_t i = 1; i < std::size(kEntries); ++i) {
    // Using >= rejects a repeated number as well as a number out of order; 25019 followed by 25019
    // fails.
    if (static_cast<int>(kEntries[i - 1].id) >= static_cast<int>(kEntries[i].id)) return false;
  }
  return true;
}
static_assert(InNumberOrder(), "messages must be listed once each, in number order");

constexpr std::array<StringId, std::size(kEntries)> kIds = [] {
  std::array<StringId, std::size(kEntries)> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kEntries[i].id;
  return ids;
}();

const Entry* Find(int number) {
  // The search needs the ascending order proved above. A number that is not listed, such as 25025,
  // lands on 25030 and is turned down by the equality check.
  const auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), number,
                                   [](const Entry& e, int n) { return static_cast<int>(e.id) < n; });
  return it != std::end(kEntries) && static_cast<int>(it->id) == number ? &*it : nullptr;
}

}  // namespace

std::span<const StringId> AllStringIds() { return kIds; }

std::string_view LoadString(StringId id) {
  // Converted once; the table lives as long as the program.
  static const std::array<std::string, std::size(kEntries)> converted = [] {
    std::array<std::string, std::size(kEntries)> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = Utf8ToCp1252(kEntries[i].utf8);
    return texts;
  }();
  const Entry* entry = Find(static_cast<int>(id));
  // For every listed enumerator, Find locates its entry, and the entry's offset from kEntries is
  // its index in `converted`.
  return converted[static_cast<std::size_t>(entry - kEntries)];
}

bool HasString(int number) { return Find(number) != nullptr; }

}  // namespace zephyra

/*
 * Tests the variable store and marker expansion. Looking up a variable by reading it creates it,
 * but finding it does not. Setting a value strips tabs and line breaks. ExpandVariables replaces
 * each name between 0x04 markers with its value, creating the variable when it is unset.
 */
#include "wml/source/variables.h"

#include <gtest/gtest.h>

namespace zephyra::wml {
namespace {

// The 0x04 byte on each side is the marker ExpandVariables looks for around a name.
std::string Marked(std::string_view name) { return std::string("\x04").append(name).append("\x04"); }

TEST(VariableStore, GetCreatesFindDoesNot) {
  VariableStore store;
  EXPECT_FALSE(store.FindVariable("a"));
  EXPECT_EQ(store.GetVariable("a"), "");
  EXPECT_EQ(store.FindVariable("a"), "");
  EXPECT_FALSE(store.FindVariable("A")) << "names are case-sensitive";
  EXPECT_EQ(store.size(), 1u);
}

// Setting "a" again keeps its place, so "b", created later, still lists first.
TEST(VariableStore, SetDropsLineBreaksAndTabsAndKeepsNewestFirst) {
  VariableStore store;
  store.SetVariable("a", "x\ty\r\nz");
  store.SetVariable("b", "2");
  store.SetVariable("a", "again");
  EXPECT_EQ(store.FindVariable("a"), "again");
  const auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "b");
  store.SetVariable("c", "x\ty");
  EXPECT_EQ(store.FindVariable("c"), "xy");
  store.Clear();
  EXPECT_EQ(store.size(), 0u);
}

// The new value is a reference into the store itself, so SetVariable must not drop the old value
// before reading it.
TEST(VariableStore, SettingTheStoredValueItselfLeavesIt) {
  VariableStore store;
  store.SetVariable("a", "one");
  const auto stored = store.FindVariable("a");
  store.SetVariable("a", *stored);
  EXPECT_EQ(store.FindVariable("a"), "one");
}

TEST(ExpandVariables, ReplacesMarkersWithValues) {
  VariableStore store;
  store.SetVariable("user", "Eva");
  store.SetVariable("user:escape", "E%20va");
  EXPECT_EQ(ExpandVariables(store, "Hi " + Marked("user") + "!"), "Hi Eva!");
  EXPECT_EQ(ExpandVariables(store, Marked("user:escape")), "E%20va") << "the suffix is part of the name";
  EXPECT_EQ(ExpandVariables(store, "no markers"), "no markers");
  EXPECT_EQ(ExpandVariables(store, Marked("unset")), "");
  EXPECT_EQ(store.FindVariable("unset"), "") << "expanding creates the variable";
  // The unclosed marker reads "user" up to the end of the text as the name.
  EXPECT_EQ(ExpandVariables(store, "a\x04user"), "aEva") << "an unclosed marker takes the rest";
  // Two 20000-byte values give 40000 bytes, so expansion does not cut long results.
  const std::string long_value(20000, 'v');
  store.SetVariable("long", long_value);
  EXPECT_EQ(ExpandVariables(store, Marked("long") + Marked("long")).size(), 40000u);
}

}  // namespace
}  // namespace zephyra::wml

// Statements, scopes and checking modes, field references, calls, script
// classes, error dispatch and the engine's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_run_support.h"

namespace zephyra::script {
namespace {

using testing::Main;
using testing::ScriptRun;

TEST(Statements, IfChainsRunOneBlock) {
  struct Case {
    const char* conditions[2];
    const char* ran;
  };
  // Only the first true branch runs. The if nested in the elseif block checks that an else after a
  // nested block is paired with the outer chain. A non-empty string such as "x" counts as true.
  const Case cases[] = {
      {{"0", "1"}, "A"}, {{"1", "1"}, "I"}, {{"0", "0"}, "B"}, {{"(1 < 0)", "\"x\""}, "A"},
  };
  for (const Case& c : cases) {
    std::string body = "let $ran = \"\"\nif (";
    body += c.conditions[0];
    body += ")\n{\nlet $ran += \"I\"\n}\nelseif (";
    body += c.conditions[1];
    body += ")\n{\nlet $ran += \"A\"\nif (1)\n{\nlet $ran += \"\"\n}\n}\nelse\n{\nlet $ran += \"B\"\n}";
    ScriptRun run(Main(body));
    run.Run();
    EXPECT_EQ(run.Global("$ran"), c.ran) << c.conditions[0] << " " << c.conditions[1];
  }
}

TEST(Statements, LoopsBreakAndContinue) {
  // continue at $j == 2 skips that step and break comes once $j > 4, so $seen is "j" + 1, 3, 4 =
  // "j134". A while that is false at the start never runs its body, and a break outside any loop
  // lets the run go on to $after.
  ScriptRun run(Main(R"(let $i = 0
let $n = 0
while ($i < 3)
{
  let $i += 1
  let $n += 1
}
let $j = 0
let $seen = "j"
while (1)
{
  let $j += 1
  if ($j == 2)
  {
    continue
  }
  if ($j > 4)
  {
    break
  }
  let $seen += $j
}
let $k = 5
while ($k < 3)
{
  let $k = 99
}
break
let $after = "yes")"));
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  testing::ExpectGlobals(run, {{"$n", "3"}, {"$seen", "j134"}, {"$k", "5"}, {"$after", "yes"}});
}

TEST(Statements, ReturnEndsTheFunction) {
  ScriptRun run(Main("let $a = 1\nreturn\nlet $a = 2"));
  run.Run();
  EXPECT_EQ(run.Global("$a"), "1");
}

TEST(Statements, DeclaredTypesAndCompoundAssignment) {
  // An int drops the fraction, so 2.9 stores 2. Storing "text" in an int reports 1033 and keeps 2.
  // real $x = 3 stores 3.0. string $s = 5 and += 1 joins to "51". $t -= "a" puts "a" first, giving
  // "ab".
  ScriptRun run(Main(R"(int $i
let $i = 2.9
let $before = $i
let $i = "text"
real $x
let $x = 3
string $s
let $s = 5
let $s += 1
let $t = "b"
let $t -= "a"
let $u = 10
let $u -= 4
let $v = 1.5
let $v += 1)"));
  run.Run();
  testing::ExpectGlobals(run, {{"$before", "2"}, {"$i", "2"}, {"$x", "3.0"}, {"$s", "51"}, {"$t", "ab"},
                                 {"$u", "6"}, {"$v", "2.5"}});
  EXPECT_EQ(run.ErrorNumbers(), std::vector<int>{1033});
}

TEST(Variables, CheckingModes) {
  struct Case {
    const char* body;
    std::vector<int> errors;
  };
  // Mode 1 reports 1049 when an undeclared variable is read, but $$ system variables and writes
  // are still allowed. Mode 2 also reports writes and int declarations of new names, while local
  // and global declare them without error. SetMode 3 reports 1033 and SetMode x reports 1042.
  const Case cases[] = {
      {"let $r = $y", {}},
      {"SetMode 1\nlet $r = $y", {1049}},
      {"SetMode 1\nlet $r = $$y", {}},
      {"SetMode 1\nlet $new = 1", {}},
      {"SetMode 2\nlet $new = 1", {1049}},
      {"SetMode 2\nint $fresh", {1049}},
      {"SetMode 2\nlocal $fresh\nglobal $other\nlet $fresh = 1", {}},
      {"SetMode 3", {1033}},
      {"SetMode x", {1042}},
  };
  for (const Case& c : cases) {
    ScriptRun run(Main(c.body));
    run.Run();
    EXPECT_EQ(run.ErrorNumbers(), c.errors) << c.body;
  }
}

TEST(Variables, FieldReferences) {
  // Fields count from 0, so $b:1 of "x,y,z" is "y", and a field past the last one reads as "".
  // Writing $b:1 replaces that field in place; writing $b:3 past the end leaves $b as it was.
  // "x,y,z," has an empty field 3, so $c:3 can be set, which gives "x,y,z,w" in $d.
  ScriptRun run(Main(R"(let $a = "x,y,z"
let $sep = ","
parse $a, $b, $sep
let $one = $b:1
let $three = $b:3
let $i = 2
let $two = $b:$i
let $b:1 = "w"
let $changed = $b
let $b:3 = "v"
let $unchanged = $b
let $c = "x,y,z,"
parse $c, $c, $sep
let $c:3 = "w"
parse $c, $d, "\t"
let $whole = $c:7
let $c = "plain"
let $plain = $c:1)"));
  run.Run();
  testing::ExpectGlobals(run, {{"$one", "y"}, {"$three", ""}, {"$two", "z"}, {"$changed", "x,w,z"},
                                 {"$unchanged", "x,w,z"}, {"$c", "plain"}, {"$plain", "plain"},
                                 {"$d", "x,y,z,w"}, {"$whole", ""}});
}

TEST(Calls, ByReferenceByValueAndScopes) {
  // $x is passed by reference, so f sets it to 5 * 10 = 50; "f" given as text and a new $made work
  // the same way and give 20. Setting $b to 0 does not touch the literal 5. call $name calls g
  // through the name held in the variable. g's local $l and main's local $mine are gone after
  // their functions end, but $global stays. The run reports exactly two errors, 1062 and then
  // 1015.
  ScriptRun run(R"(function main
{
  local $mine
  let $mine = "caller"
  let $x = 1
  call f $x, 5
  call "f" $made, 2
  call f $x
  call nothing
  let $name = "g"
  call $name
}
function f ($a, $b)
{
  let $a = $b * 10
  let $seen = $mine
  let $b = 0
}
function g
{
  local $l
  let $l = 1
  let $global = "g"
})");
  run.Run();
  EXPECT_EQ(run.Global("$x"), "50");
  EXPECT_EQ(run.Global("$made"), "20");
  EXPECT_EQ(run.Global("$seen"), "");  // a callee does not see its caller's locals
  testing::ExpectGlobals(run, {{"$mine", "<none>"}, {"$l", "<none>"}, {"$global", "g"}});
  EXPECT_EQ(run.ErrorNumbers(), (std::vector<int>{1062, 1015}));
}

TEST(Calls, DeepRecursionIsBoundedWithAnError) {
  // main takes one call level itself, so down raises $n to kMaxCallDepth - 1 before 1063 stops the
  // next call, and the run still ends normally.
  ScriptRun run("function main\n{\ncall down\n}\nfunction down\n{\nlet $n += 1\ncall down\n}\n");
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  EXPECT_EQ(run.Global("$n"), std::to_string(kMaxCallDepth - 1));
  ASSERT_FALSE(run.ErrorNumbers().empty());
  EXPECT_EQ(run.ErrorNumbers().front(), 1063);
}

TEST(Calls, ExecuteCommandRunsATextInPlace) {
  // The text in $cmd runs like a statement and sets $a to 6. The unknown statement text reports
  // nothing. The text that runs itself reports 1063 once, and the run goes on to $after.
  ScriptRun run(Main(R"(let $cmd = "let $a = 2 * 3"
ExecuteCommand $cmd
ExecuteCommand "no such statement"
let $self = "ExecuteCommand $self"
ExecuteCommand $self
let $after = 1)"));
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  EXPECT_EQ(run.Global("$a"), "6");
  EXPECT_EQ(run.Global("$after"), "1");
  EXPECT_EQ(run.ErrorNumbers(), std::vector<int>{1063});
}

TEST(Classes, MembersDataAndMethods) {
  // new Derived sets $inner to $other, $count to 1 and $label to "x". Bump 4 makes $count 5, then
  // Missing's Bump 10 makes it 15, so the last $seen is 15. new Base $b2 without member values
  // reports 1041, which ends the run before $never is set.
  ScriptRun run(R"(function main
{
  class Plain
  new Plain $other
  class Base, $inner, DATA=$count
  class Derived::Base, $inner, DATA=$count, DATA=$label
  new Derived $d, $other, 1, "x"
  $d.Bump 4
  $d.Missing
  new Base $b2
  let $never = 1
}
function Base%%Bump ($by)
{
  let $count += $by
  let $seen = $count
  let $label2 = $label
}
function Derived%%Missing
{
  call Bump 10
  let $after = $count
})");
  // 1041 while creating an object asks for termination.
  EXPECT_EQ(run.Run(), RunOutcome::kTerminated);
  testing::ExpectGlobals(run, {{"$seen", "15"}, {"$label2", "x"}, {"$after", "15"}});
  EXPECT_EQ(run.Global("$count"), "<none>");  // data members are the object's own
  EXPECT_EQ(run.Global("$never"), "<none>");
  EXPECT_EQ(run.ErrorNumbers(), (std::vector<int>{1041}));
  EXPECT_EQ(run.host().requests, (std::vector<int>{5, 5}));
}

TEST(Classes, ClassErrors) {
  // Each bad statement reports one error and the run goes on, so the list gives the numbers in
  // statement order.
  ScriptRun run(R"(function main
{
  class Base, $inner, DATA=$count
  new Base $b, $nobody, 1
  call Base%%Bump 1
  new Nothing $n
  class Bad::Base, DATA=$count
  class Worse::Nope
  class A::B::C
  class Base, $changed
  class NoDollar, inner
  $nobody.Show
  delete $nobody
}
function Base%%Bump ($by)
{
})");
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  EXPECT_EQ(run.ErrorNumbers(), (std::vector<int>{1028, 1013, 1008, 1002, 1003, 1004, 1001, 1025, 1028, 1028}));
}

TEST(Errors, HandlerSeesTheErrorAndDecidesOnTermination) {
  // The handler reads the error number as $$ErrorCode:0, the line as :2, the texts as :3 and :4,
  // and $$ErrorCount. After ThrowException it returns and the run goes on. For 1017 it sets
  // $$DefaultProcessing, so the host receives the default report, and $$Terminate, so the run ends
  // before $after2 is set.
  ScriptRun run(R"(function main
{
  SetExceptionHandler "OnError"
  ThrowException "eins", "zwei"
  let $after = 1
  let $x = 1 / 0
  let $after2 = 1
}
function OnError
{
  let $log += $$ErrorCode:0 + "@" + $$ErrorCode:2 + "=" + $$ErrorCode:3 + "/" + $$ErrorCode:4 + "#" + $$ErrorCount + ";"
  if ($$ErrorCode:0 == 1017)
  {
    let $$DefaultProcessing = 1
    let $$Terminate = 1
  }
})");
  EXPECT_EQ(run.Run(), RunOutcome::kTerminated);
  testing::ExpectGlobals(run, {{"$log", "1000@4=eins/zwei#5;1017@6=/#3;"}, {"$after", "1"},
                                 {"$after2", "<none>"}});
  EXPECT_EQ(run.host().errors, std::vector<std::string>{"Skriptfehler 1017 in test, Zeile 6"});
  EXPECT_EQ(run.host().requests, (std::vector<int>{6, 6}));
}

TEST(Errors, WithoutHandlerTheRunGoesOn) {
  // With no handler the default report is sent with the texts joined by ", ", the empty $x
  // included, and the run goes on.
  ScriptRun run(Main("ThrowException \"a\", $x, 3\nlet $after = 1"));
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  EXPECT_EQ(run.Global("$after"), "1");
  EXPECT_EQ(run.host().errors, std::vector<std::string>{"Skriptfehler 1000 in test, Zeile 3: a, , 3"});
}

TEST(Errors, AFailingHandlerDoesNotCallItself) {
  // The error thrown inside Bad does not call Bad again, so only the first 1000 is reported.
  ScriptRun run("function main\n{\nSetExceptionHandler Bad\nThrowException\n}\nfunction Bad\n{\nThrowException \"inner\"\n}\n");
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  EXPECT_EQ(run.ErrorNumbers(), std::vector<int>{1000});
  EXPECT_EQ(run.host().requests, std::vector<int>{6});
}

TEST(Limits, StatementBudgetStopsAnEndlessLoop) {
  // With a budget of 1000 the endless loop stops after exactly 1000 statements.
  ScriptRun run(Main("while (1)\n{\nlet $i += 1\n}"));
  run.engine().set_statement_budget(1000);
  EXPECT_EQ(run.Run(), RunOutcome::kBudgetExhausted);
  EXPECT_EQ(run.engine().statements_run(), 1000u);
}

TEST(Limits, AValueCannotGrowPastTheCap) {
  // $s doubles until appending no longer changes it; its length is then kMaxValueSize, and the
  // refused append reports 1033 once.
  ScriptRun run(Main("let $s = \"xxxxxxxxxxxxxxxx\"\nwhile (1)\n{\nlet $before = $s\nlet $s += $s\nif ($s == $before)\n{\nbreak\n}\n}\nlen $s, $n"));
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  EXPECT_EQ(run.Global("$n"), std::to_string(kMaxValueSize));
  EXPECT_EQ(run.ErrorNumbers(), std::vector<int>{1033});
}

TEST(Run, FreshStartSetsSystemVariables) {
  // $$argc counts the arguments and $$argv:1 is the second, with its blank kept; a module with no
  // file name is "untitled".
  ScriptRun run(Main("let $c = $$argc\nlet $second = $$argv:1\nlet $f = $$FileName\nlet $t = $$TickCount"));
  run.Run({"eins", "zwei drei"});
  testing::ExpectGlobals(run, {{"$c", "2"}, {"$second", "zwei drei"}, {"$f", "untitled"}});
  EXPECT_TRUE(IsIntegerText(run.Global("$t")));
}

TEST(Run, PurgeScriptOfTheRunningModuleWaitsForItsEnd) {
  // Purging the running module lets the run finish and set $a, and the module is marked unloaded
  // afterwards; purging "other" reports 1012.
  ScriptRun run(Main("PurgeScript \"test\"\nlet $a = 1\nPurgeScript \"other\""));
  EXPECT_EQ(run.Run(), RunOutcome::kFinished);
  EXPECT_EQ(run.Global("$a"), "1");
  EXPECT_EQ(run.ErrorNumbers(), std::vector<int>{1012});
  EXPECT_FALSE(run.engine().FindModule("test")->loaded);
}

}  // namespace
}  // namespace zephyra::script

// Date and Time objects as scripts make and use them, run through the engine
// with the clock stopped.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "script/date_time_classes.h"
#include "script/script_engine.h"

namespace zephyra::script {
namespace {

// Host that answers every message box with OK, ignores script requests and keeps each reported
// error line, so tests can check how many reports a run made and what they say.
class RecordingHost : public ScriptHost {
 public:
  void SendScriptRequest(ScriptEngine&, ScriptRequest) override {}
  int ShowMessageBox(const MessageBoxRequest&) override { return kAnswerOk; }
  void ReportError(std::string_view line) override { reports.emplace_back(line); }

  std::vector<std::string> reports;
};

// Each test gets an engine whose clock always returns 5 March 2001 at 09:05:07 and whose text
// lookup returns "text N", so a written name shows which resource number was asked for.
class DateTimeScript : public testing::Test {
 protected:
  DateTimeScript() {
    DateTimeContext context;
    context.clock = [] {
      // Month index 2 is March, which is why new dates write as 5.3.2001.
      return LocalMoment{*CalendarDate::FromFields(2001, 2, 5), *TimeOfDay::FromFields(9, 5, 7)};
    };
    context.resource_text = [](int number) { return "text " + std::to_string(number); };
    RegisterDateTimeClasses(engine_, std::move(context));
  }

  // Each call registers the module from the fixture file and then runs the one named function, so
  // a test can run several functions one after another on the same engine.
  RunOutcome Run(std::string_view function) {
    ScriptModule& module = engine_.RegisterModule("date_time", ZEPHYRA_SCRIPT_FIXTURES "/date_time.scr");
    return engine_.RunModuleFunction(module, function);
  }
  std::string Global(std::string_view name) { return ValueText(engine_.ReadVariable(name)); }

  // host_ is declared before engine_ because members are built in declaration order and engine_
  // takes host_ when it is constructed.
  RecordingHost host_;
  ScriptEngine engine_{host_};
};

TEST_F(DateTimeScript, NewObjectsHoldTheCurrentLocalDateAndTime) {
  ASSERT_EQ(Run("NewObjects"), RunOutcome::kFinished);
  EXPECT_EQ(Global("$today"), "5.3.2001");
  EXPECT_EQ(Global("$now"), "09:05:07");
  EXPECT_TRUE(host_.reports.empty());
}

TEST_F(DateTimeScript, DateMethods) {
  ASSERT_EQ(Run("DateMethods"), RunOutcome::kFinished);
  EXPECT_TRUE(host_.reports.empty()) << host_.reports.front();
  EXPECT_EQ(Global("$moved"), "28.2.2001");
  EXPECT_EQ(Global("$read"), "2000-2-29");
  EXPECT_EQ(Global("$diff"), "365");
  EXPECT_EQ(Global("$back"), "-365");
  EXPECT_EQ(Global("$day"), "29");
  EXPECT_EQ(Global("$month"), "2");
  EXPECT_EQ(Global("$year"), "2000");
  EXPECT_EQ(Global("$weekday"), "2");  // a Tuesday
  // Month names are asked for as 8000 plus the month index, so February (index 1) is 8001; week
  // day names are 8012 plus the week day, so Wednesday (3) is 8015.
  EXPECT_EQ(Global("$month_name"), "text 8001");
  EXPECT_EQ(Global("$weekday_name"), "text 8015");  // 28 February 2001, a Wednesday
  EXPECT_EQ(Global("$copied"), "2001-2-28");        // the other date, in this one's format
  EXPECT_EQ(Global("$added"), "2000-2-29");         // -1.9 years count as -1
  EXPECT_EQ(Global("$today"), "2001-3-5");
}

TEST_F(DateTimeScript, DifferenceBeyondTheIntegerRangeIsWrittenAsAReal) {
  ASSERT_EQ(Run("FarApart"), RunOutcome::kFinished);
  EXPECT_TRUE(host_.reports.empty()) << host_.reports.front();
  // 2148177243 is past the int32 maximum of 2147483647, so the difference is written as a real
  // with ".0".
  EXPECT_EQ(Global("$days"), "2148177243.0");
}

TEST_F(DateTimeScript, NamesComeFromTheHostsTextsCutTo128Bytes) {
  ASSERT_EQ(Run("Names"), RunOutcome::kFinished);
  // With the stopped clock the month is March, 8000 + 2 = 8002, and the week day is Monday, 8012 +
  // 1 = 8013.
  EXPECT_EQ(Global("$month_name"), "text 8002");
  EXPECT_EQ(Global("$weekday_name"), "text 8013");

  DateTimeContext long_names;
  long_names.clock = [] { return LocalMoment{}; };
  // Each name is 200 copies of one letter chosen by the resource number mod 26, so the cut to 128
  // and the number asked for can both be checked.
  long_names.resource_text = [](int number) { return std::string(200, static_cast<char>('a' + number % 26)); };
  RegisterDateTimeClasses(engine_, std::move(long_names));
  ASSERT_EQ(Run("Names"), RunOutcome::kFinished);
  // 8011 % 26 is 3, so December's name is 128 letters 'd'.
  EXPECT_EQ(Global("$month_name"), std::string(128, 'a' + 8011 % 26));   // December
  EXPECT_EQ(Global("$weekday_name"), std::string(128, 'a' + 8012 % 26)); // Sunday, 31 December 1899

  // Without a text lookup, names come out empty and no error is reported.
  RegisterDateTimeClasses(engine_, DateTimeContext{[] { return LocalMoment{}; }, nullptr});
  ASSERT_EQ(Run("Names"), RunOutcome::kFinished);
  EXPECT_EQ(Global("$month_name"), "");
  EXPECT_EQ(Global("$weekday_name"), "");
  EXPECT_TRUE(host_.reports.empty());
}

TEST_F(DateTimeScript, TimeMethods) {
  ASSERT_EQ(Run("TimeMethods"), RunOutcome::kFinished);
  EXPECT_TRUE(host_.reports.empty()) << host_.reports.front();
  EXPECT_EQ(Global("$back"), "23:59:59");
  EXPECT_EQ(Global("$on"), "00:30");
  EXPECT_EQ(Global("$diff"), "84599");
  EXPECT_EQ(Global("$copied"), "23:59");
  EXPECT_EQ(Global("$hour"), "23");
  EXPECT_EQ(Global("$minute"), "59");
  EXPECT_EQ(Global("$second"), "59");
  EXPECT_EQ(Global("$now"), "09:05:07");
}

TEST_F(DateTimeScript, ErrorsWithTheirTextsAndWhetherTheRunEnds) {
  struct Case {
    const char* function;
    const char* report;  // the default report without its place
    bool ends;
  };
  const Case kCases[] = {
      {"DateWithoutFormat", "1037:  ", true},  // a single blank for the missing format
      {"DateWithBadFormat", "1037: DD.MM.YY", true},
      {"TimeWithoutFormat", "1036:  ", true},
      {"TimeWithBadFormat", "1036: %H-%M:%S", true},
      {"DateTextMisfit", "1029: 1.2.3.4, %D.%M.%Y", false},
      {"TimeTextMisfit", "1029: 24:00, %H:%M", false},
      {"ImpossibleDate", "1030", false},
      {"FailedAddPeriod", "1030", false},
      {"ImpossibleTime", "1030", false},
      {"DateDiffWithTime", "1031", false},
      {"TimeDiffWithDate", "1028: $d", false},
      {"NumberExpected", "1042", false},
      {"ArgumentMissing", "1041", false},
      {"ResultMissing", "1041", false},
      {"ResultNotAVariable", "1040", false},
      {"MethodNameInOtherCase", "1011: getstring", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.function);
    host_.reports.clear();
    EXPECT_EQ(Run(c.function), c.ends ? RunOutcome::kTerminated : RunOutcome::kFinished);
    ASSERT_EQ(host_.reports.size(), 1u);
    // "Skriptfehler N in MODULE, Zeile L: TEXTS" without "in ... Zeile L".
    const std::string& report = host_.reports.front();
    // Keeps "Skriptfehler N", drops " in MODULE, Zeile L" and adds back everything from ": " on; a
    // report with no ": " is cut to its number alone.
    const auto number_end = report.find(" in ");
    const auto texts = report.find(": ");
    std::string shown = report.substr(0, number_end);
    if (texts != std::string::npos) shown += report.substr(texts);
    EXPECT_EQ(shown, std::string("Skriptfehler ") + c.report);
    // $after is set only when the run goes past the failing statement; after a terminated run it
    // reads as empty.
    EXPECT_EQ(Global("$after"), c.ends ? "" : "1");
  }
  // A failed Set or AddPeriod leaves the date as it was.
  Run("DateTextMisfit");
  EXPECT_EQ(Global("$kept"), "5.3.2001");
  Run("FailedAddPeriod");
  EXPECT_EQ(Global("$kept"), "5.3.2001");
}

}  // namespace
}  // namespace zephyra::script

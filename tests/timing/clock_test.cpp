#include "timing/budget.h"
#include "timing/time_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/output.h"
#include "search/engine.h"
#include "search/stop_rules.h"
#include "shell/ucci_report.h"

namespace {

constexpr double Stale = -7.0;  // a budget left over from an earlier "go"

// The flags as a fresh "go" leaves them; the budget keeps stale values.
::TimeBudget StaleBudget() { return ::TimeBudget{false, Stale, Stale, false}; }

// A budget with a 10 s target and a 25 s ceiling.
::TimeBudget TenSecondBudget(bool timeLimited, bool clockMode) { return ::TimeBudget{timeLimited, 10, 25, clockMode}; }

// A running stopwatch whose two clocks started `seconds` ago.
Stopwatch StartedAgo(double seconds) {
  Stopwatch watch;
  ResetStopwatch(watch);
  watch.running = true;
  watch.clockStart = ProcessClockMilliseconds() * 0.001 - seconds;
  watch.processorStart = ProcessorSeconds();
  return watch;
}

struct BudgetCase {
  double time;
  int movesToGo;
  double increment;
  bool clockMode, timeLimited;
  double targetTime, maxTime;
  double overhead = 0;         // seconds
  double searchShareKept = 0;  // the classic style's
};

class TimeBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(TimeBudget, FollowsTheGoValues) {
  const BudgetCase& c = GetParam();
  ::TimeBudget budget = StaleBudget();
  SetTimeBudget(budget, c.time, c.movesToGo, c.increment, c.overhead, c.searchShareKept);
  EXPECT_EQ(budget.clockMode, c.clockMode);
  EXPECT_EQ(budget.timeLimited, c.timeLimited);
  EXPECT_DOUBLE_EQ(budget.targetTime, c.targetTime);
  EXPECT_DOUBLE_EQ(budget.maxTime, c.maxTime);
}

// Names a case after the go command it stands for, as time_300_movestogo_30;
// a negative value is one the command leaves out.
std::string BudgetName(const testing::TestParamInfo<BudgetCase>& info) {
  std::string name;
  const auto add = [&name](const char* word, double value) {
    if (value < 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "%s%s_%g", name.empty() ? "" : "_", word, value);
    name += text;
  };
  add("time", info.param.time);
  add("movestogo", info.param.movesToGo);
  add("increment", info.param.increment);
  if (info.param.overhead > 0) add("overhead", info.param.overhead);
  if (info.param.searchShareKept > 0) name += "_strong";
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    TimingTest, TimeBudget,
    testing::Values(
        //         time  moves  inc   clock  limited  target  max
        BudgetCase{300,  30,    -1,   true,  true,    10,     25},      // min(max(150, 10), 300, 25)
        BudgetCase{300,  -1,    5,    true,  true,    19.75,  49.375},  // 20 moves, total 395
        // The whole clock for one move: the reserve (30 ms, or 2% from 1.5 s on) stays on it.
        BudgetCase{10,   1,     -1,   true,  true,    9.8,    9.8},
        BudgetCase{1,    1,     -1,   true,  true,    0.97,   0.97},
        BudgetCase{5,    40,    0,    true,  true,    0.25,   0.625},   // an increment of 0 still means 20 moves
        BudgetCase{300,  5,     2,    true,  true,    16.9,   42.25},   // the 5 moves give way to 20
        BudgetCase{60,   -1,    -1,   false, true,    58.8,   Stale},   // fixed time: no ceiling set
        BudgetCase{30,   0,     -1,   false, true,    29.4,   Stale},
        BudgetCase{1,    -1,    -1,   false, true,    0.97,   Stale},
        BudgetCase{0,    30,    -1,   false, false,   Stale,  Stale},   // no positive time: no limit
        BudgetCase{-1,   -1,    5,    true,  false,   Stale,  Stale},   // an increment alone
        // Sudden death, "increment 0" without moves to go: 50 moves planned,
        // each paying the overhead, so the clock falls by a fiftieth a move.
        BudgetCase{10,   -1,    0,    true,  true,    0.2,    0.5},     // 10 / 50
        BudgetCase{10,   -1,    0,    true,  true,    0.1,    0.25,   0.1},  // (10 - 5) / 50
        BudgetCase{60,   -1,    0,    true,  true,    1.1,    2.75,   0.1},  // (60 - 5) / 50
        BudgetCase{4,    -1,    0,    true,  true,    0,      0,      0.1},  // the overhead of 50 moves is all there is
        BudgetCase{300,  -1,    0,    true,  true,    5.5,    13.75,  0.5},  // (300 - 25) / 50
        BudgetCase{0.5,  -1,    0,    true,  true,    0.01,   0.025},   // 0.5 / 50, far from the reserve
        // An increment takes the overhead off this move's budget alone.
        BudgetCase{300,  -1,    5,    true,  true,    19.65,  49.275, 0.1},
        BudgetCase{10,   -1,    2,    true,  true,    1.9,    5.5,    0.5},  // 48 / 20 = 2.4 and 6, less 0.5 s
        BudgetCase{2,    -1,    0.1,  true,  true,    0.095,  0.3875, 0.1},  // 3.9 / 20 = 0.195, less 0.1 s
        // A very short increment: the overhead takes the whole share in
        // classic, and three fifths of it in strong; the ceiling still keeps all of it.
        BudgetCase{2,    -1,    0.02, true,  true,    0.019,  0.1975, 0.1},  // 0.119 less 0.1; 0.2975 less 0.1
        BudgetCase{2,    -1,    0.02, true,  true,    0.0476, 0.1975, 0.1, StrongSearchShareKept},  // 0.119 less 0.0714
        BudgetCase{1,    -1,    0.01, true,  true,    0.0238, 0.04875, 0.1, StrongSearchShareKept}, // 0.0595 less 0.0357
        // With moves to go, or with a time alone, the overhead changes nothing.
        BudgetCase{300,  30,    -1,   true,  true,    10,     25,     0.1},
        BudgetCase{60,   -1,    -1,   false, true,    58.8,   Stale,  0.1}),
    BudgetName);

struct IterationCase {
  const char* name;
  bool timeLimited, clockMode;
  double elapsed;
  bool scoreDroppedBefore, easyMove, useeasy, useearly;
  bool timeRule, easyRule, earlyRule;
};

class IterationRules : public testing::TestWithParam<IterationCase> {};

TEST_P(IterationRules, FireOnTheBudgetAndTheFlags) {
  const IterationCase& c = GetParam();
  TimeManager time{};
  time.budget = TenSecondBudget(c.timeLimited, c.clockMode);
  time.elapsed = c.elapsed;
  time.easyMove = c.easyMove;
  time.scoreDroppedBefore = c.scoreDroppedBefore;
  EXPECT_EQ(TargetReachedAfterIteration(time), c.timeRule);
  EXPECT_EQ(EasyMoveStops(time, c.useeasy), c.easyRule);
  EXPECT_EQ(EarlyStopStops(time, c.useearly), c.earlyRule);
}

INSTANTIATE_TEST_SUITE_P(
    TimingTest, IterationRules,
    testing::Values(
        // target 10 s           limited clock  elapsed dropped easy   useeasy useearly  time   easy   early
        IterationCase{"FixedTimeUsedUp",   true,  false, 10,   true,  true,  true,  true,    true,  false, false},
        IterationCase{"FixedTimeLeft",     true,  false, 9.99, false, false, true,  false,   false, false, false},
        IterationCase{"ClockUsedUp",       true,  true,  10,   false, false, true,  false,   true,  false, false},
        IterationCase{"ClockFallingScore", true,  true,  12,   true,  false, true,  false,   false, false, false},
        IterationCase{"EasyAfterAFifth",   true,  true,  2.01, false, true,  true,  false,   false, true,  false},
        IterationCase{"EasyAtAFifth",      true,  true,  2,    false, true,  true,  false,   false, false, false},
        IterationCase{"EasySwitchedOff",   true,  true,  5,    false, true,  false, false,   false, false, false},
        IterationCase{"EarlyAfterThreeFifths", true, true, 6.01, false, false, true, true,   false, false, true},
        IterationCase{"EarlyFallingScore", true,  true,  6.01, true,  false, true,  true,    false, false, false},
        IterationCase{"EarlySwitchedOff",  true,  true,  9,    false, false, true,  false,   false, false, false},
        // An increment without a time: clockMode on, the 10 s target stale.
        IterationCase{"IncrementAlone",    false, true,  50,   false, true,  true,  true,    false, false, false}),
    [](const testing::TestParamInfo<IterationCase>& info) { return std::string(info.param.name); });

// The strong style's target after the iterations' best-move changes: each
// iteration halves what came before it. Classic keeps the budget's.
struct StretchCase {
  const char* name;
  bool strong, clockMode;
  int changes[3];  // new best moves in each of three iterations
  double target;   // of a 10 s target with a 25 s ceiling
};

class TargetStretch : public testing::TestWithParam<StretchCase> {};

TEST_P(TargetStretch, FollowsTheBestMoveChanges) {
  const StretchCase& c = GetParam();
  TimeManager time{};
  StartTimeManager(time, TenSecondBudget(true, c.clockMode), c.strong);
  for (const int changes : c.changes) {
    OnIterationStart(time);
    for (int i = 0; i < changes; ++i) OnBestMoveChange(time);
  }
  EXPECT_DOUBLE_EQ(TargetTime(time), c.target);
  time.elapsed = c.target - 0.01;
  EXPECT_FALSE(TargetReachedAfterIteration(time));
  time.elapsed = c.target;
  EXPECT_TRUE(TargetReachedAfterIteration(time));
  EXPECT_TRUE(StopNow(time).targetTimeReached);
}

INSTANTIATE_TEST_SUITE_P(
    TimingTest, TargetStretch,
    testing::Values(
        //                                 strong clock  changes     target
        StretchCase{"StrongSteady",        true,  true,  {0, 0, 0},  8.5},
        StretchCase{"StrongOneChangeLast", true,  true,  {0, 0, 1},  18.5},
        StretchCase{"StrongOneChangeBefore", true, true, {0, 1, 0},  13.5},
        StretchCase{"StrongTwoBefore",     true,  true,  {2, 0, 0},  13.5},
        StretchCase{"StrongManyCapped",    true,  true,  {3, 2, 4},  20},
        StretchCase{"StrongFixedTime",     true,  false, {0, 0, 3},  10},
        StretchCase{"ClassicSteady",       false, true,  {0, 0, 0},  10},
        StretchCase{"ClassicChanges",      false, true,  {3, 2, 4},  10}),
    [](const testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

// The engine whose search manager applies the search's side of the time rules.
Engine& RulesEngine() {
  static Engine engine;
  engine.manager.report = UcciReport;
  return engine;
}

// Runs the search's periodic time rules and returns what they printed.
std::string PeriodicLines() {
  std::FILE* capture = std::tmpfile();
  SetOutputStream(capture);
  ApplyPeriodicTimeRules(RulesEngine().manager);
  SetOutputStream(stdout);
  std::rewind(capture);
  std::string text;
  for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

struct PeriodicCase {
  const char* name;
  bool timeLimited, clockMode;
  double elapsed;
  bool scoreDropped, scoreDroppedBefore;
  const char* lines;
};

class PeriodicRules : public testing::TestWithParam<PeriodicCase> {};

TEST_P(PeriodicRules, PrintEachRuleThatFiresAndDecideTheStop) {
  const PeriodicCase& c = GetParam();
  Engine& engine = RulesEngine();
  TimeManager& time = engine.manager.time;
  SearchStatus& status = engine.manager.status;
  time.budget = TenSecondBudget(c.timeLimited, c.clockMode);
  time.elapsed = c.elapsed;
  time.scoreDropped = c.scoreDropped;
  time.scoreDroppedBefore = c.scoreDroppedBefore;
  status.stopDecided = false;
  EXPECT_EQ(PeriodicLines(), c.lines);
  EXPECT_EQ(status.stopDecided, *c.lines != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    TimingTest, PeriodicRules,
    testing::Values(
        // target 10 s, ceiling 25 s  limited clock  elapsed dropped before
        PeriodicCase{"BelowTarget",      true,  true,  9.9,  false, false, ""},
        PeriodicCase{"ClockAtTarget",    true,  true,  10,   false, false, "stop for time limit 1\n"},
        PeriodicCase{"FallingScore",     true,  true,  20,   true,  false, ""},
        PeriodicCase{"FellBefore",       true,  true,  20,   false, true,  ""},
        PeriodicCase{"CeilingDespiteFall", true, true, 25,   true,  true,  "stop for time limit 2\n"},
        PeriodicCase{"BothRules",        true,  true,  25,   false, false, "stop for time limit 2\nstop for time limit 1\n"},
        PeriodicCase{"FixedTimeIgnoresFall", true, false, 30, true, true,  "stop for time limit 1\n"},
        PeriodicCase{"NoTimeLimit",      false, true,  99,   false, false, ""}),
    [](const testing::TestParamInfo<PeriodicCase>& info) { return std::string(info.param.name); });

TEST(TimingTest, PeriodicRulesStaySilentOnceAStopIsDecided) {
  Engine& engine = RulesEngine();
  TimeManager& time = engine.manager.time;
  SearchStatus& status = engine.manager.status;
  // A pondering search goes on past its budget; the line is printed once.
  time.budget = TenSecondBudget(true, true);
  time.elapsed = 30;
  time.scoreDropped = time.scoreDroppedBefore = false;
  status.stopDecided = false;
  EXPECT_EQ(PeriodicLines(), "stop for time limit 2\nstop for time limit 1\n");
  EXPECT_EQ(PeriodicLines(), "");
  EXPECT_TRUE(status.stopDecided);
}

TEST(TimingTest, StoppedStopwatchShowsNoTime) {
  Engine& engine = RulesEngine();
  SearchManager& manager = engine.manager;
  Stopwatch watch;
  ResetStopwatch(watch);
  EXPECT_FALSE(watch.running);
  EXPECT_EQ(ClockElapsed(watch), 0.0);
  EXPECT_EQ(ProcessorLoad(watch, 1), 0.0);

  ResetStopwatch(manager.time.stopwatch);
  MainWorker(engine).nodes = 123456;
  UpdateSearchStats(manager);
  EXPECT_EQ(manager.time.elapsed, 0.0);
  EXPECT_EQ(manager.nps, 0.0);
  EXPECT_EQ(manager.cpuLoad, 0.0);
}

TEST(TimingTest, RunningStopwatchMeasuresRealTime) {
  const Stopwatch watch = StartedAgo(5.0);
  EXPECT_GE(ClockElapsed(watch), 5.0);
  EXPECT_LT(ClockElapsed(watch), 6.0);
  EXPECT_GE(ProcessorLoad(watch, 1), 0.0);
  EXPECT_LE(ProcessorLoad(watch, 1), 1.0);

  Stopwatch fresh;
  ResetStopwatch(fresh);
  StartStopwatch(fresh);
  EXPECT_TRUE(fresh.running);
  EXPECT_GE(ClockElapsed(fresh), 0.0);
  EXPECT_LT(ClockElapsed(fresh), 1.0);
  EXPECT_LE(ProcessorLoad(fresh, 1), 1.0);
}

// The load is processor time over real time: a thread that sleeps shows
// little, one that computes shows some, however busy the machine is.
TEST(TimingTest, ProcessorLoadMeasuresTheProcessorsTimeNotTheWallClock) {
  Stopwatch watch;
  ResetStopwatch(watch);
  StartStopwatch(watch);
  while (ClockElapsed(watch) < 0.2) IdleSleep();
  EXPECT_LT(ProcessorLoad(watch, 1), 0.5);

  ResetStopwatch(watch);
  StartStopwatch(watch);
  volatile double sink = 0;
  const double started = ProcessorSeconds();
  while (ProcessorSeconds() - started < 0.1) sink = sink + 1;
  const double load = ProcessorLoad(watch, 1);
  EXPECT_GT(load, 0.0);
  // Shared out over four threads of which one worked.
  EXPECT_LT(ProcessorLoad(watch, 4), load);
}

TEST(TimingTest, NodesPerSecondWaitsForTheFirstSecond) {
  Engine& engine = RulesEngine();
  SearchManager& manager = engine.manager;
  MainWorker(engine).nodes = 1000000;
  manager.time.stopwatch = StartedAgo(0.5);
  UpdateSearchStats(manager);
  EXPECT_GE(manager.time.elapsed, 0.5);
  EXPECT_EQ(manager.nps, 0.0);

  manager.time.stopwatch = StartedAgo(2.0);
  UpdateSearchStats(manager);
  EXPECT_GT(manager.nps, 1000000 / 3.0);
  EXPECT_LE(manager.nps, 1000000 / 2.0);
  EXPECT_LE(manager.cpuLoad, 1.0);
}

TEST(TimingTest, ElapsedTimeSurvivesACounterWrapAndNeverGoesNegative) {
  // The tick counter wraps at 2^32 ms, the process clock at 2^31 ms.
  EXPECT_NEAR(SecondsSince(0xFFFFFF00u * 0.001, 0x100u), 0.512, 1e-9);
  EXPECT_NEAR(SecondsSince(INT32_MAX * 0.001 - 0.099, static_cast<std::uint32_t>(INT32_MIN + 100)), 0.2, 1e-9);
  EXPECT_EQ(SecondsSince(1.0, 900), 0.0);  // the counter went back
  EXPECT_EQ(SecondsSince(2.0, 2000), 0.0);
  EXPECT_NEAR(SecondsSince(2.0, 2750), 0.75, 1e-9);

  // A stopwatch started in the future (a clock that went back) shows 0.
  const Stopwatch ahead = StartedAgo(-3.0);
  EXPECT_EQ(ClockElapsed(ahead), 0.0);
  EXPECT_EQ(ProcessorLoad(ahead, 1), 0.0);
}

}  // namespace

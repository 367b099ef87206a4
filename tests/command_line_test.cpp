// What the program does with its arguments before it starts: every command line that could not
// end, or whose options contradict or ignore one another, is refused with exit code 2.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Fenzo {
namespace {

// Stands for an empty exitCode, so that the table can hold a plain int. It must differ from the
// real codes in the table, 0 for help and 2 for a refusal.
constexpr int kRuns = -1;  // the decision is to start the run

// PrintTo below has to stay in this type's namespace, since googletest finds it by
// argument-dependent lookup; otherwise a failing case would be printed as raw bytes.
struct StartCase {
  // Without the program's name: the first element is already an option.
  std::vector<std::string> args;
  int exitCode;
  // Left empty in the rows that run, where it is not compared.
  std::string firstLine;  // what is printed first, when the program ends at once
};

// Without a line break find gives npos, and substr then returns the whole text, so a one-line
// message works too.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// A failure names the command line, not the bytes of the case.
void PrintTo(const StartCase& c, std::ostream* out) {
  *out << "fenzo";
  // Arguments are not quoted, so the case with the seed " 5" shows only as two spaces in a row.
  for (const std::string& arg : c.args) *out << ' ' << arg;
}

class CommandLineTest : public testing::TestWithParam<StartCase> {};

// Each row goes through DecideStart once and ends in one of three ways: no exit code, so the run
// starts; code 0 for help; or code 2 for a refusal. For the last two the message counts as well.
TEST_P(CommandLineTest, DecidesExitCodeAndMessage) {
  const StartCase& c = GetParam();
  StartDecision decision = DecideStart(c.args);
  EXPECT_EQ(decision.exitCode.value_or(kRuns), c.exitCode);
  if (c.exitCode != kRuns) {
    // The whole first line must match, not just its beginning. That tells apart refusals of the
    // same option: the seed "x" gets "takes a whole number", while "-1" gets the same words
    // followed by the range.
    EXPECT_EQ(FirstLine(decision.message), c.firstLine);
  }
  // A refusal shows the usage after its reason.
  if (c.exitCode == 2) {
    // A search rather than a comparison, because the reason comes first; the position of the usage
    // is not checked.
    EXPECT_NE(decision.message.find(Usage()), std::string::npos);
  }
}

// Several rows come in pairs around a limit. The seed 18446744073709551615, or 2^64 - 1, runs and
// one more is refused. Half a minute of demo lasts 30 seconds, so --at 30 runs and --at 31 is
// refused. Zero is fine for --at but not for --minutes. Some rows break two rules and so pin which
// one is reported: "--on menu" alone also lacks --screenshot, yet the answer lists the screens,
// and "--help --headless" prints the usage although --headless alone is refused. Win and loss need
// --autoplay even with --from-home; home screens do not.
const StartCase kCases[] = {
    // Runs as documented, and the benchmarks' probes.
    {{}, kRuns, ""},
    {{"--headless", "--demo", "--seed", "7", "--difficulty", "Hard", "--minutes", "2"}, kRuns, ""},
    {{"--headless", "--autoplay", "--matches", "3", "--pauses", "--log"}, kRuns, ""},
    {{"--headless", "--screenshot", "a.png", "--at", "0", "--size", "1080x1920"}, kRuns, ""},
    {{"--headless", "--autoplay", "--screenshot", "a.png", "--on", "win"}, kRuns, ""},
    {{"--headless", "--autoplay", "--from-home", "--matches", "3", "--seed", "7"}, kRuns, ""},
    {{"--headless", "--from-home", "--screenshot", "a.png", "--on", "profile-keyboard", "--at",
      "1"},
     kRuns,
     ""},
    {{"--headless", "--autoplay", "--from-home", "--screenshot", "a.png", "--on", "quit"},
     kRuns,
     ""},
    {{"--headless", "--autoplay", "--from-home", "--screenshot", "a.png", "--on", "loss"},
     kRuns,
     ""},
    {{"--headless", "--autoplay", "--draw", "--seed", "1", "--minutes", "4"}, kRuns, ""},
    {{"--offscreen", "--pause-after", "1", "--run-seconds", "7"}, kRuns, ""},
    {{"--demo", "--minutes", "60"}, kRuns, ""},
    {{"--demo", "--minutes", "0.5", "--screenshot", "a.png", "--at", "30"}, kRuns, ""},
    {{"--headless", "--autoplay", "--safe-area", "80,40,0,0"}, kRuns, ""},
    {{"--demo", "--seed", "0"}, kRuns, ""},
    {{"--demo", "--seed", "18446744073709551615"}, kRuns, ""},
    {{"--help", "--headless"}, 0, "usage: fenzo [options]"},

    // Values that would never end a run, or would silently become others.
    {{"--demo", "--minutes", "inf"}, 2, "fenzo: --minutes takes at most 60 minutes"},
    {{"--demo", "--minutes", "1e9"}, 2, "fenzo: --minutes takes at most 60 minutes"},
    {{"--demo", "--minutes", "nan"}, 2, "fenzo: --minutes takes a number, not nan"},
    {{"--screenshot", "a.png", "--at", "inf"}, 2, "fenzo: --at takes at most 3600 seconds"},
    {{"--screenshot", "a.png", "--at", "3600.5"}, 2, "fenzo: --at takes at most 3600 seconds"},
    {{"--screenshot", "a.png", "--at", "nan"}, 2, "fenzo: --at takes a number, not nan"},
    {{"--screenshot", "a.png", "--at", "-inf"}, 2, "fenzo: --at takes a positive number"},
    {{"--run-seconds", "inf"}, 2, "fenzo: --run-seconds takes at most 3600 seconds"},
    {{"--demo", "--seed", "-1"},
     2,
     "fenzo: --seed takes a whole number from 0 to 18446744073709551615"},
    {{"--demo", "--seed", "18446744073709551616"},
     2,
     "fenzo: --seed takes a whole number from 0 to 18446744073709551615"},
    {{"--demo", "--seed", "12345678901234567890123"},
     2,
     "fenzo: --seed takes a whole number from 0 to 18446744073709551615"},
    {{"--demo", "--seed", " 5"}, 2, "fenzo: --seed takes a whole number"},
    {{"--autoplay", "--matches", "1e12"}, 2, "fenzo: --matches takes at most 100000"},
    {{"--demo", "--safe-area", "nan,0,0,0"},
     2,
     "fenzo: --safe-area takes TOP,BOTTOM,LEFT,RIGHT in pixels, for example 80,40,0,0"},

    // Messages that were there before.
    {{"--demo", "--minutes", "0"}, 2, "fenzo: --minutes takes a positive number"},
    {{"--screenshot", "a.png", "--at", "-1"}, 2, "fenzo: --at takes a positive number"},
    {{"--demo", "--seed", "x"}, 2, "fenzo: --seed takes a whole number"},
    {{"--autoplay", "--matches", "1.5"}, 2, "fenzo: --matches takes a whole number of at least 1"},
    {{"--demo", "--seed"}, 2, "fenzo: --seed needs a value"},
    {{"--size", "10x10"}, 2, "fenzo: --size takes WxH, for example 1080x1920"},
    {{"--size", "1080x"}, 2, "fenzo: --size takes WxH, for example 1080x1920"},
    {{"--size", "99999999999x960"}, 2, "fenzo: --size takes WxH, for example 1080x1920"},
    {{"--on", "menu"},
     2,
     "fenzo: --on takes pause, extra-card, drag, win, loss or draw, or with --from-home a home "
     "screen: "
     "splash, first-profile, invalid-name, profile-keyboard, difficulty, home, quit, settings, "
     "help, stats, change-opponent, rate-us, no-internet, reset or profile"},
    {{"--fast"}, 2, "fenzo: unknown option --fast"},

    // Options that contradict or wait for one another.
    {{"--headless"}, 2, "fenzo: --headless needs --demo, --autoplay or --screenshot"},
    {{"--headless", "--demo", "--autoplay"},
     2,
     "fenzo: --demo and --autoplay cannot go together: the demo lets the computer play alone, "
     "autoplay races it"},
    {{"--headless", "--screenshot", "a.png"},
     2,
     "fenzo: --screenshot needs --at SECONDS or --on SCREEN"},
    {{"--headless", "--demo", "--at", "3"}, 2, "fenzo: --at needs --screenshot"},
    {{"--demo", "--minutes", "0.5", "--screenshot", "a.png", "--at", "31"},
     2,
     "fenzo: --at comes after the demo's end at 30 seconds"},
    {{"--headless", "--autoplay", "--on", "win"},
     2,
     "fenzo: --on needs --autoplay and --screenshot"},
    {{"--headless", "--demo", "--screenshot", "a.png", "--on", "win"},
     2,
     "fenzo: --on needs --autoplay and --screenshot"},
    {{"--headless", "--autoplay", "--screenshot", "a.png", "--on", "settings"},
     2,
     "fenzo: --on settings needs --from-home and --screenshot"},
    {{"--headless", "--autoplay", "--from-home", "--on", "splash"},
     2,
     "fenzo: --on splash needs --from-home and --screenshot"},
    {{"--headless", "--from-home", "--screenshot", "a.png", "--on", "win"},
     2,
     "fenzo: --on needs --autoplay and --screenshot"},
    {{"--headless", "--demo", "--pauses"}, 2, "fenzo: --pauses needs --autoplay"},
    {{"--headless", "--demo", "--matches", "2"}, 2, "fenzo: --matches needs --autoplay"},
    {{"--minutes", "2"}, 2, "fenzo: --minutes needs --demo or --autoplay"},
    {{"--draw"}, 2, "fenzo: --draw needs --demo, --autoplay or --screenshot"},
    {{"--safe-area", "80,40,0,0"},
     2,
     "fenzo: --safe-area needs --demo, --autoplay or --screenshot"},
    {{"--headless", "--demo", "--offscreen"},
     2,
     "fenzo: --offscreen is for window runs, not headless ones"},
    {{"--headless", "--autoplay", "--pause-after", "3"},
     2,
     "fenzo: --pause-after is for window runs, not headless ones"},
    {{"--headless", "--autoplay", "--from-home", "--exit-after-home-frame"},
     2,
     "fenzo: --exit-after-home-frame is for window runs, not headless ones"},
};

// No name generator is given, so the tests are numbered by position: the first row is
// Cases/CommandLineTest.DecidesExitCodeAndMessage/0. A row added in the middle shifts the numbers
// after it, which matters to filters that pick a case by number; the command line printed by
// PrintTo identifies it either way.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, testing::ValuesIn(kCases));

}  // namespace
}  // namespace Fenzo

/*
 * Checks the ExtensionUtils helpers for text, numbers, dates, random picks, maps, colours and
 * vectors. Most text, number and date checks are tables: a small struct holds one row, a
 * parameterised fixture hands it to the test body, and the instantiation lists the rows, so a new
 * case is usually just a new row. Random helpers have no set result to compare, so they are
 * checked by counts, by what must hold after any draw, or against a second generator with the same
 * seed. The time zone tests change the TZ variable of the whole process, which their fixture
 * restores after each test.
 */
#include "util/extension_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <forward_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/unicode.h"
#include "players/player_types.h"

namespace {

using namespace std::chrono_literals;
namespace eu = ExtensionUtils;

// Turns one code point into its UTF-8 bytes, so that the tables below can list characters as
// numbers and the tests can join them to ordinary strings.
std::string Utf8(char32_t c) {
  std::string text;
  platform::unicode::AppendUtf8(text, c);
  return text;
}

// ---- Text -----------------------------------------------------------------------------

struct OrdinalCase {
  int number;
  const char* text;
};

// The fixtures of the tables are empty: they only give the test body GetParam() and tie it to the
// rows instantiated under the same name.
class OrdinalTest : public testing::TestWithParam<OrdinalCase> {};

TEST_P(OrdinalTest, AddsTheEnglishSuffix) {
  EXPECT_EQ(eu::Ordinal(GetParam().number), GetParam().text);
}

// The last two digits decide before the last one does: 21 ends in 1 and gives "21st", but 11 and
// 111 end in 11 and give "th". Zero and all negative numbers take "th", so -22 is not "-22nd". The
// smallest int is here because it has no positive counterpart: code that negates its argument
// first would overflow on it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, OrdinalTest,
    testing::Values(OrdinalCase{1, "1st"}, OrdinalCase{2, "2nd"}, OrdinalCase{3, "3rd"},
                    OrdinalCase{4, "4th"}, OrdinalCase{11, "11th"}, OrdinalCase{12, "12th"},
                    OrdinalCase{13, "13th"}, OrdinalCase{21, "21st"}, OrdinalCase{22, "22nd"},
                    OrdinalCase{23, "23rd"}, OrdinalCase{101, "101st"}, OrdinalCase{111, "111th"},
                    OrdinalCase{112, "112th"}, OrdinalCase{113, "113th"},
                    OrdinalCase{1002, "1002nd"}, OrdinalCase{0, "0th"}, OrdinalCase{-1, "-1th"},
                    OrdinalCase{-22, "-22th"},
                    OrdinalCase{std::numeric_limits<int>::min(), "-2147483648th"}));

struct TruncateCase {
  std::string value;
  int maxLength;
  std::string expected;
};

class TruncateTest : public testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateTest, KeepsAtMostMaxLengthUtf16Units) {
  EXPECT_EQ(eu::Truncate(GetParam().value, GetParam().maxLength), GetParam().expected);
}

// Lengths count UTF-16 units although the strings are UTF-8. In the row that cuts "a", an emoji
// and "b" to 2, "a" uses one unit and the emoji would need two more, making three, so only "a"
// remains; with 3 the emoji fits and "b" is dropped. Empty text is accepted with any length, even
// -1.
INSTANTIATE_TEST_SUITE_P(
    Texts, TruncateTest,
    testing::Values(TruncateCase{"hello", 5, "hello"}, TruncateCase{"hello", 3, "hel"},
                    TruncateCase{"hello", 9, "hello"}, TruncateCase{"hello", 0, ""},
                    TruncateCase{"", 3, ""}, TruncateCase{"", -1, ""},
                    // Two-byte and three-byte characters are one unit each.
                    TruncateCase{"h\u00e9llo", 2, "h\u00e9"},
                    TruncateCase{"\u65e5\u672c\u8a9e", 2, "\u65e5\u672c"},
                    // A character outside the BMP is two units and is never split.
                    TruncateCase{"a\U0001F600b", 3, "a\U0001F600"},
                    TruncateCase{"a\U0001F600b", 2, "a"}, TruncateCase{"\U0001F600", 1, ""},
                    // An ill-formed byte counts as one unit and is kept as it is.
                    TruncateCase{"a\xff"
                                 "bc",
                                 2, "a\xff"}));

// The counterpart of the empty text with -1 in the table: a negative length is an error only when
// there is text to cut.
TEST(TruncateErrorTest, NegativeMaxLengthOnTextThrows) {
  EXPECT_THROW(eu::Truncate("abc", -1), std::out_of_range);
}

struct TextCase {
  std::string input;
  std::string expected;
};

class CamelCaseTest : public testing::TestWithParam<TextCase> {};

TEST_P(CamelCaseTest, SpacesBeforeUpperCaseLetters) {
  EXPECT_EQ(eu::AddSpacesForCamelCase(GetParam().input), GetParam().expected);
}

// A space goes before an upper-case letter unless the letter comes first or already follows a
// space, so "ABC" becomes "A B C" and "Hello World" stays as it is. In "a\tB" the tab is kept and
// a space is added after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, CamelCaseTest,
    testing::Values(TextCase{"HelloWorld", "Hello World"}, TextCase{"ABC", "A B C"},
                    TextCase{"Hello World", "Hello World"}, TextCase{"helloWorld", "hello World"},
                    TextCase{"", ""}, TextCase{"A", "A"}, TextCase{"a1B", "a1 B"},
                    // Only U+0020 counts as a preceding space.
                    TextCase{"a\tB", "a\t B"}, TextCase{"a\u00a0B", "a\u00a0 B"},
                    // Upper case as Unicode defines it, beyond ASCII.
                    TextCase{"\u00c9t\u00e9\u00c0Paris", "\u00c9t\u00e9 \u00c0 Paris"},
                    TextCase{"\u03b1\u0392\u03b3", "\u03b1 \u0392\u03b3"},
                    TextCase{"a\U0001D400", "a \U0001D400"},
                    // Title case (Lt) and digits are not upper-case letters.
                    TextCase{"a\u01c5", "a\u01c5"}));

// The White_Space property, in full.
const char32_t kWhiteSpace[] = {0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085,
                                0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                                0x2029, 0x202F, 0x205F, 0x3000};

// Characters often taken for white space that do not have the property.
const char32_t kNotWhiteSpace[] = {0x0008, 0x001C, 0x001F, 0x180E, 0x200B, 0x2060, 0xFEFF};

// The character stands once between letters and once at the end, so a helper that only trims the
// ends, or only removes the first match, fails. The code point is printed in hex, since the
// character itself would be invisible in a failure message.
TEST(RemoveWhitespaceTest, RemovesEveryWhiteSpaceCharacter) {
  for (char32_t c : kWhiteSpace) {
    EXPECT_EQ(eu::RemoveWhitespace("a" + Utf8(c) + "b" + Utf8(c)), "ab")
        << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(RemoveWhitespaceTest, KeepsLookAlikes) {
  for (char32_t c : kNotWhiteSpace) {
    const std::string text = "a" + Utf8(c) + "b";
    EXPECT_EQ(eu::RemoveWhitespace(text), text) << std::hex << static_cast<uint32_t>(c);
  }
}

// The byte 0xFF can't occur in well-formed UTF-8. It must come through unchanged, and the newline
// right after it must still be recognised and removed.
TEST(RemoveWhitespaceTest, KeepsOtherTextAndIllFormedBytes) {
  EXPECT_EQ(eu::RemoveWhitespace(" \u65e5 \U0001F600\t\xff\n"), "\u65e5\U0001F600\xff");
}

struct UrlCase {
  const char* url;
  bool valid;
};

class IsValidUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(IsValidUrlTest, AcceptsWellFormedAbsoluteUris) {
  EXPECT_EQ(eu::IsValidURL(GetParam().url), GetParam().valid) << GetParam().url;
}

// Accepted rows show that any scheme will do, with or without a host, and that IPv6 and IPvFuture
// hosts go in brackets. Rejected rows cover a missing or badly formed scheme, raw spaces,
// non-ASCII letters and braces, incomplete or non-hex percent escapes, a second '#' or '@', a port
// that is not a number, and bad bracketed hosts: nine groups, two "::", or an IPv4 part above 255.
INSTANTIATE_TEST_SUITE_P(
    Urls, IsValidUrlTest,
    testing::Values(
        UrlCase{"https://example.com", true},
        UrlCase{"http://user:pw@example.com:8080/a/b.html?x=1&y=%20#top", true},
        UrlCase{"mailto:someone@example.com", true}, UrlCase{"urn:isbn:0451450523", true},
        UrlCase{"file:///etc/hosts", true}, UrlCase{"http://192.0.2.1/", true},
        UrlCase{"ftp://[2001:db8::1]/", true}, UrlCase{"http://[::ffff:192.0.2.1]:80/", true},
        UrlCase{"http://[1:2:3:4:5:6:7:8]/", true}, UrlCase{"http://[v1.fe]/", true},
        UrlCase{"market://details?id=com.example.game", true}, UrlCase{"", false},
        UrlCase{"example.com", false}, UrlCase{"/relative/path", false},
        UrlCase{"://no-scheme", false}, UrlCase{"1http://example.com", false},
        UrlCase{"http://exa mple.com", false}, UrlCase{"http://example.com/a b", false},
        UrlCase{"http://example.com/%zz", false}, UrlCase{"http://example.com/%2", false},
        UrlCase{"http://ex\u00e4mple.com/", false}, UrlCase{"http://a/b#c#d", false},
        UrlCase{"http://a@b@c/", false}, UrlCase{"http://host:80a/", false},
        UrlCase{"http://[::1/", false}, UrlCase{"http://[::1]x/", false},
        UrlCase{"http://[1:2:3:4:5:6:7:8:9]/", false}, UrlCase{"http://[1::2::3]/", false},
        UrlCase{"http://[::1.2.3.256]/", false}, UrlCase{"http://a/{b}", false}));

TEST(ConvertToStringTest, GivesTheDeclaredName) {
  EXPECT_EQ(eu::convertToString(Fenzo::AIdifficulty::Medium), "Medium");
  EXPECT_EQ(eu::convertToString(Fenzo::AIdifficulty::Hard), "Hard");
  EXPECT_EQ(eu::convertToString(Fenzo::PlayerType::Opponent), "Opponent");
}

// A number cast to the enum may match no enumerator; the result is then an empty string, not an
// exception or the digits.
TEST(ConvertToStringTest, GivesNothingForAnUndeclaredValue) {
  EXPECT_EQ(eu::convertToString(static_cast<Fenzo::AIdifficulty>(7)), "");
}

// ---- Numbers and dates ------------------------------------------------------------------

struct TruncateDecimalCase {
  float value;
  int places;
  float expected;
};

class TruncateDecimalTest : public testing::TestWithParam<TruncateDecimalCase> {};

// The comparison is exact, so the result must be the very float that the expected literal gives,
// not merely one close to it.
TEST_P(TruncateDecimalTest, CutsTowardZero) {
  EXPECT_EQ(eu::TruncateDecimal(GetParam().value, GetParam().places), GetParam().expected)
      << GetParam().value << " to " << GetParam().places << " places";
}

// Negative values show the direction: -1.239 to two places gives -1.23, where rounding down would
// give -1.24. The float nearest 0.45 lies slightly below it, at about 0.44999999, so its cut is
// 0.44, while 1.6f lies slightly above 1.6 and keeps its value. Negative places cut left of the
// decimal point: 1234.5 with -2 gives 1200.
INSTANTIATE_TEST_SUITE_P(
    Values, TruncateDecimalTest,
    testing::Values(TruncateDecimalCase{0.5625f, 2, 0.56f}, TruncateDecimalCase{-1.239f, 2, -1.23f},
                    TruncateDecimalCase{0.45f, 2, 0.44f}, TruncateDecimalCase{2.0f, 2, 2.0f},
                    TruncateDecimalCase{1.6f, 2, 1.6f}, TruncateDecimalCase{1.999f, 0, 1.0f},
                    TruncateDecimalCase{-1.999f, 0, -1.0f}, TruncateDecimalCase{0.125f, 3, 0.125f},
                    TruncateDecimalCase{1.7777778f, 4, 1.7777f},
                    TruncateDecimalCase{1234.5f, -2, 1200.0f}));

// Scaling and cutting must not turn infinity into NaN or a large finite number. This is a plain
// test, apart from the parameterised suite of the same name, whose tests run under the prefix
// Values.
TEST(TruncateDecimalTest, PassesInfinityThrough) {
  EXPECT_EQ(eu::TruncateDecimal(std::numeric_limits<float>::infinity(), 2),
            std::numeric_limits<float>::infinity());
}

constexpr std::chrono::sys_days kEpochDay{std::chrono::year{1970} / 1 / 1};

struct EpochCase {
  eu::UtcDateTime instant;
  double seconds;
};

class UnixEpochTest : public testing::TestWithParam<EpochCase> {};

TEST_P(UnixEpochTest, CountsSecondsFrom1970Utc) {
  EXPECT_DOUBLE_EQ(eu::GetUnixEpoch(GetParam().instant), GetParam().seconds);
}

// The same rows are read the other way. Exact equality works because each fraction used is a half,
// which a double holds without error.
TEST_P(UnixEpochTest, GoesBackFromSeconds) {
  EXPECT_EQ(eu::GetDateTimeFromUnixEpoch(GetParam().seconds), GetParam().instant);
}

// Instants before 1970 are negative, fractions included: half a second before the epoch is -0.5.
// The 2038 row is 2147483648, one more than a signed 32-bit count can hold. The 1900 row starts on
// 1 March, just after a February that had no 29th, as 1900 was not a leap year.
INSTANTIATE_TEST_SUITE_P(
    Instants, UnixEpochTest,
    testing::Values(
        EpochCase{eu::UtcDateTime{kEpochDay}, 0.0},
        EpochCase{eu::UtcDateTime{kEpochDay + 1500ms}, 1.5},
        EpochCase{eu::UtcDateTime{kEpochDay - 500ms}, -0.5},
        EpochCase{eu::UtcDateTime{std::chrono::sys_days{std::chrono::year{2000} / 1 / 1}},
                  946684800.0},
        EpochCase{eu::UtcDateTime{std::chrono::sys_days{std::chrono::year{2038} / 1 / 19} + 3h +
                                  14min + 8s},
                  2147483648.0},
        EpochCase{eu::UtcDateTime{std::chrono::sys_days{std::chrono::year{1900} / 3 / 1}},
                  -2203891200.0}));

// The argument is a time point in nanoseconds, another type than the rows above use, so the
// fraction has to be scaled by the argument's own unit.
TEST(UnixEpochTest, AcceptsAnyClockResolution) {
  EXPECT_DOUBLE_EQ(
      eu::GetUnixEpoch(std::chrono::sys_time<std::chrono::nanoseconds>{kEpochDay + 250ms}), 0.25);
}

TEST(UnixEpochTest, RejectsSecondsOutsideTheRange) {
  // NaN compares false with every bound, so a check of the form "too small or too large" lets it
  // pass; it needs a test of its own or a check written the other way round. 1e16 is finite but
  // still too many seconds.
  for (double seconds : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e16}) {
    EXPECT_THROW(eu::GetDateTimeFromUnixEpoch(seconds), std::out_of_range) << seconds;
  }
}

// Sets the process time zone for one test and puts the old one back.
class LocalTimeTest : public testing::Test {
 protected:
  void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    // The C library may keep the zone it read earlier, so the changed variable is read again here,
    // before any conversion.
    tzset();
  }
  // Runs even when an assertion has ended the test early, so a failure here does not shift the
  // zone for later tests.
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      // A variable that was not set has to be removed: setting it to an empty string would not be
      // the same state.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Copies the text, because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  static std::optional<std::string> CurrentZone() {
    const char* zone = std::getenv("TZ");
    return zone ? std::optional<std::string>(zone) : std::nullopt;
  }
  // Filled while the fixture is constructed, which is before the test body can call SetZone, so it
  // holds the zone from outside the test.
  std::optional<std::string> saved_ = CurrentZone();
};

// Builds a wall-clock time that names no zone. The zone comes in only when GetUnixEpoch converts
// it, so SetZone must be called before that conversion.
eu::LocalDateTime Local(std::chrono::year_month_day date, std::chrono::microseconds time = {}) {
  return eu::LocalDateTime{std::chrono::local_days{date}} + time;
}

TEST_F(LocalTimeTest, ConvertsWithTheDeviceZone) {
  using std::chrono::year;
  // POSIX zone strings count the hours to add to local time to reach UTC, so 5 means five hours
  // behind: local midnight is 05:00 UTC, or 18000 seconds.
  SetZone("<-05>5");
  EXPECT_DOUBLE_EQ(eu::GetUnixEpoch(Local(year{1970} / 1 / 1)), 18000.0);

  // Central European time, with summer time from the last Sunday of March.
  SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
  // Noon in winter is 11:00 UTC, and noon in July is 10:00 UTC because summer time adds an hour.
  // The July time also carries 250 ms, which must survive the conversion.
  EXPECT_DOUBLE_EQ(eu::GetUnixEpoch(Local(year{2024} / 1 / 1, 12h)), 1704106800.0);
  EXPECT_DOUBLE_EQ(eu::GetUnixEpoch(Local(year{2024} / 7 / 1, 12h + 250ms)), 1719828000.25);
}

// mktime returns -1 on failure, but -1 is also the correct answer for this instant, so code that
// takes the value alone as an error fails here.
TEST_F(LocalTimeTest, OneSecondBefore1970IsNotAnError) {
  SetZone("UTC0");
  EXPECT_DOUBLE_EQ(eu::GetUnixEpoch(Local(std::chrono::year{1969} / 12 / 31, 23h + 59min + 59s)),
                   -1.0);
  // Here the whole second is -1 and the half second is added to it, giving -0.5.
  EXPECT_DOUBLE_EQ(
      eu::GetUnixEpoch(Local(std::chrono::year{1969} / 12 / 31, 23h + 59min + 59s + 500ms)), -0.5);
}

// ---- Lists, sequences and maps -----------------------------------------------------------

TEST(ShuffleTest, LeavesShortListsAlone) {
  std::vector<int> empty;
  eu::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{7};
  eu::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ShuffleTest, EveryPermutationIsAboutEquallyLikely) {
  // 6000 shuffles of three: each of the six orders near 1000 (one standard deviation is
  // about 29), where a skewed draw would favour some orders by hundreds.
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> list{1, 2, 3};
    eu::Shuffle(list);
    ++seen[list];
  }
  // An order that never came up has no entry in the map, so the loop below could not notice it;
  // the count of entries does.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    // The bounds are 200 away from the expected 1000, nearly seven standard deviations, so a fair
    // shuffle practically never fails by chance.
    EXPECT_GT(count, 800);
    EXPECT_LT(count, 1200);
  }
}

struct EmptyListCase {
  const char* helper;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The list
  // is passed as mutable since one of the helpers removes from it.
  void (*call)(std::vector<int>&);
  const char* message;
};

class RandomPickErrorTest : public testing::TestWithParam<EmptyListCase> {};

TEST_P(RandomPickErrorTest, EmptyListThrowsWithItsMessage) {
  std::vector<int> empty;
  // Written out instead of using EXPECT_THROW because the message is compared too. An exception of
  // another type is not caught here and fails the test in GoogleTest.
  try {
    GetParam().call(empty);
    FAIL() << GetParam().helper << " did not throw";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, RandomPickErrorTest,
    testing::Values(EmptyListCase{"RandomItem",
                                  [](std::vector<int>& list) { eu::RandomItem(list); },
                                  "Cannot select a random item from an empty list"},
                    EmptyListCase{"GetRandomAndRemove",
                                  [](std::vector<int>& list) { eu::GetRandomAndRemove(list); },
                                  "Cannot remove a random item from an empty list"}));

TEST(RandomItemTest, PicksAnElementAndKeepsTheList) {
  const std::vector<int> list{4, 5, 6};
  for (int i = 0; i < 50; ++i) {
    const int item = eu::RandomItem(list);
    EXPECT_TRUE(item >= 4 && item <= 6) << item;
  }
  EXPECT_EQ(list, (std::vector<int>{4, 5, 6}));
}

// The loop ends only if each call shortens the list. The order taken is random, so the result is
// sorted before comparing; a lost or repeated element would still show.
TEST(GetRandomAndRemoveTest, TakesEveryElementOnce) {
  std::vector<std::string> list{"a", "b", "c", "d"};
  std::vector<std::string> taken;
  while (!list.empty()) taken.push_back(eu::GetRandomAndRemove(list));
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A forward_list has no size and no indexing, so the helper has to manage with walking the
// sequence.
TEST(RandomElementUsingTest, ReturnsTheElementAtTheDrawnIndex) {
  const std::forward_list<char> sequence{'p', 'q', 'r', 's', 't'};
  platform::random::Generator generator(42);
  // Same seed, same draws: the twin foretells the index that the helper will draw. The two stay in
  // step only while the helper makes exactly one draw per call with the bounds 0 and 5, so a
  // change to how it draws breaks this test.
  platform::random::Generator twin(42);
  for (int i = 0; i < 20; ++i) {
    const int index = twin.Next(0, 5);
    EXPECT_EQ(eu::RandomElementUsing(sequence, generator), *std::next(sequence.begin(), index));
  }
}

TEST(RandomElementUsingTest, EmptySequenceThrows) {
  platform::random::Generator generator(1);
  EXPECT_THROW(eu::RandomElementUsing(std::forward_list<int>{}, generator), std::out_of_range);
  EXPECT_THROW(eu::RandomElement(std::vector<int>{}), std::out_of_range);
}

// The entries are given out of order on purpose: std::map sorts by key, so "Easy" comes first
// although "Medium" was listed first.
TEST(ForEachTest, VisitsEntriesInTheMapsOrder) {
  const std::map<std::string, int> wins{{"Medium", 2}, {"Easy", 1}, {"Hard", 3}};
  std::vector<std::pair<std::string, int>> visited;
  eu::ForEach(wins, [&](const std::string& key, int value) { visited.emplace_back(key, value); });
  EXPECT_EQ(visited,
            (std::vector<std::pair<std::string, int>>{{"Easy", 1}, {"Hard", 3}, {"Medium", 2}}));
}

// ---- Colours and vectors -----------------------------------------------------------------

TEST(ColourAndVectorTest, Helpers) {
  EXPECT_EQ(eu::WithAlpha(platform::Color{0.1f, 0.2f, 0.3f, 1.0f}, 0.5f),
            (platform::Color{0.1f, 0.2f, 0.3f, 0.5f}));
  // The result is the plain difference, target minus start, and is not scaled to length one: (4-1,
  // 0-2, 3-3) is (3, -2, 0).
  EXPECT_EQ(eu::DirectionTo(glm::vec3(1, 2, 3), glm::vec3(4, 0, 3)), glm::vec3(3, -2, 0));
  EXPECT_EQ(eu::xy(glm::vec3(1, 2, 3)), glm::vec2(1, 2));
}

TEST(ColourAndVectorTest, SetTransparencyChangesOnlyTheAlphaAndIgnoresAMissingImage) {
  platform::ui::Image image;
  image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  eu::SetTransparency(&image, 0.25f);
  EXPECT_EQ(image.color(), (platform::Color{0.2f, 0.4f, 0.6f, 0.25f}));
  eu::SetTransparency(nullptr, 0.5f);  // nothing to change, nothing thrown
}

}  // namespace

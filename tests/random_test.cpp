// Seeded draws are pinned: the same seed gives the same numbers on every target, 64-bit or
// 32-bit, so a recorded seed replays the same deals anywhere.

#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using platform::random::Generator;

struct Bounds {
  int minInclusive;
  int maxExclusive;
};

// Small, card-sized, signed, large and full-width ranges, three draws each in this order.
constexpr Bounds kRanges[] = {{0, 2},      {0, 52}, {-5, 5}, {0, 1000000007}, {INT_MIN, INT_MAX},
                              {1, INT_MAX}};

struct PinnedSeed {
  uint64_t seed;
  std::vector<int> draws;
};

// Recorded once from the generator as it stood; a change here is a change of every deal.
const PinnedSeed kPinned[] = {
    {0x0ULL,
     {0, 1, 0, 31, 28, 2, 1, -1, 3, 906301398, 423148168, 655525854, 1848687492, -668358939,
      -1053920314, 954923500, 1696918801, 1493403951}},
    {0x1ULL,
     {0, 0, 0, 1, 18, 47, -1, -5, 0, 635231222, 89453194, 556178903, 1244045735, -1195574267,
      -349316007, 536394006, 626774586, 1724936866}},
    {0x2aULL,
     {1, 1, 1, 7, 46, 4, 0, -2, -3, 390270884, 12382771, 523705592, 795734116, 589862829,
      1402520520, 2030872035, 1617524434, 964039932}},
    {0xdeadbeefcafef00dULL,
     {1, 1, 0, 17, 8, 21, -3, 4, 3, 771768416, 963407544, 515136392, -85643422, -920961763,
      1847620679, 29074577, 22164995, 1970137646}},
};

TEST(RandomTest, ASeedGivesThePinnedDrawsOnEveryTarget) {
  for (const PinnedSeed& pinned : kPinned) {
    Generator generator(pinned.seed);
    std::vector<int> draws;
    for (const Bounds& range : kRanges) {
      for (int i = 0; i < 3; ++i)
        draws.push_back(generator.Next(range.minInclusive, range.maxExclusive));
    }
    EXPECT_EQ(draws, pinned.draws) << "seed " << pinned.seed;
  }
}

TEST(RandomTest, TheRunSeedPinsTheSharedGeneratorAndDerivedSeeds) {
  platform::random::SetRunSeed(7);
  std::vector<int> shared;
  for (int i = 0; i < 6; ++i) shared.push_back(platform::random::Range(0, 100));
  EXPECT_EQ(shared, (std::vector<int>{84, 67, 16, 83, 20, 43}));
  EXPECT_EQ(platform::random::NewSeed(), 15807225528648180854ULL);
  EXPECT_EQ(platform::random::NewSeed(), 13753160836203558084ULL);
}

}  // namespace

/*
 * Draws integers from 64-bit Mersenne Twister engines: one shared engine behind Range and one
 * inside each Generator. Once a run seed is set, the shared engine and the seeds of later
 * Generators all follow from it, so the same calls in the same order give the same numbers.
 * Engines made before SetRunSeed keep their old seed, so it has to come first.
 */
#include "platform/random.h"

#include <cstdlib>
#include <string>

namespace platform::random {
namespace {

struct SharedState {
  std::optional<uint64_t> runSeed;
  uint64_t derivedCount = 0;
  std::mt19937_64 shared{std::random_device{}()};
};

SharedState& State() {
  static SharedState state;
  return state;
}

// The full 128-bit product of two 64-bit numbers from 32-bit halves: 32-bit targets have no
// 128-bit integer type, and this gives the same bits everywhere.
struct Product {
  uint64_t high;
  uint64_t low;
};

Product Multiply(uint64_t a, uint64_t b) {
  const uint64_t aLow = a & 0xffffffffULL, aHigh = a >> 32;
  const uint64_t bLow = b & 0xffffffffULL, bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t highHigh = aHigh * bHigh;
  // The middle column cannot overflow: each term is below 2^64 - 2^33 + 1 plus two 32-bit parts.
  const uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffULL) + lowHigh;
  return {highHigh + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xffffffffULL)};
}

// Lemire's multiply-and-reject: unbiased and defined the same on every platform.
uint64_t Bounded(std::mt19937_64& engine, uint64_t range) {
  // The high half is the draw scaled down to 0..range-1; the low half tells whether the draw must
  // be rejected.
  Product product = Multiply(engine(), range);
  if (product.low < range) {
    // This is 2^64 mod range, for example 6 for a range of 10. It is always below range, so the
    // test above skips the slow division for most draws.
    const uint64_t threshold = -range % range;
    while (product.low < threshold) product = Multiply(engine(), range);
  }
  return product.high;
}

int Draw(std::mt19937_64& engine, int minInclusive, int maxExclusive) {
  // An empty range uses up no engine output, so later draws do not shift.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the distance between two ints can exceed an int.
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Bounded(engine, range)));
}

uint64_t SplitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

int Range(int minInclusive, int maxExclusive) {
  return Draw(State().shared, minInclusive, maxExclusive);
}

void SetRunSeed(uint64_t seed) {
  auto& state = State();
  state.runSeed = seed;
  // Restarting the count makes the same seed hand out the same series of derived seeds again.
  state.derivedCount = 0;
  state.shared.seed(SplitMix(seed));
}

std::optional<uint64_t> RunSeed() {
  return State().runSeed;
}

void ApplySeedFromEnvironment() {
  if (const char* text = std::getenv("FENZO_SEED"); text && *text) {
    SetRunSeed(std::stoull(text));
  }
}

uint64_t NewSeed() {
  auto& state = State();
  // The count is raised first, so no derived seed repeats the shared engine's, which corresponds
  // to count 0.
  if (state.runSeed) return SplitMix(*state.runSeed + ++state.derivedCount * 0x632be59bd9b4e019ULL);
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

Generator::Generator() : engine_(NewSeed()) {}

int Generator::Next(int minInclusive, int maxExclusive) {
  return Draw(engine_, minInclusive, maxExclusive);
}

}  // namespace platform::random

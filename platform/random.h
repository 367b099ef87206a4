#pragma once
// Random numbers. One run seed (command line or FENZO_SEED) makes a whole run repeatable:
// the shared generator and every default-seeded generator derive from it.
// The algorithms are fixed (64-bit Mersenne Twister, unbiased bounded draws), so a seed
// gives the same numbers with every standard library.

#include <cstdint>
#include <optional>
#include <random>

namespace platform::random {

// Uniform integer in [minInclusive, maxExclusive) from the shared generator;
// minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);

// Sets the run seed and reseeds the shared generator from it.
void SetRunSeed(uint64_t seed);
std::optional<uint64_t> RunSeed();

// Reads FENZO_SEED from the environment, if set, as the run seed.
void ApplySeedFromEnvironment();

// A seed for a new default-seeded generator: derived from the run seed when there is one,
// otherwise from the system's entropy.
uint64_t NewSeed();

// A seedable generator, for code that keeps its own stream of numbers.
class Generator {
 public:
  Generator();  // default seed, see NewSeed()
  explicit Generator(uint64_t seed) : engine_(seed) {}

  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Next(int minInclusive, int maxExclusive);
  uint64_t NextU64() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform::random

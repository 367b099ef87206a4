#pragma once
// The small signal-processing kit the game's sounds are built from: a seeded noise source,
// envelopes, band-limited oscillators and biquad filters. Header-only so the tests can use it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo {
  Mono left;
  Mono right;
};

inline int SecondsToSamples(double seconds) {
  return static_cast<int>(std::lround(seconds * kSampleRate));
}

inline double MidiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}

inline double GainToDb(double gain) {
  return 20.0 * std::log10(std::max(gain, 1e-12));
}

// xorshift32: the same bytes on every build and platform, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [0, 1).
  double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }
  // Uniform in [-1, 1).
  double Bipolar() { return 2.0 * Uniform() - 1.0; }

 private:
  uint32_t state_;
};

// sin(2 pi cycles) from a table with linear interpolation: within 3e-7 of the real thing
// (far below 16-bit resolution) and several times faster, which keeps the build quick.
inline constexpr int kSineTableSize = 4096;
inline const std::array<double, kSineTableSize + 1> kSineTable = [] {
  std::array<double, kSineTableSize + 1> table{};
  for (int i = 0; i <= kSineTableSize; ++i) table[i] = std::sin(kTwoPi * i / kSineTableSize);
  return table;
}();

inline double Sine(double cycles) {
  const double position = (cycles - std::floor(cycles)) * kSineTableSize;
  const int index = std::min(static_cast<int>(position), kSineTableSize - 1);
  const double fraction = position - index;
  return kSineTable[index] + fraction * (kSineTable[index + 1] - kSineTable[index]);
}

// exp(-t / seconds), stepped one sample at a time by multiplication.
class Decay {
 public:
  explicit Decay(double seconds) : factor_(std::exp(-1.0 / (seconds * kSampleRate))) {}
  double Next() {
    const double now = value_;
    value_ *= factor_;
    return now;
  }

 private:
  double factor_;
  double value_ = 1.0;
};

// Rises from 0 to 1 over `seconds` along half a cosine, so neither end has a corner.
inline double SmoothRise(double t, double seconds) {
  if (t <= 0.0) return 0.0;
  if (t >= seconds) return 1.0;
  return 0.5 - 0.5 * Sine(0.5 * t / seconds + 0.25);
}

// An instrument-style envelope: a smooth attack, exponential decay towards a sustain level
// while held, and a smooth release after `held` seconds.
struct Envelope {
  double attack = 0.005;
  double decay = 0.5;  // time constant of the fall towards sustain
  double sustain = 0.0;
  double release = 0.2;

  double At(double t, double held) const {
    if (t < 0.0) return 0.0;
    const double level = LevelWhileHeld(std::min(t, held));
    if (t <= held) return level;
    return level * (1.0 - SmoothRise(t - held, release));
  }
  double Length(double held) const { return held + release; }

 private:
  double LevelWhileHeld(double t) const {
    const double rise = SmoothRise(t, attack);
    const double fall = sustain + (1.0 - sustain) * std::exp(-std::max(0.0, t - attack) / decay);
    return rise * fall;
  }
};

// Phase accumulator in cycles, [0, 1).
struct Phase {
  double value = 0.0;
  double Advance(double hz) {
    const double now = value;
    value += hz / kSampleRate;
    value -= std::floor(value);
    return now;
  }
};

// Removes the step of a naive sawtooth so it does not alias into a hiss.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline double BandLimitedSaw(double phase, double hz) {
  return 2.0 * phase - 1.0 - PolyBlep(phase, hz / kSampleRate);
}

// Biquad in transposed direct form II; coefficients after the well-known audio EQ cookbook.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
  }
  static Biquad HighPass(double hz, double q) {
    Biquad f;
    f.SetHighPass(hz, q);
    return f;
  }
  static Biquad BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
  }
  static Biquad HighShelf(double hz, double gainDb) {
    Biquad f;
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * hz / kSampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);
    const double sa = 2.0 * std::sqrt(a) * alpha;
    f.Set(a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw),
          a * ((a + 1) + (a - 1) * cw - sa), (a + 1) - (a - 1) * cw + sa,
          2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - sa);
    return f;
  }

  void SetLowPass(double hz, double q) {
    const auto [cw, alpha] = Angles(hz, q);
    Set((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
  }
  void SetHighPass(double hz, double q) {
    const auto [cw, alpha] = Angles(hz, q);
    Set((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
  }
  // Unity gain at the centre.
  void SetBandPass(double hz, double q) {
    const auto [cw, alpha] = Angles(hz, q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
  }

  double Process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  struct AngleTerms {
    double cw;
    double alpha;
  };
  static AngleTerms Angles(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
  }
  void Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
  }

  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// Equal-power pan: -1 is hard left, +1 hard right.
struct PanGains {
  double left;
  double right;
};
inline PanGains Pan(double position) {
  const double angle = (std::clamp(position, -1.0, 1.0) + 1.0) * kPi / 4.0;
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace synth

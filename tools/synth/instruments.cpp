/*
 * Turns a pitch, a strength and sometimes a held time into the finished samples of one note. Each
 * voice sizes its buffer up front, then runs one loop that steps its oscillators, decays and
 * filters once per sample and shapes the result by velocity and an envelope, and finally calls
 * EndSmoothly. No state outlives a call and noise comes from the caller's seed, so equal arguments
 * give equal samples.
 */
#include "tools/synth/instruments.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Time constant of a struck note's decay: low notes ring longer than high ones.
double RingTime(double hz, double at220, double exponent, double shortest, double longest) {
  // For the electric piano, 880 Hz gives 2.2 * 0.25^0.45, about 1.18 s, while 110 Hz gives just
  // over 3.0 and is clamped to 3.0.
  return std::clamp(at220 * std::pow(220.0 / hz, exponent), shortest, longest);
}

// Every voice ends on a short fade to exact silence.
void EndSmoothly(Mono& note, double seconds = 0.01) {
  const int n = static_cast<int>(note.size());
  const int fade = std::min(n, SecondsToSamples(seconds));
  // Runs backwards from the last sample, which i = 0 multiplies by zero. The min above keeps a
  // note shorter than the fade in bounds, and an empty note skips the loop.
  for (int i = 0; i < fade; ++i) note[n - 1 - i] *= static_cast<float>(SmoothRise(i, fade));
}

}  // namespace

Mono ElectricPiano(double hz, double velocity, double heldSeconds) {
  const double slow = RingTime(hz, 2.2, 0.45, 0.7, 3.0);
  // ReleaseBeats in score.cpp repeats this 0.35 s, as it does the pad's 1.4 and the bass's 0.12,
  // to time the last notes against the loop point; change them together.
  const double release = 0.35;
  const double length = heldSeconds + release;
  // Less modulation up high keeps the top of the keyboard mellow.
  const double brightness = std::clamp(std::pow(262.0 / hz, 0.5), 0.5, 1.3);
  const double index0 = (0.5 + 1.4 * velocity) * brightness;
  Mono note(static_cast<size_t>(SecondsToSamples(length)));
  // A faint bell-like tine at the strike, only where it stays well below the shrill range.
  const double tineLevel = hz * 7.0 < 5000.0 ? 0.05 * velocity : 0.0;
  Phase phase;
  Decay fade(0.28), ring(slow), thud(0.18), tineFade(0.015);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double c = phase.Advance(hz);
    const double index = index0 * fade.Next() + 0.12;
    // Phase counts in cycles, so the modulation index, in radians, is divided by two pi. At 262 Hz
    // and velocity 0.5 the index starts near 1.32 and settles towards 0.12.
    const double body = Sine(c + index * Sine(c) / kTwoPi);
    const double tine = tineLevel * Sine(7.0 * c) * tineFade.Next();
    double amp = 0.75 * ring.Next() + 0.25 * thud.Next();
    amp *= SmoothRise(t, 0.004);
    if (t > heldSeconds) amp *= 1.0 - SmoothRise(t - heldSeconds, release);
    note[i] = static_cast<float>(velocity * amp * (body + tine));
  }
  EndSmoothly(note);
  return note;
}

Mono Marimba(double hz, double velocity, uint32_t seed) {
  const double ring = RingTime(hz, 0.8, 0.7, 0.12, 1.2);
  const double overtone = 3.93 * hz;
  const double overtoneLevel = overtone < 6000.0 ? 0.12 + 0.25 * velocity : 0.0;
  Mono note(static_cast<size_t>(SecondsToSamples(ring * 6.0)));
  Rng rng(seed);
  Biquad mallet = Biquad::LowPass(2200.0, 0.7);
  Phase fundamental, upper;
  Decay low(ring), high(ring * 0.22), knockFade(0.004);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double tone = Sine(fundamental.Advance(hz)) * low.Next() +
                        overtoneLevel * Sine(upper.Advance(overtone)) * high.Next();
    const double knock = mallet.Process(rng.Bipolar()) * 0.25 * knockFade.Next();
    note[i] = static_cast<float>(velocity * SmoothRise(t, 0.0015) * (tone + knock));
  }
  EndSmoothly(note, 0.03);
  return note;
}

Mono PadVoice(double hz, double velocity, double heldSeconds, double detuneCents, double cutoffHz,
              uint32_t seed) {
  const double attack = 0.9;
  const double release = 1.4;
  const double detuned = hz * std::pow(2.0, detuneCents / 1200.0);
  Mono note(static_cast<size_t>(SecondsToSamples(heldSeconds + release)));
  Rng rng(seed);
  // A random start keeps the voices layered on one note from beginning in step, provided their
  // seeds differ.
  Phase phase{rng.Uniform()};
  Biquad first = Biquad::LowPass(cutoffHz, 0.6);
  Biquad second = Biquad::LowPass(cutoffHz * 1.4, 0.55);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double saw = BandLimitedSaw(phase.Advance(detuned), detuned);
    double amp = SmoothRise(t, attack);
    // Multiplying rise and release lets a note held for less than the 0.9 s attack let go from
    // whatever level it has reached, without a jump.
    if (t > heldSeconds) amp *= 1.0 - SmoothRise(t - heldSeconds, release);
    note[i] = static_cast<float>(velocity * amp * second.Process(first.Process(saw)));
  }
  EndSmoothly(note);
  return note;
}

Mono Bass(double hz, double velocity, double heldSeconds) {
  const Envelope env{0.006, 0.7, 0.4, 0.12};
  Mono note(static_cast<size_t>(SecondsToSamples(env.Length(heldSeconds))));
  Phase phase;
  Decay second(0.5), third(0.25);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double c = phase.Advance(hz);
    // The upper harmonics fade faster than the fundamental, like a plucked string.
    const double tone =
        Sine(c) + 0.35 * Sine(2 * c) * second.Next() + 0.12 * Sine(3 * c) * third.Next();
    note[i] = static_cast<float>(velocity * env.At(t, heldSeconds) * tone);
  }
  EndSmoothly(note);
  return note;
}

Mono SoftKick(double velocity) {
  Mono note(static_cast<size_t>(SecondsToSamples(0.45)));
  Phase phase;
  Decay sweep(0.03), body(0.13);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = double(i) / kSampleRate;
    // The pitch drops from about 115 Hz towards 50 Hz. Accumulating phase keeps the wave
    // continuous while hz changes; taking the sine of hz * t would not follow the sweep.
    const double hz = 50.0 + 65.0 * sweep.Next();
    const double amp = SmoothRise(t, 0.002) * body.Next();
    note[i] = static_cast<float>(velocity * amp * Sine(phase.Advance(hz)));
  }
  EndSmoothly(note, 0.05);
  return note;
}

Mono Shaker(double velocity, uint32_t seed) {
  Mono note(static_cast<size_t>(SecondsToSamples(0.14)));
  Rng rng(seed);
  // Named for the edge of the band each sets: low removes what lies below 4500 Hz, high what lies
  // above 9000 Hz.
  Biquad low = Biquad::HighPass(4500.0, 0.7);
  Biquad high = Biquad::LowPass(9000.0, 0.7);
  Decay fade(0.03);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double amp = SmoothRise(t, 0.008) * fade.Next();
    note[i] = static_cast<float>(velocity * amp * high.Process(low.Process(rng.Bipolar())));
  }
  EndSmoothly(note, 0.02);
  return note;
}

Mono WoodTick(double velocity, uint32_t seed) {
  Mono note(static_cast<size_t>(SecondsToSamples(0.12)));
  Rng rng(seed);
  Biquad knock = Biquad::BandPass(2000.0, 1.5);
  Biquad soften = Biquad::LowPass(4500.0, 0.7);
  Phase high, low;
  Decay highFade(0.012), lowFade(0.02), noiseFade(0.004);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double tone = 0.45 * Sine(high.Advance(1480.0)) * highFade.Next() +
                        0.55 * Sine(low.Advance(760.0)) * lowFade.Next();
    const double noise = 0.5 * knock.Process(rng.Bipolar()) * noiseFade.Next();
    // The 0.8 ms onset, about 35 samples, keeps the attack sharp while still starting from zero.
    note[i] = static_cast<float>(velocity * SmoothRise(t, 0.0008) * soften.Process(tone + noise));
  }
  EndSmoothly(note, 0.02);
  return note;
}

}  // namespace synth

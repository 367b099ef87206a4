#include "tools/synth/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/instruments.h"
#include "tools/synth/reverb.h"

namespace synth {
namespace {

Mono Silence(double seconds) {
  return Mono(static_cast<size_t>(SecondsToSamples(seconds)), 0.0f);
}

void MixAt(Mono& into, const Mono& note, double atSeconds, double gain) {
  const size_t start = static_cast<size_t>(SecondsToSamples(atSeconds));
  for (size_t i = 0; i < note.size() && start + i < into.size(); ++i) {
    into[start + i] += static_cast<float>(gain * note[i]);
  }
}

// Adds a small room behind a dry clip (both reverb sides folded into mono).
void AddRoom(Mono& clip, double wet, double roomSize) {
  Reverb room({roomSize, 0.5, 0.015});
  for (float& s : clip) {
    float l = 0.0f, r = 0.0f;
    room.Process(s, l, r);
    s = static_cast<float>(s + wet * 0.5 * (l + r));
  }
}

// Paper sliding over cloth: noise with a rough, uneven grain, swept upwards through a band as
// the card picks up speed, inside a swell that rises over `rise` of the clip and then fades.
Mono Slide(double seconds, double rise, double fromHz, double toHz, uint32_t seed) {
  Mono clip = Silence(seconds);
  Rng rng(seed);
  Rng grainRng(seed * 2654435761u + 1u);
  Biquad grain = Biquad::LowPass(70.0, 0.7);
  Biquad band;
  Biquad lows = Biquad::HighPass(450.0, 0.7);
  Biquad highs = Biquad::LowPass(6500.0, 0.7);
  const int n = static_cast<int>(clip.size());
  for (int i = 0; i < n; ++i) {
    const double x = double(i) / n;
    band.SetBandPass(fromHz * std::pow(toHz / fromHz, std::sin(kPi * 0.5 * x)), 0.8);
    const double roughness = std::clamp(0.7 + 6.0 * grain.Process(grainRng.Bipolar()), 0.3, 1.3);
    // Picks up quickly as the card is flicked, then tapers off slowly as it glides to a stop.
    const double fall = 1.0 - SmoothRise(x - rise, 1.0 - rise);
    const double swell = x < rise ? SmoothRise(x, rise) : fall * fall;
    const double noise = highs.Process(lows.Process(band.Process(rng.Bipolar())));
    clip[i] = static_cast<float>(swell * roughness * noise);
  }
  return clip;
}

// A pitched blip that drops a little as it decays: a soft "tock".
Mono Blip(double seconds, double startHz, double endHz, double drop, double decay) {
  Mono clip = Silence(seconds);
  Phase phase;
  for (size_t i = 0; i < clip.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double hz = endHz + (startHz - endHz) * std::exp(-t / drop);
    clip[i] = static_cast<float>(SmoothRise(t, 0.0015) * std::exp(-t / decay) *
                                 std::sin(kTwoPi * phase.Advance(hz)));
  }
  return clip;
}

}  // namespace

Mono ButtonTap() {
  Mono clip = Blip(0.09, 1500.0, 880.0, 0.006, 0.018);
  // A touch of the octave gives the tap a defined edge without any noise in it.
  const Mono edge = Blip(0.09, 3000.0, 1760.0, 0.004, 0.006);
  MixAt(clip, edge, 0.0, 0.15);
  return clip;
}

Mono RightCardDrop() {
  Mono clip = Silence(0.22);
  // The felt thump of the card meeting the table...
  Phase thump;
  Rng rng(0x5eed0001u);
  Biquad slap = Biquad::BandPass(1700.0, 0.9);
  Biquad soften = Biquad::LowPass(5000.0, 0.7);
  Biquad body = Biquad::LowPass(700.0, 0.7);
  Phase knock;
  for (size_t i = 0; i < clip.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double hz = 90.0 + 90.0 * std::exp(-t / 0.012);
    const double low = std::sin(kTwoPi * thump.Advance(hz)) * std::exp(-t / 0.04);
    // ...the quick papery slap of its face...
    const double paper = soften.Process(slap.Process(rng.Bipolar())) * std::exp(-t / 0.01);
    const double air = body.Process(rng.Bipolar()) * std::exp(-t / 0.025);
    // ...and a faint woody resonance of the table top.
    const double wood = std::sin(kTwoPi * knock.Advance(330.0)) * std::exp(-t / 0.035);
    clip[i] = static_cast<float>(SmoothRise(t, 0.0008) *
                                 (0.8 * low + 0.9 * paper + 0.35 * air + 0.18 * wood));
  }
  return clip;
}

Mono WrongCardDrop() {
  // Two soft notes stepping down a major third: "uh-uh", a nudge rather than a buzzer.
  Mono clip = Silence(0.42);
  const auto note = [](double hz, double seconds, double droopCents) {
    Mono out = Silence(seconds);
    Phase phase;
    Biquad mellow = Biquad::LowPass(2200.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = double(i) / kSampleRate;
      const double bend = std::pow(2.0, -droopCents * (t / seconds) / 1200.0);
      const double p = kTwoPi * phase.Advance(hz * bend);
      const double tone =
          std::sin(p + 0.9 * std::exp(-t / 0.05) * std::sin(p)) + 0.3 * std::sin(2 * p);
      const double end = 1.0 - SmoothRise(t - (seconds - 0.04), 0.04);
      out[i] = static_cast<float>(
          mellow.Process(SmoothRise(t, 0.006) * std::exp(-t / 0.09) * end * tone));
    }
    return out;
  };
  MixAt(clip, note(MidiToHz(69), 0.3, 0.0), 0.0, 1.0);    // A4
  MixAt(clip, note(MidiToHz(65), 0.3, 40.0), 0.12, 1.0);  // F4, sagging a little
  return clip;
}

Mono CardSlide() {
  return Slide(0.17, 0.25, 1300.0, 3000.0, 0x51de0001u);
}

Mono CardSlideLong() {
  return Slide(0.46, 0.18, 1000.0, 2800.0, 0x51de0002u);
}

Mono GameWon() {
  // A quick rising arpeggio of F major into a ringing chord, marimba doubled by piano.
  Mono clip = Silence(2.3);
  const int arpeggio[] = {72, 77, 81, 84};  // C5 F5 A5 C6
  for (int i = 0; i < 4; ++i) {
    const double at = 0.09 * i;
    const double hz = MidiToHz(arpeggio[i]);
    MixAt(clip, Marimba(hz, 0.8, 0x0a11 + i), at, 0.55);
    MixAt(clip, ElectricPiano(hz, 0.6, 0.12), at, 0.35);
  }
  const int chord[] = {65, 69, 72, 77, 81};  // F4 A4 C5 F5 A5
  for (int note : chord) {
    const double at = 0.40 + 0.012 * (note - 65) / 4.0;  // a slight strum, bottom up
    MixAt(clip, ElectricPiano(MidiToHz(note), 0.7, 1.2), at, 0.32);
  }
  MixAt(clip, Marimba(MidiToHz(84), 0.9, 0x0a21), 0.40, 0.5);   // the top note, struck again
  MixAt(clip, Marimba(MidiToHz(89), 0.5, 0x0a22), 0.52, 0.25);  // and a sparkle above it
  AddRoom(clip, 0.45, 0.6);
  return clip;
}

Mono GameFail() {
  // A calm walk down the pentatonic scale onto a soft D minor: "next time", not "you lose".
  Mono clip = Silence(1.8);
  const int walk[] = {69, 67, 64};  // A4 G4 E4
  for (int i = 0; i < 3; ++i) {
    MixAt(clip, ElectricPiano(MidiToHz(walk[i]), 0.45, 0.22), 0.2 * i, 0.45);
  }
  const int chord[] = {50, 57, 62, 65};  // D3 A3 D4 F4
  for (int i = 0; i < 4; ++i) {
    MixAt(clip, ElectricPiano(MidiToHz(chord[i]), 0.4, 0.8), 0.6 + 0.015 * i, 0.32);
  }
  AddRoom(clip, 0.4, 0.55);
  return clip;
}

}  // namespace synth

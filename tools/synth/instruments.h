#pragma once
// The voices of the music and of the tonal effects. Each call renders one note, dry and mono,
// from its onset until it has died away; `heldSeconds` is how long the key is down.

#include <cstdint>

#include "tools/synth/dsp.h"

namespace synth {

// A soft electric piano: two-operator FM whose brightness fades quickly after the strike.
Mono ElectricPiano(double hz, double velocity, double heldSeconds);

// A struck bar: the fundamental plus the bar's own fourth-ish overtone and a little mallet.
Mono Marimba(double hz, double velocity, uint32_t seed);

// One detuned, low-passed sawtooth of a string pad; the music layers a few per note.
Mono PadVoice(double hz, double velocity, double heldSeconds, double detuneCents, double cutoffHz,
              uint32_t seed);

// A round plucked bass with a few harmonics so small speakers still carry it.
Mono Bass(double hz, double velocity, double heldSeconds);

// A soft, short, low kick.
Mono SoftKick(double velocity);

// A brushed shaker hit.
Mono Shaker(double velocity, uint32_t seed);

// A quiet woody side-stick.
Mono WoodTick(double velocity, uint32_t seed);

}  // namespace synth

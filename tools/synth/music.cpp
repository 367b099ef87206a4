#include "tools/synth/music.h"

#include <cmath>

#include "tools/synth/instruments.h"
#include "tools/synth/reverb.h"

namespace synth {
namespace {

struct Placement {
  double gain;
  double pan;   // -1 left .. +1 right
  double send;  // share sent to the room
};

Placement PlacementOf(Part part) {
  switch (part) {
    case Part::Piano:
      return {0.28, -0.2, 0.30};
    case Part::Marimba:
      return {0.46, 0.2, 0.32};
    case Part::Pad:
      return {0.05, 0.0, 0.45};
    case Part::Bass:
      return {0.36, 0.0, 0.04};
    case Part::Kick:
      return {0.40, 0.0, 0.0};
    case Part::Shaker:
      return {0.32, 0.4, 0.18};
    case Part::Tick:
      return {0.25, -0.3, 0.25};
  }
  return {0.0, 0.0, 0.0};
}

class LoopMixer {
 public:
  LoopMixer()
      : dry_{Mono(kMusicLoopSamples, 0.0f), Mono(kMusicLoopSamples, 0.0f)},
        send_(kMusicLoopSamples, 0.0f) {}

  // Adds a note at `start` (any sample index; it wraps round the loop).
  void Add(const Mono& note, long start, double pan, double gain, double send) {
    const PanGains g = Pan(pan);
    long at = ((start % kMusicLoopSamples) + kMusicLoopSamples) % kMusicLoopSamples;
    for (float s : note) {
      dry_.left[at] += static_cast<float>(s * gain * g.left);
      dry_.right[at] += static_cast<float>(s * gain * g.right);
      send_[at] += static_cast<float>(s * gain * send);
      if (++at == kMusicLoopSamples) at = 0;
    }
  }

  Stereo Finish() {
    // Twice round: on the second pass the room is already full of the loop's own ending.
    Reverb room({0.78, 0.5, 0.025});
    Stereo out = dry_;
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < kMusicLoopSamples; ++i) {
        float l = 0.0f, r = 0.0f;
        room.Process(send_[i], l, r);
        if (pass == 1) {
          out.left[i] += l;
          out.right[i] += r;
        }
      }
    }
    // Takes the edge off the very top so nothing in the mix turns shrill.
    for (Mono* channel : {&out.left, &out.right}) {
      FilterLoop(*channel, Biquad::HighShelf(6500.0, -3.0));
    }
    return out;
  }

 private:
  static void FilterLoop(Mono& loop, Biquad filter) {
    for (float s : loop) filter.Process(s);
    for (float& s : loop) s = static_cast<float>(filter.Process(s));
  }

  Stereo dry_;
  Mono send_;
};

}  // namespace

Stereo RenderMusic(std::optional<Part> only) {
  const std::vector<NoteEvent> score = BuildScore();
  LoopMixer mixer;
  // Small, fixed imperfections in timing and touch keep the parts from sounding mechanical.
  // Notes only ever come late, so nothing on the first downbeat starts before the loop point.
  Rng human(0x7e57c0deu);
  uint32_t seed = 1;
  for (const NoteEvent& e : score) {
    const bool drum = e.part == Part::Kick || e.part == Part::Shaker || e.part == Part::Tick;
    const double jitter = (drum ? 0.004 : 0.010) * human.Uniform();
    const double velocity = e.velocity * (1.0 + 0.07 * human.Bipolar());
    ++seed;
    if (only && *only != e.part) continue;

    const double secondsPerBeat = 60.0 / kMusicBeatsPerMinute;
    const double held = e.beats * secondsPerBeat;
    const long start = std::lround(e.beat * kSamplesPerBeat + jitter * kSampleRate);
    const double hz = MidiToHz(e.midi);
    const Placement p = PlacementOf(e.part);
    switch (e.part) {
      case Part::Piano:
        mixer.Add(ElectricPiano(hz, velocity, held), start, p.pan, p.gain, p.send);
        break;
      case Part::Marimba:
        mixer.Add(Marimba(hz, velocity, seed), start, p.pan, p.gain, p.send);
        break;
      case Part::Pad: {
        // Two voices a few cents apart, one to each side, for a slow, wide chorus.
        const double cutoff = 600.0 + 500.0 * e.velocity;
        mixer.Add(PadVoice(hz, velocity, held, -6.0, cutoff, seed), start, -0.55, p.gain, p.send);
        mixer.Add(PadVoice(hz, velocity, held, 6.0, cutoff, seed * 7919u), start, 0.55, p.gain,
                  p.send);
        break;
      }
      case Part::Bass:
        mixer.Add(Bass(hz, velocity, held), start, p.pan, p.gain, p.send);
        break;
      case Part::Kick:
        mixer.Add(SoftKick(velocity), start, p.pan, p.gain, p.send);
        break;
      case Part::Shaker:
        mixer.Add(Shaker(velocity, seed), start, p.pan, p.gain, p.send);
        break;
      case Part::Tick:
        mixer.Add(WoodTick(velocity, seed), start, p.pan, p.gain, p.send);
        break;
    }
  }
  return mixer.Finish();
}

}  // namespace synth

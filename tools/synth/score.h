#pragma once
// The written music: which part plays which note when, in beats from the top of the loop.

#include <vector>

namespace synth {

enum class Part { Piano, Marimba, Pad, Bass, Kick, Shaker, Tick };

struct NoteEvent {
  double beat;   // onset, from the start of the loop
  double beats;  // how long the key is held
  int midi;      // pitch, unused by the drums
  double velocity;
  Part part;
};

std::vector<NoteEvent> BuildScore();

}  // namespace synth

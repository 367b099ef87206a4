#include "tools/synth/score.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "tools/synth/music.h"

// A calm tune in F major at 84 beats a minute, 32 bars in four sections of eight:
//   A   light:   melody on marimba over sparse piano chords, bass and pad, a soft shaker
//   A2  groove:  the melody varied, busier piano and bass, a soft kick and side-stick join
//   B   lift:    the piano sings a second melody, marimba arpeggios, a fuller pad, drums thin
//   A3  swap:    the first melody moves to the piano over marimba arpeggios, with the groove,
//                and the last bar breathes out into the top of the loop

namespace synth {
namespace {

struct Chord {
  int bass;
  std::array<int, 4> voicing;  // close voicings around middle C, chosen to move smoothly
};

constexpr Chord kFmaj7{41, {57, 60, 64, 67}};   // F2 | A3 C4 E4 G4
constexpr Chord kAm7{45, {55, 57, 60, 64}};     // A2 | G3 A3 C4 E4
constexpr Chord kBbmaj7{46, {57, 60, 62, 65}};  // Bb2 | A3 C4 D4 F4
constexpr Chord kC6{48, {55, 57, 60, 64}};      // C3 | G3 A3 C4 E4
constexpr Chord kDm7{50, {53, 57, 60, 64}};     // D3 | F3 A3 C4 E4
constexpr Chord kGm7{43, {53, 58, 62, 67}};     // G2 | F3 Bb3 D4 G4
constexpr Chord kC7sus4{48, {55, 58, 60, 65}};  // C3 | G3 Bb3 C4 F4
constexpr Chord kC7{48, {55, 58, 60, 64}};      // C3 | G3 Bb3 C4 E4

struct ChordSpan {
  Chord chord;
  double beat;  // from the start of the section
  double beats;
};

struct Tune {
  int bar;
  double beat;
  int midi;
  double beats;
  double velocity;
};

using Changes = std::vector<ChordSpan>;

Changes Bars(std::initializer_list<Chord> wholeBars) {
  Changes changes;
  double beat = 0.0;
  for (const Chord& chord : wholeBars) {
    changes.push_back({chord, beat, 4.0});
    beat += 4.0;
  }
  return changes;
}

// Replaces bar `bar` with two half-bar chords.
Changes Split(Changes changes, int bar, Chord first, Chord second) {
  changes[bar] = {first, bar * 4.0, 2.0};
  changes.insert(changes.begin() + bar + 1, {second, bar * 4.0 + 2.0, 2.0});
  return changes;
}

const Changes& ChangesA() {
  static const Changes changes =
      Split(Bars({kFmaj7, kAm7, kBbmaj7, kC6, kFmaj7, kDm7, kGm7, kC7sus4}), 7, kC7sus4, kC7);
  return changes;
}

const Changes& ChangesA2() {
  static const Changes changes =
      Split(Bars({kFmaj7, kAm7, kBbmaj7, kC6, kFmaj7, kDm7, kGm7, kFmaj7}), 6, kGm7, kC7);
  return changes;
}

const Changes& ChangesB() {
  static const Changes changes =
      Split(Bars({kBbmaj7, kAm7, kDm7, kFmaj7, kBbmaj7, kAm7, kGm7, kC7sus4}), 7, kC7sus4, kC7);
  return changes;
}

// The first melody: a rising motif answered a step higher, then a turn down to the sus chord.
const std::vector<Tune> kMelodyA = {
    {0, 0, 69, .5, .55},   {0, .5, 72, .5, .6},   {0, 1, 77, 1.5, .75},   {0, 2.5, 76, 1.5, .65},
    {1, .5, 72, .5, .55},  {1, 1, 74, .5, .6},    {1, 1.5, 76, 2.5, .7},  {2, 0, 74, .5, .55},
    {2, .5, 77, .5, .6},   {2, 1, 81, 1.5, .75},  {2, 2.5, 79, 1.5, .65}, {3, .5, 76, .5, .55},
    {3, 1, 77, .5, .6},    {3, 1.5, 79, 2.5, .7}, {4, 0, 69, .5, .55},    {4, .5, 72, .5, .6},
    {4, 1, 77, 1.5, .75},  {4, 2.5, 76, 1, .6},   {4, 3.5, 77, .5, .55},  {5, 0, 81, 1.5, .75},
    {5, 1.5, 79, .5, .55}, {5, 2, 77, 1, .6},     {5, 3, 76, 1, .6},      {6, 0, 74, 1, .65},
    {6, 1, 77, .5, .55},   {6, 1.5, 76, .5, .5},  {6, 2, 74, 1.5, .6},    {6, 3.5, 72, .5, .5},
    {7, .5, 77, 1.5, .7},  {7, 2, 76, 2, .6},
};

// The same melody with passing notes, closing on the tonic.
const std::vector<Tune> kMelodyA2 = {
    {0, 0, 69, .5, .55},    {0, .5, 72, .5, .6},  {0, 1, 77, 1, .75},    {0, 2, 79, .5, .55},
    {0, 2.5, 76, 1.5, .65}, {1, .5, 72, .5, .55}, {1, 1, 74, .5, .6},    {1, 1.5, 76, 1.5, .7},
    {1, 3, 79, 1, .55},     {2, 0, 74, .5, .55},  {2, .5, 77, .5, .6},   {2, 1, 81, 1.5, .75},
    {2, 2.5, 79, 1, .6},    {2, 3.5, 77, .5, .5}, {3, 0, 76, 1, .65},    {3, 1, 77, .5, .55},
    {3, 1.5, 79, 1.5, .7},  {3, 3, 76, .5, .5},   {3, 3.5, 74, .5, .5},  {4, 0, 72, 1.5, .65},
    {4, 1.5, 69, .5, .5},   {4, 2, 72, .5, .55},  {4, 2.5, 77, 1.5, .7}, {5, 0, 76, 1, .65},
    {5, 1, 74, .5, .55},    {5, 1.5, 72, .5, .5}, {5, 2, 74, 1, .6},     {5, 3, 69, 1, .55},
    {6, 0, 70, 1, .6},      {6, 1, 74, .5, .55},  {6, 1.5, 77, .5, .6},  {6, 2, 76, 1.5, .65},
    {6, 3.5, 79, .5, .55},  {7, 0, 77, 3, .7},
};

// The second melody, lower and in longer notes, for the piano.
const std::vector<Tune> kMelodyB = {
    {0, 0, 74, 2, .55},    {0, 2, 72, 1, .5},      {0, 3, 69, 1, .5},    {1, 0, 72, 2.5, .55},
    {1, 2.5, 64, .5, .45}, {1, 3, 67, 1, .5},      {2, 0, 69, 1.5, .55}, {2, 1.5, 65, .5, .45},
    {2, 2, 69, .5, .5},    {2, 2.5, 74, 1.5, .55}, {3, 0, 72, 3, .55},   {3, 3.5, 72, .5, .45},
    {4, 0, 74, 1.5, .6},   {4, 1.5, 77, .5, .55},  {4, 2, 74, 1, .5},    {4, 3, 72, 1, .5},
    {5, 0, 76, 2, .6},     {5, 2, 74, .5, .5},     {5, 2.5, 72, .5, .5}, {5, 3, 69, 1, .5},
    {6, 0, 70, 1.5, .55},  {6, 1.5, 69, .5, .45},  {6, 2, 67, 1, .5},    {6, 3, 69, 1, .5},
    {7, 0, 72, 2, .55},    {7, 2, 70, 1, .5},      {7, 3, 67, 1, .45},
};

// One hit of a comping pattern, relative to the chord's start; the last hit of a pattern that
// does not fit a short chord is dropped.
struct Hit {
  double beat;
  double beats;
  double velocity;
};

const std::vector<Hit> kSparseComp = {{0, 2.4, .5}, {2.5, 1.4, .36}};
const std::vector<Hit> kActiveComp = {{0, 1.4, .5}, {1.5, .9, .32}, {2.5, 1.4, .42}};

class Writer {
 public:
  explicit Writer(std::vector<NoteEvent>& score) : score_(score) {}

  void At(int bar) { origin_ = bar * 4.0; }

  void Melody(const std::vector<Tune>& tune, Part part, double loudness) {
    for (const Tune& n : tune) {
      Add(n.bar * 4.0 + n.beat, n.beats, n.midi, n.velocity * loudness, part);
    }
  }

  void Comp(const Changes& changes, const std::vector<Hit>& pattern, double loudness) {
    for (const ChordSpan& span : changes) {
      for (const Hit& hit : pattern) {
        if (hit.beat >= span.beats) continue;
        const double beats = std::min(hit.beats, span.beats - hit.beat - 0.1);
        for (size_t v = 0; v < span.chord.voicing.size(); ++v) {
          // Rolled a little from the bottom up, the top voice a touch louder.
          const double roll = 0.016 * v;
          const double accent = v + 1 == span.chord.voicing.size() ? 1.1 : 1.0;
          Add(span.beat + hit.beat + roll, beats, span.chord.voicing[v],
              hit.velocity * accent * loudness, Part::Piano);
        }
      }
    }
  }

  void Bass(const Changes& changes, bool walking, double loudness) {
    for (const ChordSpan& span : changes) {
      const int root = span.chord.bass;
      if (!walking) {
        Add(span.beat, span.beats - 0.2, root, 0.6 * loudness, Part::Bass);
      } else if (span.beats < 4.0) {
        Add(span.beat, 1.4, root, 0.6 * loudness, Part::Bass);
        Add(span.beat + 1.5, 0.4, root, 0.42 * loudness, Part::Bass);
      } else {
        Add(span.beat, 2.4, root, 0.6 * loudness, Part::Bass);
        Add(span.beat + 2.5, 0.4, root, 0.42 * loudness, Part::Bass);
        Add(span.beat + 3.0, 0.9, root + 7, 0.5 * loudness, Part::Bass);
      }
    }
  }

  // Held chords; a pitch shared with the next chord is tied over rather than struck again, so
  // the pad breathes instead of pulsing on every bar line.
  void Pad(const Changes& changes, double loudness) {
    for (size_t c = 0; c < changes.size(); ++c) {
      for (int midi : changes[c].chord.voicing) {
        if (c > 0 && Holds(changes[c - 1], midi)) continue;
        double end = changes[c].beat + changes[c].beats;
        for (size_t next = c + 1; next < changes.size() && Holds(changes[next], midi); ++next) {
          end = changes[next].beat + changes[next].beats;
        }
        Add(changes[c].beat, end - changes[c].beat, midi, loudness, Part::Pad);
      }
    }
  }

  // Eighth notes up and back down through the chord, in the piano's own register so they sit
  // under the piano's melody.
  void Arpeggio(const Changes& changes, double loudness) {
    static constexpr int kOrder[] = {0, 1, 2, 3, 4, 3, 2, 1};
    static constexpr double kLevel[] = {.42, .26, .32, .26, .38, .26, .32, .26};
    for (const ChordSpan& span : changes) {
      for (int step = 0; step < span.beats * 2; ++step) {
        const int index = kOrder[step];
        const int midi = index < 4 ? span.chord.voicing[index] : span.chord.voicing[0] + 12;
        Add(span.beat + 0.5 * step, 0.5, midi, kLevel[step] * loudness, Part::Marimba);
      }
    }
  }

  // `bars` bars of light percussion; the kick and side-stick only when `groove` is set.
  void Drums(int bars, double shaker, bool groove, bool offbeatsOnly) {
    for (int bar = 0; bar < bars; ++bar) {
      for (int eighth = 0; eighth < 8; ++eighth) {
        const bool offbeat = eighth % 2 == 1;
        if (offbeatsOnly && !offbeat) continue;
        // Off-beats a little late: a gentle swing.
        const double beat = bar * 4 + eighth * 0.5 + (offbeat ? 0.06 : 0.0);
        const double level = (offbeat ? 0.5 : 0.36) * shaker;
        Add(beat, 0.1, 0, level, Part::Shaker);
      }
      if (!groove) continue;
      Add(bar * 4 + 0.0, 0.2, 0, 0.8, Part::Kick);
      Add(bar * 4 + 2.5, 0.2, 0, 0.5, Part::Kick);
      Add(bar * 4 + 1.0, 0.1, 0, 0.45, Part::Tick);
      Add(bar * 4 + 3.0, 0.1, 0, 0.5, Part::Tick);
    }
  }

 private:
  static bool Holds(const ChordSpan& span, int midi) {
    for (int v : span.chord.voicing) {
      if (v == midi) return true;
    }
    return false;
  }

  void Add(double beat, double beats, int midi, double velocity, Part part) {
    score_.push_back({origin_ + beat, beats, midi, velocity, part});
  }

  std::vector<NoteEvent>& score_;
  double origin_ = 0.0;
};

// How long each held part keeps sounding after its key is let go, in beats (see instruments.cpp).
double ReleaseBeats(Part part) {
  const double seconds = part == Part::Pad ? 1.4 : part == Part::Piano ? 0.35 : 0.12;
  return seconds * kMusicBeatsPerMinute / 60.0;
}

// The piano and bass let go in time to have died away at the loop point, the pad is half way
// through its release there and no marimba bar is struck in the last beat, so the track starts
// quietly when it is first played while the pad, the ringing marimba and the room still carry
// the last bar smoothly across the seam.
void BreatheAtTheLoopPoint(std::vector<NoteEvent>& score) {
  const double loopBeats = kMusicBars * 4.0;
  std::vector<NoteEvent> kept;
  for (NoteEvent e : score) {
    if (e.part == Part::Pad || e.part == Part::Piano || e.part == Part::Bass) {
      const double letGo = e.part == Part::Pad ? ReleaseBeats(e.part) / 2 : ReleaseBeats(e.part);
      const double latestEnd = loopBeats - letGo - 0.1;
      e.beats = std::min(e.beats, latestEnd - e.beat);
      if (e.beats < 0.25) continue;
    }
    if (e.part == Part::Marimba && e.beat > loopBeats - 1.0) continue;
    kept.push_back(e);
  }
  score = std::move(kept);
}

}  // namespace

std::vector<NoteEvent> BuildScore() {
  std::vector<NoteEvent> score;
  Writer w(score);

  w.At(0);  // A
  w.Melody(kMelodyA, Part::Marimba, 1.0);
  w.Comp(ChangesA(), kSparseComp, 0.9);
  w.Bass(ChangesA(), false, 1.0);
  w.Pad(ChangesA(), 0.8);
  w.Drums(8, 0.6, false, false);

  w.At(8);  // A2
  w.Melody(kMelodyA2, Part::Marimba, 1.0);
  w.Comp(ChangesA2(), kActiveComp, 0.9);
  w.Bass(ChangesA2(), true, 1.0);
  w.Pad(ChangesA2(), 0.8);
  w.Drums(8, 1.0, true, false);

  w.At(16);  // B
  w.Melody(kMelodyB, Part::Piano, 1.0);
  w.Arpeggio(ChangesB(), 0.8);
  w.Bass(ChangesB(), false, 0.9);
  w.Pad(ChangesB(), 1.3);
  w.Drums(8, 0.7, false, true);

  w.At(24);  // A3
  w.Melody(kMelodyA, Part::Piano, 1.0);
  w.Arpeggio(ChangesA(), 0.65);
  w.Bass(ChangesA(), true, 1.0);
  w.Pad(ChangesA(), 0.9);
  w.Drums(8, 1.0, true, false);

  BreatheAtTheLoopPoint(score);
  return score;
}

static_assert(kMusicBars == 32, "the score above writes four sections of eight bars");

}  // namespace synth

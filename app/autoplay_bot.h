#pragma once
// A built-in local player for headless runs. It looks at the table as a player would (its own
// hand at rest, the two pile tops) and acts only through pointer events at screen coordinates:
// a press on a hand card, a drag over a pile in a few steps, a release — exactly as a finger.

#include <glm/glm.hpp>
#include <limits>
#include <optional>

#include "platform/random.h"

namespace Fenzo {

class AutoplayBot {
 public:
  struct Pace {
    double reactionMin = 0.5;  // seconds from seeing a move to touching the card
    double reactionMax = 1.2;
    double dragSeconds = 0.25;
    int dragSteps = 6;
  };

  AutoplayBot() = default;
  explicit AutoplayBot(Pace pace) : pace_(pace) {}

  // Once per frame, after it ran: queues the pointer events for the next frame.
  void Step(double now);
  // Lets go of a drag in progress where the finger is (a new match, or the pause control
  // about to be touched) and forgets the move it saw.
  void Reset();
  // No finger on the screen and no move about to begin.
  bool Idle() const { return !drag_ && !touchAt_; }
  // When Step next acts by itself (seconds of real time): the next drag step, or the touch of
  // a move it saw; infinity when it only watches the table for a move.
  double WakeAt() const;
  int dropsMade() const { return drops_; }

 private:
  struct Move {
    glm::vec2 from;
    glm::vec2 to;
  };
  std::optional<Move> ChooseMove() const;

  Pace pace_;
  platform::random::Generator random_;
  std::optional<double> touchAt_;  // a move was seen; the finger comes down then
  std::optional<Move> drag_;
  glm::vec2 fingerAt_{0.0f};
  int stepsDone_ = 0;
  double stepAt_ = 0.0;
  int drops_ = 0;
};

}  // namespace Fenzo

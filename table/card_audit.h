#pragma once
// Card conservation, for tests and headless runs: every dealt card is in exactly one place
// (a draw pile, a hand or a center pile), and the views agree with the model: one view per
// card, listed by its seat in the place the card is in, or lying on the card's center pile.

#include <optional>
#include <string>

namespace Fenzo {

class FenzoGame;

// The first fault found, described; nothing when the match is sound (or not set up yet).
std::optional<std::string> FindCardConservationFault(const FenzoGame& game);

}  // namespace Fenzo

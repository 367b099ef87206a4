/*
 * Decides whether one card may be dropped on another, and turns the card enums into text.
 */
#include "core/card.h"

#include "core/game.h"

namespace Fenzo {

// Asking can change the answer: while Game::pause is set, a call accepts whatever card it is given
// and clears the flag, so a second call with the same card falls back to matching count, shape or
// color.
bool Card::CanDropOnThisCard(const Card& c) const {
  if (Game::pause) {
    Game::pause = false;
    return true;
  }
  return IsSameCount(c) || IsSameShape(c) || IsSameColor(c);
}

const char* ToString(CardShape shape) {
  switch (shape) {
    case CardShape::Star:
      return "Star";
    case CardShape::Drop:
      return "Drop";
    case CardShape::Veg:
      return "Veg";
    case CardShape::Bolt:
      return "Bolt";
    case CardShape::Moon:
      return "Moon";
    case CardShape::Triangle:
      return "Triangle";
  }
  // A value that matches no case, such as one cast from a stray integer, gives an empty string
  // rather than null.
  return "";
}

const char* ToString(CardRank rank) {
  switch (rank) {
    case CardRank::One:
      return "One";
    case CardRank::Two:
      return "Two";
    case CardRank::Three:
      return "Three";
    case CardRank::Four:
      return "Four";
    case CardRank::Five:
      return "Five";
  }
  return "";
}

const char* ToString(CardColor color) {
  switch (color) {
    case CardColor::Yellow:
      return "Yellow";
    case CardColor::Green:
      return "Green";
    case CardColor::Blue:
      return "Blue";
    case CardColor::Grey:
      return "Grey";
    case CardColor::Red:
      return "Red";
    case CardColor::Brown:
      return "Brown";
  }
  return "";
}

}  // namespace Fenzo

#pragma once
// A card: a shape, a count and a colour, fixed at construction, and the placement rule.
// Cards are shared by reference and identified by object identity: two cards alike in all
// three attributes are still two cards.

#include <cstdint>
#include <memory>
#include <vector>

namespace Fenzo {

enum class CardShape : int32_t { Star = 0, Drop = 1, Veg = 2, Bolt = 3, Moon = 4, Triangle = 5 };
// The number of symbols on the card; the value is the count minus one.
enum class CardRank : int32_t { One = 0, Two = 1, Three = 2, Four = 3, Five = 4 };
enum class CardColor : int32_t { Yellow = 0, Green = 1, Blue = 2, Grey = 3, Red = 4, Brown = 5 };

const char* ToString(CardShape shape);
const char* ToString(CardRank rank);
const char* ToString(CardColor color);

class Card {
 public:
  Card(CardShape cardShape, CardRank cardRank, CardColor cardColor)
      : _cardShape(cardShape), _cardRank(cardRank), _cardColor(cardColor) {}

  CardShape cardShape() const { return _cardShape; }
  CardRank cardRank() const { return _cardRank; }
  CardColor cardColor() const { return _cardColor; }
  bool isPlayable() const { return _isPlayable; }
  // The player whose draw pile received the card (0 local, 1 computer).
  int32_t ownerID() const { return _ownerID; }

  void Setowner(int32_t ownerID) { _ownerID = ownerID; }
  void TogglePlayable(bool enable) { _isPlayable = enable; }
  void TogglePlayable() { _isPlayable = !_isPlayable; }

  bool IsSameCount(const Card& c) const { return _cardRank == c._cardRank; }
  bool IsSameShape(const Card& c) const { return _cardShape == c._cardShape; }
  bool IsSameColor(const Card& c) const { return _cardColor == c._cardColor; }

  // Asked of a center pile's top card: may `c` go on it? Same count, shape or colour; or
  // anything while the one-shot free drop is pending, which this call then uses up.
  bool CanDropOnThisCard(const Card& c) const;

 private:
  CardShape _cardShape;
  CardRank _cardRank;
  CardColor _cardColor;
  bool _isPlayable = false;
  int32_t _ownerID = 0;
};

using CardPtr = std::shared_ptr<Card>;
// Draw piles, hands and center piles: the last element is the top.
using CardList = std::vector<CardPtr>;

}  // namespace Fenzo

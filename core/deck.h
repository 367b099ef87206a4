#pragma once
// The pool of one match's cards, from which each draw pile is dealt at random.

#include "core/card.h"
#include "core/cards_data.h"

namespace Fenzo {

class Deck {
 public:
  // Creates one card per catalogue entry, in catalogue order.
  explicit Deck(const CardsData& data);

  // Does nothing: the dealing itself is random.
  void ShuffleDeck() {}
  // Deals `count` cards, each picked uniformly from those left, in the order picked. Throws
  // std::out_of_range when the pool runs out.
  CardList GetRandomCards(int count);

  const CardList& cards() const { return _cards; }

 private:
  CardList _cards;
};

}  // namespace Fenzo

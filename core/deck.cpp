#include "core/deck.h"

#include <stdexcept>

#include "platform/random.h"

namespace Fenzo {

Deck::Deck(const CardsData& data) {
  _cards.reserve(data.cardsData().size());
  for (const auto& entry : data.cardsData()) {
    _cards.push_back(
        std::make_shared<Card>(entry.cardShape(), entry.cardRank(), entry.cardColor()));
  }
}

CardList Deck::GetRandomCards(int count) {
  CardList result;
  for (int i = 0; i < count; ++i) {
    if (_cards.empty()) throw std::out_of_range("the deck has no card left to deal");
    int index = platform::random::Range(0, static_cast<int>(_cards.size()));
    result.push_back(_cards[index]);
    _cards.erase(_cards.begin() + index);
  }
  return result;
}

}  // namespace Fenzo

#include "core/deck.h"

#include <algorithm>
#include <stdexcept>

#include "platform/random.h"

namespace Fenzo {

Deck::Deck(const CardsData& data) {
  // The whole catalogue in one allocation rather than one per card (a deck is made for every
  // match): each card keeps the block alive.
  auto block = std::make_shared<std::vector<Card>>();
  block->reserve(data.cardsData().size());
  for (const auto& entry : data.cardsData()) {
    block->emplace_back(entry.cardShape(), entry.cardRank(), entry.cardColor());
  }
  _cards.reserve(block->size());
  for (Card& card : *block) _cards.push_back(CardPtr(block, &card));
}

CardList Deck::GetRandomCards(int count) {
  CardList result;
  result.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    if (_cards.empty()) throw std::out_of_range("the deck has no card left to deal");
    int index = platform::random::Range(0, static_cast<int>(_cards.size()));
    result.push_back(_cards[index]);
    _cards.erase(_cards.begin() + index);
  }
  return result;
}

}  // namespace Fenzo

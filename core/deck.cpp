#include "core/deck.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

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
  // Where the dealt cards lay in the pool, in ascending order. Each pick counts among the cards
  // left, and the pool is closed up once at the end rather than after every card (it holds the
  // whole catalogue).
  std::vector<size_t> taken;
  taken.reserve(result.capacity());
  auto closeUp = [&] {
    size_t kept = 0;
    auto next = taken.begin();
    for (size_t slot = 0; slot < _cards.size(); ++slot) {
      if (next != taken.end() && *next == slot) {
        ++next;
      } else {
        if (kept != slot) _cards[kept] = std::move(_cards[slot]);
        ++kept;
      }
    }
    _cards.resize(kept);
  };
  for (int i = 0; i < count; ++i) {
    const size_t left = _cards.size() - taken.size();
    if (left == 0) {
      closeUp();
      throw std::out_of_range("the deck has no card left to deal");
    }
    // The pick-th card left lies past every dealt card at or before it.
    size_t slot = static_cast<size_t>(platform::random::Range(0, static_cast<int>(left)));
    auto at = taken.begin();
    for (; at != taken.end() && *at <= slot; ++at) ++slot;
    taken.insert(at, slot);
    result.push_back(_cards[slot]);
  }
  closeUp();
  return result;
}

}  // namespace Fenzo

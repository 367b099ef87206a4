// The deal is fixed by the run seed: each card is picked uniformly by its place among the cards
// left, in catalogue order, and the cards left keep that order. Checked against that rule spelt
// out plainly, over the real catalogue and a pool dealt to its last card.

#include <gtest/gtest.h>

#include <vector>

#include "core/deck.h"
#include "core/game.h"
#include "platform/random.h"
#include "support/match_fixture.h"

namespace {

using Fenzo::Card;
using Fenzo::Deck;

std::vector<const Card*> Places(const Fenzo::CardList& cards) {
  std::vector<const Card*> places;
  for (const auto& card : cards) places.push_back(card.get());
  return places;
}

TEST(DeckDealOrderTest, EachPickIsByPlaceAmongTheCardsLeft) {
  struct Case {
    unsigned long long seed;
    std::vector<int> deals;
  };
  const Case cases[] = {{1, {30, 30}}, {7, {30, 30, 30}}, {42, {1, 179}}, {3, {90, 90}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Deck deck(*test_support::RealCatalogue());
    std::vector<const Card*> left = Places(deck.cards());
    ASSERT_EQ(left.size(), 180u);

    platform::random::SetRunSeed(c.seed);
    std::vector<std::vector<const Card*>> expected;
    for (int count : c.deals) {
      auto& dealt = expected.emplace_back();
      for (int i = 0; i < count; ++i) {
        const int index = platform::random::Range(0, static_cast<int>(left.size()));
        dealt.push_back(left[static_cast<size_t>(index)]);
        left.erase(left.begin() + index);
      }
    }

    platform::random::SetRunSeed(c.seed);
    for (size_t d = 0; d < c.deals.size(); ++d) {
      EXPECT_EQ(Places(deck.GetRandomCards(c.deals[d])), expected[d]) << "deal " << d;
    }
    EXPECT_EQ(Places(deck.cards()), left);
  }
}

}  // namespace

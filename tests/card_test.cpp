// Cards, the placement rule with the one-shot free drop, the card catalogue and the deck.

#include "core/card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "core/cards_data.h"
#include "core/deck.h"
#include "core/game.h"
#include "platform/random.h"
#include "support/match_fixture.h"

namespace {

using Fenzo::Card;
using Fenzo::CardColor;
using Fenzo::CardList;
using Fenzo::CardRank;
using Fenzo::CardsData;
using Fenzo::CardShape;
using Fenzo::Deck;
using Fenzo::Game;
using test_support::CatalogueJson;
using test_support::Describe;
using test_support::MakeCard;

// Game keeps static state such as pause, which outlives a single test, so it is reset on both
// sides: nothing set earlier reaches a test, and nothing set here reaches the next.
class CardTest : public ::testing::Test {
 protected:
  void SetUp() override { Game::ResetForTests(); }
  void TearDown() override { Game::ResetForTests(); }
};

struct PlacementCase {
  const char* name;
  const char* top;
  const char* candidate;
  bool freeDrop;      // Game::pause before the check
  bool allowed;       // the first check
  bool allowedAgain;  // the same check once more
};

// Cards are written as colour, rank, shape. The last two rows separate the free drop from the
// rule: Blue Five Moon and Red Two Star share nothing, so they give true and then false, while Red
// Five Moon shares its colour with Red Two Star and gives true both times, with the drop spent all
// the same.
const PlacementCase kPlacementCases[] = {
    {"same count", "Blue Three Moon", "Red Three Star", false, true, true},
    {"same shape", "Blue Five Star", "Red Two Star", false, true, true},
    {"same colour", "Red Five Moon", "Red Two Star", false, true, true},
    {"nothing alike", "Blue Five Moon", "Red Two Star", false, false, false},
    {"all alike", "Red Two Star", "Red Two Star", false, true, true},
    {"free drop lets anything through once", "Blue Five Moon", "Red Two Star", true, true, false},
    {"free drop is used up even by a fitting card", "Red Five Moon", "Red Two Star", true, true,
     true},
};

TEST_F(CardTest, PlacementRuleAndFreeDrop) {
  for (const auto& c : kPlacementCases) {
    SCOPED_TRACE(c.name);
    auto top = MakeCard(c.top);
    auto candidate = MakeCard(c.candidate);
    // Set in every round, false included, and after both cards exist, so that the next check is
    // the one that consumes it.
    Game::pause = c.freeDrop;
    EXPECT_EQ(top->CanDropOnThisCard(*candidate), c.allowed);
    EXPECT_FALSE(Game::pause) << "the free drop outlived the check";
    EXPECT_EQ(top->CanDropOnThisCard(*candidate), c.allowedAgain);
    // Without a free drop the answer does not depend on which card lies on top.
    EXPECT_EQ(candidate->CanDropOnThisCard(*top), c.allowedAgain);
  }
}

TEST_F(CardTest, CatalogueMustFillTwoDrawPiles) {
  // Two draw piles of 30 need 60 cards, so 59 and 60 stand on either side of the limit; 180 shows
  // that more than 60 is fine.
  const struct {
    size_t cards;
    bool accepted;
  } cases[] = {{0, false}, {59, false}, {60, true}, {180, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    if (!c.accepted) {
      // EXPECT_THROW alone would not look at the message, which has to name the count found, as in
      // "lists 59 cards". An exception of another type is not caught here and fails the test.
      try {
        CardsData::FromJson(CatalogueJson(c.cards));
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("lists " + std::to_string(c.cards) + " cards"),
                  std::string::npos)
            << e.what();
      }
      continue;
    }
    auto data = CardsData::FromJson(CatalogueJson(c.cards));
    ASSERT_EQ(data->cardsData().size(), c.cards);
    // Entries keep the order of the file: the real catalogue opens with the Yellow One Star.
    EXPECT_EQ(data->cardsData()[0].cardShape(), CardShape::Star);
    EXPECT_EQ(data->cardsData()[0].cardRank(), CardRank::One);
    EXPECT_EQ(data->cardsData()[0].cardColor(), CardColor::Yellow);
  }
}

// Found by fuzzing: "assets" of another kind escaped as the JSON library's own error.
TEST_F(CardTest, CatalogueAssetsMustBeAnObject) {
  // Number, array, string and null: each is valid JSON of the wrong kind. The rest stays as in the
  // 60-card catalogue, a size that is accepted, so the refusal comes from "assets" alone.
  for (const char* assets : {"5", "[]", "\"cards\"", "null"}) {
    auto json = nlohmann::json::parse(CatalogueJson(60));
    // Parsed first, because assigning the text itself would store a JSON string in every round.
    json["assets"] = nlohmann::json::parse(assets);
    EXPECT_THROW(CardsData::FromJson(json.dump()), std::invalid_argument) << assets;
  }
}

TEST_F(CardTest, AssetLookupsAnswerWhiteOrNoneOutsideTheEnumerations) {
  auto json = nlohmann::json::parse(CatalogueJson(60));
  // Four different bytes, so a swapped channel would show: cc is 204/255 or 0.8, 33 is 0.2, 66 is
  // 0.4 and the alpha 80 is about 0.502.
  json["assets"]["colors"]["Red"] = "#cc336680";
  auto data = CardsData::FromJson(json.dump());
  const auto& assets = data->cardAssets();
  const platform::Color kOpaqueWhite{1, 1, 1, 1};

  platform::Color red = assets.GetColor(CardColor::Red);
  EXPECT_FLOAT_EQ(red.r, 0xcc / 255.0f);
  EXPECT_FLOAT_EQ(red.g, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(red.b, 0x66 / 255.0f);
  EXPECT_FLOAT_EQ(red.a, 0x80 / 255.0f);
  EXPECT_EQ(assets.GetSprite(CardShape::Triangle), "cards/triangle.svg");
  EXPECT_EQ(assets.GetUICardPrefab(CardRank::Five), "card_five");

  for (int outside : {-1, 6, 1000}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(assets.GetColor(static_cast<CardColor>(outside)) == kOpaqueWhite);
    EXPECT_EQ(assets.GetSprite(static_cast<CardShape>(outside)), "");
  }
  for (int outside : {-1, 5, 1000}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(assets.GetUICardPrefab(static_cast<CardRank>(outside)), "");
  }
}

TEST_F(CardTest, SixtyCardsDealtThirtyAndThirtyAreTheWholeCatalogue) {
  auto data = CardsData::FromJson(CatalogueJson(60));
  Deck deck(*data);
  // Copied before dealing, because GetRandomCards takes the cards out of the deck.
  const CardList all = deck.cards();
  ASSERT_EQ(all.size(), 60u);

  CardList first = deck.GetRandomCards(30);
  CardList second = deck.GetRandomCards(30);

  EXPECT_TRUE(deck.cards().empty());
  ASSERT_EQ(first.size(), 30u);
  ASSERT_EQ(second.size(), 30u);
  // Cards are told apart by identity, never by their attributes.
  std::set<const Card*> dealt;
  for (auto& card : first) dealt.insert(card.get());
  for (auto& card : second) {
    // Looked up before inserting, as a set drops a duplicate without a word.
    EXPECT_FALSE(dealt.count(card.get())) << Describe(*card) << " was dealt twice";
    dealt.insert(card.get());
  }
  std::set<const Card*> catalogue;
  for (auto& card : all) catalogue.insert(card.get());
  EXPECT_EQ(dealt, catalogue);
}

TEST_F(CardTest, DealingNothingLeavesThePool) {
  Deck deck(*CardsData::FromJson(CatalogueJson(60)));
  const CardList before = deck.cards();
  for (int count : {0, -1}) {
    SCOPED_TRACE(count);
    EXPECT_TRUE(deck.GetRandomCards(count).empty());
    EXPECT_EQ(deck.cards(), before);
  }
}

TEST_F(CardTest, DealingMoreThanThePoolThrowsAndThePickedCardsAreGone) {
  Deck deck(*CardsData::FromJson(CatalogueJson(60)));
  // Leaves 30 of the 60, so 31 is one too many. The remaining 30 are not put back when the call
  // throws: a caller that catches the exception holds an empty deck, from which even one card
  // throws.
  deck.GetRandomCards(30);
  EXPECT_THROW(deck.GetRandomCards(31), std::out_of_range);
  EXPECT_TRUE(deck.cards().empty());
  EXPECT_THROW(deck.GetRandomCards(1), std::out_of_range);
}

TEST_F(CardTest, TheRunSeedFixesTheDeal) {
  auto data = test_support::RealCatalogue();
  // Seeds anew and builds a new deck each time: the generator's state and the shrinking pool would
  // otherwise carry over from the first deal and change the second.
  auto deal = [&] {
    platform::random::SetRunSeed(3);
    Deck deck(*data);
    return deck.GetRandomCards(30);
  };
  CardList first = deal();
  CardList again = deal();
  ASSERT_EQ(first.size(), 30u);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Describe(*first[i]), Describe(*again[i]));
  // Pinned: a change of generator or of picking would change every seeded run.
  EXPECT_EQ(Describe(CardList(first.begin(), first.begin() + 3)),
            "[Grey Three Star, Green Four Triangle, Yellow One Drop]");
}

}  // namespace

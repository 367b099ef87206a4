// The match controller's set-up, center piles, player lookups and pre-game countdown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/deck.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/assets.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/ui/input.h"
#include "support/match_fixture.h"

namespace {

using Fenzo::CardList;
using Fenzo::FenzoGame;
using Fenzo::Game;
using Fenzo::PlayerPreferences;
using test_support::Describe;
using test_support::kSameFrame;
using test_support::MakeCard;

class MatchSetUpTest : public test_support::MatchFixture {};

// Both fields are set or both are null: the test looks at player alone to decide whether either
// profile is saved. A case with only opponent set would save nothing and still expect that name.
struct StoredNames {
  const char* player;  // nullptr: nothing stored
  const char* opponent;
};

class MatchNamesTest : public test_support::MatchFixture,
                       public ::testing::WithParamInterface<StoredNames> {};

TEST_P(MatchNamesTest, PlayersAreNamedFromTheStoredPreferences) {
  // Saved before the scene is loaded, so the names are already stored whenever the set-up reads
  // them. With nothing stored, the checks below expect empty names.
  if (GetParam().player) {
    PlayerPreferences::SaveLocalPlayerProfile(GetParam().player, 0);
    PlayerPreferences::SaveAIProfile(GetParam().opponent, "Female", 0);
  }
  LoadMatch();
  RunFrame();
  EXPECT_EQ(local().playerName(), GetParam().player ? GetParam().player : "");
  EXPECT_EQ(computer().playerName(), GetParam().opponent ? GetParam().opponent : "");
  EXPECT_EQ(local().playerType(), Fenzo::PlayerType::LocalPlayer);
  EXPECT_FALSE(local().isAI());
  EXPECT_EQ(computer().playerType(), Fenzo::PlayerType::Opponent);
  EXPECT_TRUE(computer().isAI());
}

INSTANTIATE_TEST_SUITE_P(Names, MatchNamesTest,
                         ::testing::Values(StoredNames{"Ann", "Bot"}, StoredNames{"", ""},
                                           StoredNames{nullptr, nullptr}));

// leftInDeck is the catalogue's size less the 60 cards dealt, 30 to each of two players. The real
// catalogue's 120 therefore means 180 cards in all.
struct CatalogueCase {
  const char* catalogue;  // under tests/data; nullptr: the real scene and catalogue
  size_t leftInDeck;
};

class MatchDealTest : public test_support::MatchFixture,
                      public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(MatchDealTest, EachPlayerGetsThirtyCardsOfItsOwn) {
  if (GetParam().catalogue) {
    LoadMatchWithCatalogue(GetParam().catalogue);
  } else {
    LoadMatch();
  }
  RunFrame();
  ASSERT_NE(game().deck(), nullptr);
  EXPECT_EQ(game().deck()->cards().size(), GetParam().leftInDeck);
  for (auto* player : {&local(), &computer()}) {
    SCOPED_TRACE(player->playerID());
    // Three cards went into the hand at once; the opening card is still on its way.
    EXPECT_EQ(player->hand().size(), 3u);
    // A deal of 30 less the three in the hand leaves 27. GetRemainingCards counts hand and draw
    // pile together, 3 + 27 = 30, so moving a card from pile to hand does not change it.
    EXPECT_EQ(player->drawPile().size(), 27u);
    EXPECT_EQ(player->GetRemainingCards(), 30);
    for (const CardList* list : {&player->hand(), &player->drawPile()}) {
      for (auto& card : *list) EXPECT_EQ(card->ownerID(), player->playerID()) << Describe(*card);
    }
  }
  EXPECT_TRUE(game().centerPile(0).empty());
  EXPECT_TRUE(game().centerPile(1).empty());
}

// cards_60.json is the smallest catalogue that can be dealt: 2 x 30 cards empty the deck to
// exactly 0. One card fewer is refused, as the next test checks.
INSTANTIATE_TEST_SUITE_P(Catalogues, MatchDealTest,
                         ::testing::Values(CatalogueCase{nullptr, 120},
                                           CatalogueCase{"cards_60.json", 0}));

TEST_F(MatchSetUpTest, ACatalogueTooSmallForTwoDrawPilesRefusesTheScene) {
  try {
    LoadMatchWithCatalogue("cards_59.json");
    ADD_FAILURE() << "the scene was loaded";
  } catch (const platform::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("lists 59 cards"), std::string::npos) << e.what();
  }
  // A frame is run after the refusal, so the checks cover an engine that has gone on from it:
  // neither a controller instance nor any scene object may be left behind.
  RunFrame();
  EXPECT_EQ(FenzoGame::Instance(), nullptr);
  EXPECT_EQ(engine_->ObjectCount(), 0u);
}

// Without its catalogue a match could never be dealt: the scene is refused, naming the field.
TEST_F(MatchSetUpTest, AMatchSceneWithoutItsCatalogueIsRefused) {
  auto scene = platform::assets::Read("scenes/Game.json");
  ASSERT_TRUE(scene);
  // This must match the scene file character for character, spaces included. The trailing comma is
  // part of it so that cutting the field out leaves valid JSON, and the load then fails on the
  // missing field and not on the syntax.
  const std::string field = "\"_cardsData\": {\"asset\": \"cards.json\"},";
  const size_t at = scene->find(field);
  // Guards the erase: with npos as its position it would throw std::out_of_range. A failure here
  // means that the field is written differently in the scene now.
  ASSERT_NE(at, std::string::npos);
  scene->erase(at, field.size());
  try {
    engine_->LoadSceneFromText("Game", *scene);
    ADD_FAILURE() << "the scene was loaded";
  } catch (const platform::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("_cardsData"), std::string::npos) << e.what();
  }
}

// The 30 cards each player is dealt under run seed 7, in dealt order (card 1 first).
std::vector<std::vector<std::string>> ExpectedDeal() {
  // The seed is set before the deck is made, so that this deck gives out the same cards as the
  // match's own deck under that seed.
  platform::random::SetRunSeed(7);
  Fenzo::Deck deck(*test_support::RealCatalogue());
  std::vector<std::vector<std::string>> deal(2);
  // One deck serves both players in turn, so the order matters: deal[0] takes the first 30 cards
  // and deal[1] the next 30. The index is the player's id.
  for (auto& cards : deal) {
    for (auto& card : deck.GetRandomCards(Game::DRAWPILECOUNT)) cards.push_back(Describe(*card));
  }
  // Drawing the cards has moved the random sequence on. Seeding again puts it back to its start,
  // so a match loaded after this call deals what was just worked out; the call therefore has to
  // come before LoadMatch.
  platform::random::SetRunSeed(7);
  return deal;
}

TEST_F(MatchSetUpTest, OpeningHandAtOnceAndOpeningCardExactlyTwoSecondsLater) {
  auto deal = ExpectedDeal();  // the real catalogue has every combination once
  LoadMatch();
  RunFrame();
  std::vector<double> openings[2];
  for (auto* player : {&local(), &computer()}) {
    // The id is copied into the listener because the loop variable it comes from no longer exists
    // when the opening card lands, two seconds later.
    player->onDrawCardToCenterPile.Add(
        [&, id = player->playerID()](const Fenzo::CardPtr&) { openings[id].push_back(Now()); });
  }

  for (auto* player : {&local(), &computer()}) {
    SCOPED_TRACE(player->playerID());
    const auto& dealt = deal[player->playerID()];
    // Card n of the deal is dealt[n - 1]; the end of the draw pile is its top.
    EXPECT_EQ(Describe(player->hand()),
              "[" + dealt[29] + ", " + dealt[28] + ", " + dealt[27] + "]");
    // The hand took cards 30, 29 and 28 from the top, so dealt[0] to dealt[26] remain in dealt
    // order. That makes dealt[26] the new top, and it is the opening card looked for below. The
    // size is asserted first because the loop indexes the pile.
    ASSERT_EQ(player->drawPile().size(), 27u);
    for (size_t i = 0; i < 27; ++i) EXPECT_EQ(Describe(*player->drawPile()[i]), dealt[i]);
  }

  // Just short of the two seconds the cards are still on their way, and a card in flight must not
  // count as lying on the pile.
  RunUntil(SetUpTime() + 1.99);
  EXPECT_TRUE(game().centerPile(0).empty());
  EXPECT_TRUE(game().centerPile(1).empty());

  RunUntil(SetUpTime() + 2.0);
  for (auto* player : {&local(), &computer()}) {
    const int id = player->playerID();
    SCOPED_TRACE(id);
    ASSERT_EQ(game().centerPile(id).size(), 1u);
    EXPECT_EQ(Describe(*game().centerPile(id).back()), deal[id][26]);
    EXPECT_EQ(game().centerPile(id).back()->ownerID(), id);
    EXPECT_EQ(player->drawPile().size(), 26u);
    EXPECT_EQ(player->GetRemainingCards(), 29);
    ASSERT_EQ(openings[id].size(), 1u);
    EXPECT_NEAR(openings[id][0], SetUpTime() + 2.0, kSameFrame);
  }
}

TEST_F(MatchSetUpTest, CenterPilesAndPlayerLookupsIgnoreUnknownIds) {
  LoadMatch();
  RunFrame();
  FenzoGame& match = game();
  EXPECT_EQ(match.GetTopCardFromCenterPile(0), nullptr);  // before the opening cards
  EXPECT_EQ(match.GetTopCardFromCenterPile(1), nullptr);

  auto card = MakeCard("Red Three Star");
  // Valid ids are 0 and 1. The values tried lie on both sides of that range, with 2 as the first
  // one past it, and adding to them must leave both real piles as they were.
  for (int id : {3, -1, 2}) match.AddCardToCenterPile(id, card);
  EXPECT_TRUE(match.centerPile(0).empty());
  EXPECT_TRUE(match.centerPile(1).empty());

  match.AddCardToCenterPile(1, card);
  EXPECT_EQ(match.GetTopCardFromCenterPile(1), card);
  EXPECT_EQ(match.GetTopCardFromCenterPile(0), nullptr);
  // The comparison is by pointer, so returning the earlier card of the same look would fail.
  auto next = MakeCard("Red Three Star");  // alike, but another card
  match.AddCardToCenterPile(1, next);
  EXPECT_EQ(match.GetTopCardFromCenterPile(1), next);
  // The same card still lies in pile 1, under next. Adding it to pile 0 as well is accepted, since
  // a pile does not check where else a card is.
  match.AddCardToCenterPile(0, card);
  EXPECT_EQ(match.GetTopCardFromCenterPile(0), card);
  for (int id : {2, -1, 3}) {
    EXPECT_EQ(match.GetTopCardFromCenterPile(id), nullptr) << id;
    EXPECT_EQ(match.GetCenterPileRect(id), nullptr) << id;
  }

  EXPECT_EQ(match.GetCenterPileRect(0), engine_->Find("Table/CenterPileOne"));
  EXPECT_EQ(match.GetCenterPileRect(1), engine_->Find("Table/CenterPileTwo"));

  EXPECT_EQ(match.GetPlayer(0), &local());
  EXPECT_EQ(match.GetPlayer(1), &computer());
  EXPECT_EQ(match.GetPlayer(5), nullptr);
  EXPECT_EQ(match.GetPlayer(-1), nullptr);
  EXPECT_EQ(FenzoGame::GetLocalPlayer(), &local());
  EXPECT_EQ(FenzoGame::GetAIPlayer(), &computer());
}

TEST_F(MatchSetUpTest, CountdownStartsPlayOneSecondAfterGo) {
  // The name is needed for the log search further down: the landing of the computer's card is
  // found by the text "Bot's card delivered".
  PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
  LoadMatch();
  RunFrame();
  auto* counter = engine_->Find("Overlay/StartCounter");
  auto* caption = engine_->Find("Overlay/StartCounter/Caption");
  auto* number = engine_->Find("Overlay/StartCounter/Number")->GetComponent<platform::TextLabel>();
  ASSERT_NE(number, nullptr);

  auto* numberRect = engine_->Find("Overlay/StartCounter/Number");
  struct Shown {
    std::string text;
    double time;
    glm::vec2 at;  // the label's anchored position
  };
  std::vector<Shown> shown;
  double inGameAt = -1;
  // Each flag starts at the opposite of what is expected at the end, so the checks fail if "GO!"
  // never appears. In the same way inGameAt stays at -1 if play never starts.
  bool counterShownAtGo = false, captionShownAtGo = true;
  // The 15-second limit ends the loop when the game never leaves PreGame; the checks below then
  // report what was missing.
  while (Game::gameState == Game::GameState::PreGame && Now() < 15.0) {
    RunFrame();
    // An entry is added only when the text changes, and the empty label before the first number is
    // skipped. "3", "2", "1" and "GO!" thus give four entries, however many frames each one stays
    // on screen.
    if (shown.empty() ? !number->text().empty() : number->text() != shown.back().text) {
      shown.push_back({number->text(), Now(), numberRect->transform().rect->anchoredPosition});
      if (number->text() == "GO!") {
        // Read in the frame that first shows "GO!", because the counter is hidden again once play
        // starts.
        counterShownAtGo = counter->activeSelf();
        captionShownAtGo = caption->activeSelf();
      }
    }
    if (Game::gameState == Game::GameState::InGame) inGameAt = Now();
  }

  ASSERT_EQ(shown.size(), 4u);
  const char* expected[] = {"3", "2", "1", "GO!"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i].text, expected[i]);
    // The numbers sit under the caption; with the caption gone "GO!" moves onto its anchor.
    EXPECT_EQ(shown[i].at, i < 3 ? glm::vec2(0.0f, -22.0f) : glm::vec2(0.0f)) << expected[i];
    if (i > 0) {
      EXPECT_NEAR(shown[i].time - shown[i - 1].time, 1.0, kSameFrame) << expected[i];
    }
  }
  // "3" comes 0.5 to 1 s (and up to two frames) after the last opening card landed.
  auto landed = TimesOf("Bot's card delivered");
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_GE(shown[0].time - landed[0], 0.5);
  EXPECT_LE(shown[0].time - landed[0], 1.0 + 2.0 / 60 + kSameFrame);
  // One log line with each number, all still before play.
  auto states = TimesOf("Game State: PreGame");
  // Three lines and not four: "GO!" logs no state, so the lines pair up with the first three
  // entries of shown.
  ASSERT_EQ(states.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(states[i], shown[i].time, kSameFrame);
  EXPECT_TRUE(counterShownAtGo);
  EXPECT_FALSE(captionShownAtGo);

  EXPECT_NEAR(inGameAt, shown[3].time + 1.0, kSameFrame);
  EXPECT_TRUE(game().gameStarted());
  EXPECT_FALSE(counter->activeSelf());
  // StartPlaying has started the computer's first play attempt, and nothing of the local one.
  EXPECT_TRUE(computer().DroppingCard());
  EXPECT_FALSE(local().DroppingCard());
}

TEST_F(MatchSetUpTest, TheComputersFirstPlayComesOneThinkingWaitAfterPlayStarts) {
  LoadMatch();
  // The opening cards have to be down first, or one of them would land on top of the twin placed
  // on pile 0 below.
  RunUntilOpeningCardsLanded();
  // Whatever the deal, the computer's oldest card fits pile 0: its twin lies on top.
  const Fenzo::Card& oldest = *computer().hand().front();
  SetTop(0,
         std::make_shared<Fenzo::Card>(oldest.cardShape(), oldest.cardRank(), oldest.cardColor()));
  std::vector<double> plays;
  computer().onValidAIMove.Add([&](const Fenzo::CardPtr&, int32_t) { plays.push_back(Now()); });
  auto* number = engine_->Find("Overlay/StartCounter/Number")->GetComponent<platform::TextLabel>();
  RunUntil([&] { return number->text() == "GO!"; }, 5.0);
  const double go = Now();

  // Play starts a second after "GO!"; Easy thinks 1.5 s before its first play.
  RunUntil(go + 1.0 + 1.5 - 1.0 / test_support::kFramesPerSecond);
  EXPECT_TRUE(plays.empty());
  RunUntil(go + 1.0 + 1.5);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NEAR(plays[0], go + 2.5, kSameFrame);
}

class MatchMusicTest : public test_support::MatchFixture,
                       public ::testing::WithParamInterface<bool> {};

TEST_P(MatchMusicTest, CreationAppliesTheStoredMusicSwitchAndPlaysWithOneFinger) {
  // Despite its name, SaveSFXStatus stores the switch for the music. On must give the looped music
  // on source 1, and off a stop of that same source. No frame is run afterwards, so loading the
  // match alone has to apply it.
  PlayerPreferences::SaveSFXStatus(GetParam());
  LoadMatch();
  EXPECT_THAT(audio_->SourceLines(),
              ::testing::Contains(GetParam() ? "play 1 audio/music.wav 0.75 loop" : "stop 1"));
  EXPECT_EQ(Game::MusicPlaying, GetParam());
  EXPECT_FALSE(platform::input::MultiTouchEnabled());
}

INSTANTIATE_TEST_SUITE_P(MusicSwitch, MatchMusicTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace

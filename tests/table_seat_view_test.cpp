// The seat views on the real match scene: the draw pile's card views, the deal into the hand
// slots, the opening cards' flights and landings, the computer's plays and refills, the
// avatars, and letting go of the player when a view goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite.h"
#include "support/match_fixture.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace {

using Fenzo::CardPtr;
using Fenzo::Game;
using Fenzo::UICard;
using Fenzo::UIPlayer;
using platform::SceneObject;
using test_support::kSameFrame;
using test_support::MakeCard;
using test_support::MakeCards;

// Checks what the two seats show against what their players hold, at exact moments of the virtual
// clock. Each test saves the profiles, loads the match, and runs to a time counted from
// SetUpTime() or from the start of play: the deal lands after 0.5 s and the opening cards leave
// after 2.0 s. Many checks come in pairs, one just before a landing and one at it, so a move that
// ends early fails as surely as one that ends late. Sounds and log lines confirm the same order of
// events.
constexpr double kFrame = 1.0 / test_support::kFramesPerSecond;
// Sounds are compared as whole strings, so a different clip or a different trailing number fails
// the test.
constexpr const char* kSlide = "one-shot audio/card_slide.wav 0.5";
constexpr const char* kLongSlide = "one-shot audio/card_slide_long.wav 0.5";
constexpr const char* kRightDrop = "one-shot audio/right_card_drop.wav 0.7";

bool FaceDown(const UICard& view) {
  return view.rect()->Find("Back")->activeSelf();
}
bool Interactive(const UICard& view) {
  return view.rect()->GetComponent<platform::ui::CanvasGroup>()->blocksRaycasts();
}
// Drops z; card scales are compared in the plane only.
glm::vec2 Scale(const UICard& view) {
  return glm::vec2(view.rect()->transform().localScale);
}
std::string LabelText(const SceneObject& object) {
  return object.GetComponent<platform::TextLabel>()->text();
}

class SeatViewTest : public test_support::MatchFixture {
 protected:
  // The profiles are saved before the scene loads because the seats take their names from them. On
  // return the deal has left the draw piles but has not landed.
  void LoadNamedMatch() {
    Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Ann", 0);
    Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
    LoadMatch();
    RunFrame();
  }
  SceneObject& SeatObject(int id) const { return seat(id).gameObject(); }
  std::string Score(int id) const { return LabelText(*SeatObject(id).Find("Score")); }
};

TEST_F(SeatViewTest, EveryDrawPileCardHasAFaceDownViewOfWhichOnlyTheTopIsShown) {
  LoadNamedMatch();
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    UIPlayer& view = seat(id);
    Fenzo::Player& player = *game().players()[id];
    EXPECT_EQ(view.player(), &player);
    EXPECT_EQ(LabelText(*SeatObject(id).Find("Name")), id == 0 ? "Ann" : "Bot");
    EXPECT_EQ(Score(id), "0") << "nothing has landed yet";

    // The deal took three of the 30 views into the hand; 27 remain, in the pile's order.
    ASSERT_EQ(view.drawPile().size() + view.hand().size(), 30u);
    ASSERT_EQ(view.drawPile().size(), player.drawPile().size());
    SceneObject* pileRect = SeatObject(id).Find("DrawPile");
    for (size_t i = 0; i < view.drawPile().size(); ++i) {
      const UICard& card = *view.drawPile()[i];
      const Fenzo::Card& shown = *player.drawPile()[i];
      EXPECT_EQ(card.card().get(), &shown);
      EXPECT_EQ(card.rect()->parent(), pileRect);
      EXPECT_EQ(Fenzo::AnchoredPosition(*card.rect()), glm::vec2(0.0f));
      EXPECT_TRUE(FaceDown(card));
      EXPECT_FALSE(Interactive(card));
      EXPECT_EQ(Scale(card), UIPlayer::CARDSCALE_SMALL);
      // Only the last card in the list is the top: with 27 cards, index 26 is active and 0 to 25
      // are hidden.
      EXPECT_EQ(card.rect()->activeSelf(), i + 1 == view.drawPile().size()) << i;
      EXPECT_EQ(card.rect()->name(), std::string(ToString(shown.cardShape())) +
                                         ToString(shown.cardRank()) + ToString(shown.cardColor()));
      // The template of the card's count carries that many symbols.
      const int count = static_cast<int>(shown.cardRank()) + 1;
      EXPECT_NE(card.rect()->Find("Symbol" + std::to_string(count)), nullptr);
      EXPECT_EQ(card.rect()->Find("Symbol" + std::to_string(count + 1)), nullptr);
    }
  }
}

struct SlotCase {
  float anchoredX;
  float width;
  float slots[3];
};

// The expected first slots equal -|anchoredX - width / 2|. For 400 and 345 that is -|400 - 172.5|
// = -227.5; for 57.5 it is -|57.5 - 172.5| = -115. The absolute value is what keeps the slot from
// passing the origin whichever side the hand is anchored on. Later slots follow at steps of 115.
TEST(HandSlotTest, FirstSlotIsNeverRightOfTheHandsOrigin) {
  const SlotCase cases[] = {
      {0.0f, 345.0f, {-172.5f, -57.5f, 57.5f}},
      {400.0f, 345.0f, {-227.5f, -112.5f, 2.5f}},
      {57.5f, 345.0f, {-115.0f, 0.0f, 115.0f}},  // the match scene's hands
  };
  for (const auto& c : cases) {
    platform::ui::RectLayout rect;
    rect.anchoredPosition = {c.anchoredX, 30.0f};
    rect.sizeDelta = {c.width, 157.5f};
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(Fenzo::HandSlotX0(rect) + UIPlayer::CARDOFFSET * k, c.slots[k])
          << c.anchoredX << " slot " << k;
    }
  }
}

TEST_F(SeatViewTest, TheDealLandsInTheThreeSlotsHalfASecondLater) {
  LoadNamedMatch();
  const float x0 = Fenzo::HandSlotX0(seat(0).handParent()->transform().EnsureRect());
  ASSERT_FLOAT_EQ(x0, -115.0f);
  // One frame short of the landing: the cards are already face up, but not yet in their slots and
  // not yet interactive.
  RunUntil(SetUpTime() + 0.5 - kFrame);
  for (int id : {0, 1}) {
    for (auto& view : seat(id).hand()) {
      EXPECT_FALSE(Interactive(*view));
      EXPECT_FALSE(FaceDown(*view));
      EXPECT_NE(Fenzo::AnchoredPosition(*view->rect()).y, 0.0f) << "still on its way";
    }
  }
  EXPECT_EQ(Score(0), "0");

  RunUntil(SetUpTime() + 0.5);
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    UIPlayer& view = seat(id);
    ASSERT_EQ(view.hand().size(), 3u);
    std::vector<float> screenX;
    for (size_t i = 0; i < 3; ++i) {
      const UICard& card = *view.hand()[i];
      // In the order of the deal: the former top of the draw pile leftmost in its hand.
      EXPECT_EQ(card.card(), game().players()[id]->hand()[i]);
      EXPECT_EQ(card.rect()->parent(), view.handParent());
      // Both seats use the same local slots, -115, 0 and 115. The mirrored order of the computer's
      // hand shows only in screen coordinates, which is why screenX is collected as well.
      EXPECT_EQ(Fenzo::AnchoredPosition(*card.rect()),
                glm::vec2(x0 + UIPlayer::CARDOFFSET * static_cast<float>(i), 0.0f));
      EXPECT_EQ(Scale(card), UIPlayer::CARDSCALE);
      EXPECT_EQ(Interactive(card), id == 0) << "only the local player's cards catch the pointer";
      EXPECT_NEAR(card.rect()->transform().eulerAngles().z, 0.0f, 1e-3f) << "upright on screen";
      screenX.push_back(ScreenPointOf(*card.rect()).x);
    }
    // The computer's hand faces it: its first slot is on the right of the screen.
    if (id == 0) {
      EXPECT_LT(screenX[0], screenX[1]);
      EXPECT_LT(screenX[1], screenX[2]);
    } else {
      EXPECT_GT(screenX[0], screenX[1]);
      EXPECT_GT(screenX[1], screenX[2]);
    }
    // The score counts the cards a player still has to get rid of, in hand and draw pile together:
    // 27 + 3 = 30. It stays at 0 until the deal lands.
    EXPECT_EQ(Score(id), "30");
    // The next card of the draw pile showed as each dealt card left it.
    EXPECT_TRUE(view.drawPile().back()->rect()->activeSelf());
  }
  // One long slide as each dealt card leaves, one drop as it lands: three of each per seat.
  std::vector<std::string> expected(6, kLongSlide);
  expected.insert(expected.end(), 6, kRightDrop);
  EXPECT_EQ(Sounds(), expected);
}

TEST_F(SeatViewTest, OpeningCardsLandOnTheirOwnPilesTenFramesAfterLeaving) {
  LoadNamedMatch();
  RunUntil(SetUpTime() + 2.0 - kFrame);
  // Forgets the sounds of the deal, so that the final check sees those of the opening cards alone.
  audio_->Clear();
  RunUntil(SetUpTime() + 2.0);  // both opening cards leave their draw piles
  const UICard* opening[2] = {nullptr, nullptr};
  for (int id : {0, 1}) {
    // The player's card joins the centre pile as it leaves the draw pile, while its view is still
    // flying. The view is therefore found by the card it shows and kept for the checks after
    // landing.
    const CardPtr& card = game().centerPile(id).back();
    for (auto* view : game().GetCenterPileRect(id)->GetComponentsInChildren<UICard>(true)) {
      if (view->card() == card) opening[id] = view;
    }
    ASSERT_NE(opening[id], nullptr) << id;
  }
  EXPECT_FALSE(local().CardsDelivered());

  // Nine frames are not enough and ten are, which fixes the flight at exactly ten frames.
  RunUntil(SetUpTime() + 2.0 + 9 * kFrame);
  EXPECT_FALSE(local().CardsDelivered());
  EXPECT_FALSE(computer().CardsDelivered());
  RunUntil(SetUpTime() + 2.0 + 10 * kFrame);
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    const UICard& view = *opening[id];
    EXPECT_TRUE(game().players()[id]->CardsDelivered());
    EXPECT_EQ(view.rect()->parent(), game().GetCenterPileRect(id));
    EXPECT_EQ(Fenzo::AnchoredPosition(*view.rect()), glm::vec2(0.0f));
    EXPECT_FALSE(FaceDown(view));
    EXPECT_FALSE(Interactive(view));
    EXPECT_EQ(Scale(view), UIPlayer::CARDSCALE);
    // A whole turn counts as upright: -360 becomes 0, and 360 becomes 720, which leaves 0.
    EXPECT_NEAR(std::fmod(view.rect()->transform().eulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-3f);
    // 30 cards less the opening one.
    EXPECT_EQ(Score(id), "29");
  }
  EXPECT_NEAR(TimesOf("Ann's card delivered").at(0), SetUpTime() + 2.0 + 10 * kFrame, kSameFrame);
  EXPECT_NEAR(TimesOf("Bot's card delivered").at(0), SetUpTime() + 2.0 + 10 * kFrame, kSameFrame);
  EXPECT_FALSE(Log().Contains("!!!!Extra card drawn Ann")) << "an opening card is no extra card";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{kSlide, kSlide, kRightDrop, kRightDrop}));
}

TEST_F(SeatViewTest, TheComputersRefillLandsWhereItsPlayedCardStood) {
  LoadNamedMatch();
  RunUntilOpeningCardsLanded();
  // Its oldest card fits pile 0; the refill is the red card on top of its draw pile.
  SetTop(0, MakeCard("Red Five Moon"));
  SetTop(1, MakeCard("Blue Five Bolt"));
  Fenzo::CardList pile = computer().drawPile();
  pile.back() = MakeCard("Red One Star");
  SetCards(computer(), MakeCards({"Green Two Drop", "Red Three Veg", "Yellow Four Star"}), pile);
  const CardPtr played = computer().hand()[1];
  const CardPtr refill = computer().drawPile().back();
  // Read before play starts, because the view leaves the hand when its card is played and the
  // place could not be looked up afterwards.
  const glm::vec2 slot = Fenzo::AnchoredPosition(*seat(1).hand()[1]->rect());
  std::vector<std::string> scoreAtPlay;
  computer().onValidAIMove.Add([&](const CardPtr&, int32_t) {
    scoreAtPlay.push_back(Score(1));  // the view's own handler ran first
  });
  const double start = RunUntilInGame();

  RunUntil(start + 1.5);  // Easy: one thinking wait
  ASSERT_EQ(game().GetTopCardFromCenterPile(0), played);
  // 30 less the opening card and this one. The single entry also shows that the computer has made
  // just one move so far.
  EXPECT_EQ(scoreAtPlay, std::vector<std::string>{"28"}) << "counted at once, not at the landing";
  EXPECT_EQ(seat(1).lastDroppedCardPos(), slot);
  EXPECT_EQ(seat(1).hand().size(), 2u);
  RunFor(10 * kFrame);
  auto* playedView = game().GetCenterPileRect(0)->children().back()->GetComponent<UICard>();
  ASSERT_NE(playedView, nullptr);
  EXPECT_EQ(playedView->card(), played);
  EXPECT_EQ(Fenzo::AnchoredPosition(*playedView->rect()), glm::vec2(0.0f));

  // 2.25 s after the start of play. DroppingCard stays true while the refill flies and turns false
  // when it lands ten frames later.
  RunUntil(start + 1.5 + 0.75);  // half a step later the refill leaves the draw pile
  ASSERT_EQ(computer().hand().back(), refill);
  EXPECT_TRUE(computer().DroppingCard());
  RunFor(10 * kFrame);
  const UICard& refillView = *seat(1).hand().back();
  EXPECT_EQ(refillView.card(), refill);
  // The refill is last in the hand's list yet stands where the card from index 1 stood. After a
  // refill, a card's index no longer tells its slot.
  EXPECT_EQ(Fenzo::AnchoredPosition(*refillView.rect()), slot);
  EXPECT_TRUE(Interactive(refillView)) << "a refill is interactive for both seats";
  EXPECT_FALSE(computer().DroppingCard());
}

struct AvatarCase {
  const char* name;
  const char* opponentAvatar;  // nullptr: none picked on the home screen
  const char* shown;
};

class SeatAvatarTest : public SeatViewTest, public ::testing::WithParamInterface<AvatarCase> {};

TEST_P(SeatAvatarTest, LocalSeatShowsTheProfileAvatarAndTheComputersTheOnePicked) {
  // Game::AIAvatar is static and has to be set before the scene loads. The NonePicked case leaves
  // it alone, so it relies on finding it empty.
  if (GetParam().opponentAvatar) {
    Game::AIAvatar = platform::ui::LoadSprite(GetParam().opponentAvatar);
    ASSERT_TRUE(Game::AIAvatar);
  }
  LoadNamedMatch();
  auto picture = [&](int id) {
    auto& sprite = SeatObject(id).Find("Avatar")->GetComponent<platform::ui::Image>()->sprite();
    return sprite ? sprite->name() : std::string("(none)");
  };
  EXPECT_EQ(picture(0), "avatars/player_0.svg");
  // With none picked, the expected picture is female_0 although the saved opponent is "Male": the
  // fallback does not follow the saved gender.
  EXPECT_EQ(picture(1), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Avatars, SeatAvatarTest,
    ::testing::Values(AvatarCase{"Picked", "ui/music_on.svg", "ui/music_on.svg"},
                      AvatarCase{"NonePicked", nullptr, "avatars/female_0.svg"}),
    [](const auto& info) { return info.param.name; });

class RemovedSeatTest : public SeatViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(RemovedSeatTest, ARemovedViewLetsGoOfItsPlayerAndCancelsItsMoves) {
  LoadNamedMatch();
  // Counts the handlers on five player events. The last, onValidAIMove, has one only for the
  // computer, hence the 0 for the local player.
  auto handlers = [](const Fenzo::Player& p) {
    return std::vector<size_t>{
        p.onDrawThreeCardsToHand.HandlerCount(), p.onDrawCardToHand.HandlerCount(),
        p.onDrawCardToCenterPile.HandlerCount(), p.onDrawCardFromHandToCenterPile.HandlerCount(),
        p.onValidAIMove.HandlerCount()};
  };
  EXPECT_EQ(handlers(local()), (std::vector<size_t>{1, 1, 1, 1, 0}));
  EXPECT_EQ(handlers(computer()), (std::vector<size_t>{1, 1, 1, 1, 1}));
  const int gone = GetParam(), kept = 1 - gone;
  // The player belongs to the game and not to the view, so it can still be examined once the seat
  // object is destroyed.
  Fenzo::Player& player = *game().players()[gone];

  engine_->Destroy(SeatObject(gone));
  RunFrame();
  EXPECT_EQ(handlers(player), (std::vector<size_t>(5, 0)));
  EXPECT_FALSE(player.HasTurnToken());
  EXPECT_TRUE(game().players()[kept]->HasTurnToken());
  // One second past the moment the opening cards leave. The remaining seat must still play its
  // own, so losing one view may not hold up the other.
  RunUntil(SetUpTime() + 3.0);
  EXPECT_TRUE(game().centerPile(gone).empty()) << "its opening card never left";
  EXPECT_EQ(game().centerPile(kept).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Seats, RemovedSeatTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Local" : "Computer"; });

TEST_F(SeatViewTest, AFlipTurnsTheCardOverAtHalfTimeAndRestoresItsWidth) {
  LoadNamedMatch();
  RunUntil(SetUpTime() + 0.5);  // the deal has landed
  UICard& view = *seat(0).hand()[0];
  // Dealt cards lie face up, so the card is turned back first; otherwise the flip would have
  // nothing to show.
  view.SetFaceDown();
  view.SetScale(UIPlayer::CARDSCALE);
  const double start = Now();
  view.SetFlip(*view.rect(), 0.1f);

  // The duration passed to SetFlip covers half the flip: the width shrinks to 0 in the first 0.1 s
  // and grows back to 0.45 in the next. The face changes at zero width, where the swap cannot be
  // seen.
  RunUntil(start + 0.1);
  EXPECT_FLOAT_EQ(view.rect()->transform().localScale.x, 0.0f);
  EXPECT_FALSE(FaceDown(view));
  RunUntil(start + 0.2);
  EXPECT_FLOAT_EQ(view.rect()->transform().localScale.x, 0.45f);
  EXPECT_FLOAT_EQ(view.rect()->transform().localScale.y, 0.45f);
  EXPECT_FALSE(FaceDown(view));
}

}  // namespace

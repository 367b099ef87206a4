// The local player's move on the real match scene, driven only by touches injected at screen
// points: the order of a drag and drop, drops played, refused and missed, drags refused
// outside play or stopped by the match, and the computer's cards, which never follow a finger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_events.h"
#include "support/match_fixture.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace {

using Fenzo::CardList;
using Fenzo::CardPtr;
using Fenzo::Game;
using Fenzo::UICard;
using platform::SceneObject;
using platform::ui::PointerEventData;
using test_support::MakeCard;
using test_support::MakeCards;
namespace input = platform::input;

constexpr double kFrame = 1.0 / test_support::kFramesPerSecond;
// Compared as whole strings with what Sounds() returns, so a change in the trailing number fails a
// test as well.
constexpr const char* kSlide = "one-shot audio/card_slide.wav 0.5";
constexpr const char* kRightDrop = "one-shot audio/right_card_drop.wav 0.7";
constexpr const char* kWrongDrop = "one-shot audio/wrong_card_drop.wav 0.7";

// A card resting in the hand catches the pointer; one being dragged or lying on a pile does not,
// so that hits reach the pile.
bool Interactive(const UICard& view) {
  return view.rect()->GetComponent<platform::ui::CanvasGroup>()->blocksRaycasts();
}

// Both note components write to this one list, which is how the order of calls across different
// objects can be checked. It outlives a single test, so the fixture's constructor empties it.
std::vector<std::string> gEvents;

// Notes the drag events a card hears after its view has handled them, with where it lies.
class DragNotes : public platform::Component,
                  public platform::ui::IBeginDragHandler,
                  public platform::ui::IDragHandler,
                  public platform::ui::IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("endDrag"); }

 private:
  // The parent's name and the flag are read at the moment of the call, so each entry shows how far
  // the move had got when the event arrived.
  void Note(const char* event) {
    gEvents.push_back(std::string(event) + " under " + gameObject().parent()->name() +
                      (Game::PlayerDraggingACard ? ", dragging" : ""));
  }
};

// Notes a drop after the pile's own target has handled it.
class DropNotes : public platform::Component, public platform::ui::IDropHandler {
 public:
  void OnDrop(PointerEventData&) override {
    gEvents.push_back("drop on " + gameObject().name() +
                      (Game::PlayerDraggingACard ? ", dragging" : ""));
  }
};

class DragDropTest : public test_support::MatchFixture {
 protected:
  DragDropTest() { gEvents.clear(); }

  // Play has started; the computer sits still. Pile 0 takes the local player's first card
  // (same count), nothing takes the other two until that first card lies on pile 0.
  void StartPlay() {
    StartPlayWhereTheFirstCardFitsPileZero();
    // Sounds from the start of play are dropped, so Sounds() holds only what the test itself
    // causes.
    audio_->Clear();
  }

  // Indexes the hand as it is now. After a play the refill joins at the back, so a test takes its
  // reference before the drag.
  UICard& HandView(size_t i) const { return *seat(0).hand().at(i); }
  // Worked out anew on each call, so the point moves with the card. Tests save the starting point
  // before the press.
  glm::vec2 CardPoint(const UICard& view) const { return ScreenPointOf(*view.rect()); }
  glm::vec2 PilePoint(int id) const { return ScreenPointOf(*game().GetCenterPileRect(id)); }
  // A point over neither pile nor any card: the felt between the piles and the local hand.
  glm::vec2 FeltPoint() const { return ScreenPointOf(*engine_->Find("Table"), {0.0f, -130.0f}); }
  std::string Score(int id) const {
    return seat(id).gameObject().Find("Score")->GetComponent<platform::TextLabel>()->text();
  }
};

TEST_F(DragDropTest, TheDropReachesThePileBeforeTheCardHearsTheDragEnded) {
  StartPlay();
  UICard& view = HandView(0);
  view.gameObject().AddComponent<DragNotes>();
  game().GetCenterPileRect(0)->AddComponent<DropNotes>();

  const glm::vec2 from = CardPoint(view), to = PilePoint(0);
  // One frame runs after each injected step, so the two moves below give exactly two drag entries.
  input::InjectPress(from);
  RunFrame();
  input::InjectMove(from + (to - from) * 0.5f);
  RunFrame();
  // Under the finger and above everything on the table while it moves.
  SceneObject* root = game().canvasRoot();
  EXPECT_EQ(root->children().back(), view.rect());
  EXPECT_NEAR(CardPoint(view).x, (from + (to - from) * 0.5f).x, 1e-3f);
  EXPECT_NEAR(CardPoint(view).y, (from + (to - from) * 0.5f).y, 1e-3f);
  EXPECT_EQ(game().CardBeingDragged.get(), &view);
  EXPECT_FALSE(Interactive(view)) << "hits pass to the pile below";
  input::InjectMove(to);
  RunFrame();
  input::InjectRelease(to);
  RunFrame();

  // At beginDrag the card is still in the hand and the flag is off; by the first drag it is under
  // the table root with the flag on. The flag is off again when the pile's note hears the drop,
  // and the card already lies under the pile when it hears endDrag.
  EXPECT_EQ(gEvents, (std::vector<std::string>{
                         "beginDrag under Hand",
                         "drag under Table, dragging",
                         "drag under Table, dragging",
                         "drop on CenterPileOne",
                         "endDrag under CenterPileOne",
                     }));
}

enum class Target { PileZero, PileOne, Felt };

struct DropCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  size_t card;  // index into the local hand
  Target target;
  // Sets Game::pause before the drag, which lets the next placement check accept a card that does
  // not fit.
  bool freeDrop;
  bool played;
  std::vector<std::string> sounds;  // from the press to the refill's landing
};

class DropOutcomeTest : public DragDropTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropOutcomeTest, PlayedOrBackInItsExactPlace) {
  const DropCase& c = GetParam();
  StartPlay();
  // The flag is static, so it is written in both cases and not only when a free drop is wanted.
  Game::pause = c.freeDrop;
  // A drop on the felt gets 0 here too, but that row never uses it: it is released at FeltPoint()
  // and leaves through the branch for cards not played.
  const int pile = c.target == Target::PileOne ? 1 : 0;
  UICard& view = HandView(c.card);
  const CardPtr card = view.card();
  const glm::vec2 slot = Fenzo::AnchoredPosition(*view.rect());
  // These are copies, so they keep the state from before the drag while the match changes its own
  // lists.
  const CardList hand = local().hand(), piles[2] = {game().centerPile(0), game().centerPile(1)};
  // The draw pile is taken from the back, so this is the card that must refill the hand.
  const CardPtr refill = local().drawPile().back();

  Drag(CardPoint(view), c.target == Target::Felt ? FeltPoint() : PilePoint(pile));
  // Long enough for the refill to land. Its landing makes the last expected sound, and only a
  // landed refill catches the pointer.
  RunFor(10 * kFrame);

  EXPECT_EQ(Sounds(), c.sounds);
  EXPECT_EQ(game().CardBeingDragged.get(), nullptr);
  EXPECT_FALSE(Game::PlayerDraggingACard);
  EXPECT_FALSE(Game::pause) << "a free drop is used by the first placement check";
  // A refused or missed drop must leave the view, the model and the score label just as they were
  // before the press.
  if (!c.played) {
    EXPECT_EQ(view.rect()->parent(), seat(0).handParent());
    EXPECT_EQ(Fenzo::AnchoredPosition(*view.rect()), slot);
    EXPECT_TRUE(Interactive(view));
    EXPECT_EQ(local().hand(), hand);
    EXPECT_EQ(game().centerPile(0), piles[0]);
    EXPECT_EQ(game().centerPile(1), piles[1]);
    EXPECT_EQ(Score(0), "29");
    // It can be played at once.
    Drag(CardPoint(view), PilePoint(0));
    // Works for both rows that reach this point because each uses card 0, the one that fits pile
    // 0.
    EXPECT_EQ(game().GetTopCardFromCenterPile(0), card);
    return;
  }
  // On the pile, on top, where it stays.
  SceneObject* pileRect = game().GetCenterPileRect(pile);
  EXPECT_EQ(view.rect()->parent(), pileRect);
  EXPECT_EQ(pileRect->children().back(), view.rect());
  EXPECT_EQ(Fenzo::AnchoredPosition(*view.rect()), glm::vec2(0.0f));
  EXPECT_FALSE(Interactive(view));
  EXPECT_EQ(game().GetTopCardFromCenterPile(pile), card);
  // With two piles, 1 - pile is the other one, which must not have changed.
  EXPECT_EQ(game().centerPile(1 - pile), piles[1 - pile]);
  // The refill came from the top of the draw pile and landed where the played card was.
  ASSERT_EQ(local().hand().size(), 3u);
  EXPECT_EQ(local().hand().back(), refill);
  const UICard& refillView = *seat(0).hand().back();
  EXPECT_EQ(refillView.card(), refill);
  EXPECT_EQ(refillView.rect()->parent(), seat(0).handParent());
  // The refill is last in the list but not in position: when card 0 was played, hand().back() lies
  // where card 0 lay.
  EXPECT_EQ(Fenzo::AnchoredPosition(*refillView.rect()), slot);
  EXPECT_TRUE(Interactive(refillView));
  EXPECT_FALSE(local().DroppingCard());
  EXPECT_EQ(Score(0), "28");
}

// Card 0 fits pile 0 alone, so pile 1 refuses it. Card 1 fits neither pile at the start, so only
// the free drop can explain its being played.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropOutcomeTest,
    ::testing::Values(
        DropCase{
            "FittingCardOnItsPile", 0, Target::PileZero, false, true, {kSlide, kSlide, kRightDrop}},
        DropCase{"CardThatFitsOnlyPileZeroOnPileOne",
                 0,
                 Target::PileOne,
                 false,
                 false,
                 {kSlide, kWrongDrop}},
        DropCase{"ReleasedOverTheFelt", 0, Target::Felt, false, false, {kSlide}},
        DropCase{"AnyCardDuringAFreeDrop",
                 1,
                 Target::PileOne,
                 true,
                 true,
                 {kSlide, kSlide, kRightDrop}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DragDropTest, ASecondFingerMovesNothingWhileTheFirstHoldsACard) {
  StartPlay();
  UICard& held = HandView(0);
  UICard& other = HandView(2);
  const glm::vec2 otherSlot = Fenzo::AnchoredPosition(*other.rect());
  const glm::vec2 from = CardPoint(held), to = PilePoint(1);
  // The second argument tells the fingers apart: touch 0 carries card 0 throughout, while touch 1
  // tries to take card 2.
  input::InjectPress(from, 0);
  RunFrame();
  input::InjectMove(from + (to - from) * 0.5f, 0);
  RunFrame();

  const glm::vec2 second = CardPoint(other);
  input::InjectPress(second, 1);
  RunFrame();
  input::InjectMove(PilePoint(0), 1);
  RunFrame();
  EXPECT_EQ(other.rect()->parent(), seat(0).handParent()) << "it followed the second finger";
  input::InjectRelease(PilePoint(0), 1);
  RunFrame();
  EXPECT_EQ(other.rect()->parent(), seat(0).handParent());
  EXPECT_EQ(Fenzo::AnchoredPosition(*other.rect()), otherSlot);
  // The whole press, move and release of the second finger has passed without ending or replacing
  // the first drag.
  EXPECT_EQ(game().CardBeingDragged.get(), &held);
  // Ends the first touch as well, so no finger is still down when the test finishes.
  input::InjectRelease(to, 0);
  RunFrame();
}

TEST_F(DragDropTest, DuringTheCountdownACardNeverMoves) {
  Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
  LoadMatch();
  RunUntilOpeningCardsLanded();
  // An ASSERT, because a drag is allowed once play has begun and the checks below would then test
  // nothing.
  ASSERT_EQ(Game::gameState, Game::GameState::PreGame);
  Game::PlayerCanDragTheCard = true;  // left over from an earlier match
  UICard& view = HandView(0);
  const glm::vec2 slot = Fenzo::AnchoredPosition(*view.rect());
  const CardList pile0 = game().centerPile(0);
  audio_->Clear();

  const glm::vec2 from = CardPoint(view), to = PilePoint(0);
  input::InjectPress(from);
  RunFrame();
  // The card is checked after every move and not just at the end, so one that followed the finger
  // and then jumped back would be noticed.
  for (float t : {0.25f, 0.5f, 1.0f}) {
    input::InjectMove(from + (to - from) * t);
    RunFrame();
    EXPECT_EQ(view.rect()->parent(), seat(0).handParent());
    EXPECT_EQ(Fenzo::AnchoredPosition(*view.rect()), slot);
  }
  input::InjectRelease(to);
  RunFrame();

  // Set to true above and never cleared by the test, so the match itself must have turned the
  // stale flag off.
  EXPECT_FALSE(Game::PlayerCanDragTheCard);
  EXPECT_EQ(game().centerPile(0), pile0);
  EXPECT_EQ(local().hand().size(), 3u);
  EXPECT_EQ(game().CardBeingDragged.get(), nullptr);
  // Even the slide sound of a pick-up is missing, so the drag never began, as opposed to beginning
  // and being refused.
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(DragDropTest, ACardStoppedByTheMatchGoesBackWhenReleasedEvenOverAPile) {
  StartPlay();
  UICard& view = HandView(0);
  const glm::vec2 slot = Fenzo::AnchoredPosition(*view.rect());
  const CardList pile0 = game().centerPile(0);
  const glm::vec2 from = CardPoint(view), to = PilePoint(0);
  input::InjectPress(from);
  RunFrame();
  input::InjectMove(from + (to - from) * 0.5f);
  RunFrame();
  // Halfway to the pile. The finger then goes on to the pile, so finding the card still at this
  // point shows that it was let go.
  const glm::vec2 held = CardPoint(view);

  Game::PlayerCanDragTheCard = false;  // as a stalemate with an empty draw pile does
  input::InjectMove(to);
  RunFrame();
  EXPECT_EQ(CardPoint(view), held) << "it stopped following the finger";
  // Pile 0 would take this card, so only the cleared flag can send it back.
  input::InjectRelease(to);
  RunFrame();

  EXPECT_EQ(view.rect()->parent(), seat(0).handParent());
  EXPECT_EQ(Fenzo::AnchoredPosition(*view.rect()), slot);
  EXPECT_TRUE(Interactive(view));
  EXPECT_EQ(game().centerPile(0), pile0);
  // Only the pick-up is heard. The wrong-drop sound is missing, so this does not count as a
  // refused drop.
  EXPECT_EQ(Sounds(), std::vector<std::string>{kSlide});
}

TEST_F(DragDropTest, TheComputersCardsNeverFollowAFinger) {
  Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
  LoadMatch();
  RunUntilOpeningCardsLanded();
  // The tops and the computer's hand are set so that it has a move to make: the test needs the
  // card it draws afterwards.
  SetTop(0, MakeCard("Red Five Moon"));
  SetTop(1, MakeCard("Red Five Moon"));
  SetCards(computer(), MakeCards({"Red One Star", "Red Two Star", "Red Three Star"}),
           computer().drawPile());
  const double start = RunUntilInGame();
  // Easy: played at 1.5 s, refilled at 2.25 s; the refill catches the pointer once landed.
  RunUntil(start + 2.25 + 10 * kFrame);
  // The drag below has to fit between two of the computer's moves, since a move in those frames
  // would change the hand and piles compared at the end.
  ASSERT_FALSE(computer().DroppingCard());
  UICard& view = *seat(1).hand().back();
  // Without this the test could pass merely because the card lets the pointer through.
  ASSERT_TRUE(Interactive(view));
  const glm::vec2 place = Fenzo::AnchoredPosition(*view.rect());
  // A drag begun by mistake could also leave its mark on the local seat, so the place stored there
  // is compared too.
  const glm::vec2 localRefillSlot = seat(0).lastDroppedCardPos();
  const CardList piles[2] = {game().centerPile(0), game().centerPile(1)};
  const CardList hand = computer().hand();

  const glm::vec2 from = CardPoint(view), to = PilePoint(1);
  input::InjectPress(from);
  RunFrame();
  for (float t : {0.3f, 0.6f, 1.0f}) {
    input::InjectMove(from + (to - from) * t);
    RunFrame();
    EXPECT_EQ(view.rect()->parent(), seat(1).handParent());
    EXPECT_EQ(Fenzo::AnchoredPosition(*view.rect()), place);
    EXPECT_FALSE(Game::PlayerDraggingACard);
  }
  input::InjectRelease(to);
  RunFrame();

  EXPECT_EQ(game().CardBeingDragged.get(), nullptr);
  EXPECT_EQ(seat(0).lastDroppedCardPos(), localRefillSlot);
  EXPECT_EQ(computer().hand(), hand);
  EXPECT_EQ(game().centerPile(0), piles[0]);
  EXPECT_EQ(game().centerPile(1), piles[1]);
}

}  // namespace

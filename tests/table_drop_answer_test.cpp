// How a drop answers on the real match scene: a played card settles on its pile and a refused
// one shakes at its slot. Both are drawing only: the model and the flags move exactly as
// without them, and the card ends exactly at rest however the motion ends.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/ui/input.h"
#include "support/match_fixture.h"
#include "table/card_motion.h"
#include "table/drag_feel.h"
#include "table/table_pace.h"
#include "table/ui_card.h"

namespace {

using Fenzo::CardMotion;
using Fenzo::Game;
using test_support::MakeCard;
using test_support::MakeCards;
namespace input = platform::input;
namespace pace = Fenzo::table_pace;

float TurnDegrees(const Fenzo::UICard& card) {
  return glm::degrees(glm::angle(card.rect()->transform().localRotation));
}

class DropAnswerTest : public test_support::MatchFixture {
 protected:
  // In play, the computer idle; the local hand's first card (Red Four Moon) fits pile 0 (Blue
  // Four Star) and not pile 1 (Green Three Veg).
  void SetUpTable() {
    StartPlayWhereTheFirstCardFitsPileZero();
    card_ = seat(0).hand().at(0).get();
    restScale_ = card_->rect()->transform().localScale;
    restRotation_ = card_->rect()->transform().localRotation;
    slot_ = card_->rect()->transform().rect->anchoredPosition;
  }

  // Presses the card, carries it over `pile` in four frames and releases it there.
  void DropOn(int pile) {
    const glm::vec2 from = ScreenPointOf(*card_->rect());
    const glm::vec2 over = ScreenPointOf(*game().GetCenterPileRect(pile));
    input::InjectPress(from);
    RunFrame();
    for (int i = 1; i <= 4; ++i) {
      input::InjectMove(from + (over - from) * (static_cast<float>(i) / 4.0f));
      RunFrame();
    }
    input::InjectRelease(over);
    RunFrame();
  }

  void ExpectAtRest(const char* when) const {
    const auto& transform = card_->rect()->transform();
    EXPECT_EQ(card_->motion(), CardMotion::Kind::None) << when;
    EXPECT_EQ(transform.localScale, restScale_) << when;
    EXPECT_EQ(transform.localRotation, restRotation_) << when;
  }

  Fenzo::UICard* card_ = nullptr;
  glm::vec3 restScale_{1.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 slot_{0.0f};
};

TEST(CardMotionCurves, BothStartAndEndAtRestAndMoveInBetween) {
  EXPECT_EQ(Fenzo::SettleScaleAt(0.0f), 1.0f);
  EXPECT_EQ(Fenzo::SettleScaleAt(pace::kSettleSeconds), 1.0f);
  EXPECT_NEAR(Fenzo::SettleScaleAt(pace::kSettleSeconds * pace::kSettlePressShare),
              1.0f - pace::kSettleDepth, 1e-6f);
  EXPECT_EQ(Fenzo::ShakeDegreesAt(0.0f), 0.0f);
  EXPECT_EQ(Fenzo::ShakeDegreesAt(pace::kShakeSeconds), 0.0f);
  float widest = 0.0f;
  for (float t = 0.0f; t < pace::kShakeSeconds; t += 1.0f / 240.0f) {
    widest = std::max(widest, std::abs(Fenzo::ShakeDegreesAt(t)));
  }
  EXPECT_GT(widest, pace::kShakeDegrees * 0.6f);
  EXPECT_LE(widest, pace::kShakeDegrees);
}

TEST_F(DropAnswerTest, APlayedCardSettlesOnItsPileWithoutHoldingUpTheRefill) {
  SetUpTable();
  const Fenzo::CardPtr refill = local().drawPile().back();
  DropOn(0);
  audio_->Clear();
  // The model moved in the release frame, as it always has.
  EXPECT_EQ(game().GetTopCardFromCenterPile(0), card_->card());
  EXPECT_EQ(local().hand().back(), refill);

  // The refill lands (its right-drop sound) on the frame its flight ends, the settle running.
  constexpr const char* kRightDrop = "one-shot audio/right_card_drop.wav 0.7";
  float smallest = restScale_.x;
  int frames = 0;
  while (Sounds().empty() && frames < 60) {
    RunFrame();
    ++frames;
    smallest = std::min(smallest, card_->rect()->transform().localScale.x);
  }
  EXPECT_EQ(Sounds(), std::vector<std::string>{kRightDrop});
  EXPECT_EQ(frames, static_cast<int>(pace::kCardFlightFrames));
  EXPECT_EQ(card_->motion(), CardMotion::Kind::Settle) << "nothing waits for the settle";

  RunFor(pace::kSettleSeconds + 0.1);
  smallest = std::min(smallest, card_->rect()->transform().localScale.x);
  EXPECT_LT(smallest, restScale_.x * (1.0f - pace::kSettleDepth * 0.5f)) << "it did settle";
  ExpectAtRest("after the settle");
  EXPECT_TRUE(card_->UpdatesPaused()) << "a card at rest leaves the frames' updates";
  EXPECT_EQ(card_->rect()->transform().rect->anchoredPosition, glm::vec2(0.0f));
  EXPECT_EQ(card_->rect()->parent(), game().GetCenterPileRect(0));
}

// How a shake may end early, or not at all.
enum class Interruption { None, PickedUpAgain, MatchOver, Paused };

struct ShakeCase {
  const char* name;
  Interruption interruption;
};

class ShakeTest : public DropAnswerTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, ARefusedCardIsBackAtOnceShakesThereAndEndsAtRest) {
  SetUpTable();
  DropOn(1);
  // Back in its exact slot in the release frame, with the wrong-drop sound; the shake is on top.
  EXPECT_EQ(card_->rect()->parent(), card_->handParent());
  EXPECT_EQ(card_->rect()->transform().rect->anchoredPosition, slot_);
  EXPECT_EQ(card_->motion(), CardMotion::Kind::Shake);
  EXPECT_FALSE(card_->UpdatesPaused()) << "the shake takes the card's updates again";
  EXPECT_FALSE(Game::PlayerDraggingACard);

  float widest = 0.0f;
  for (int frame = 0; frame < 6; ++frame) {
    RunFrame();
    widest = std::max(widest, TurnDegrees(*card_));
    EXPECT_EQ(card_->rect()->transform().rect->anchoredPosition, slot_) << "frame " << frame;
  }
  EXPECT_GT(widest, 2.0f) << "it did shake";
  EXPECT_EQ(card_->rect()->transform().localScale, restScale_) << "the lift is off already";

  switch (GetParam().interruption) {
    case Interruption::None:
      RunFor(pace::kShakeSeconds);
      ExpectAtRest("after the shake");
      break;
    case Interruption::PickedUpAgain: {
      const glm::vec2 from = ScreenPointOf(*card_->rect());
      input::InjectPress(from);
      RunFrame();
      input::InjectMove(from + glm::vec2(0.0f, 200.0f));
      RunFrame();
      RunFrame();
      EXPECT_EQ(card_->motion(), CardMotion::Kind::None);
      EXPECT_EQ(card_->rect()->transform().localRotation, restRotation_);
      EXPECT_FLOAT_EQ(card_->rect()->transform().localScale.x,
                      restScale_.x * Fenzo::DragFeel::LIFTSCALE);
      EXPECT_EQ(card_->previousDragPosition(), slot_) << "the drag starts from the slot itself";
      input::InjectRelease(from + glm::vec2(0.0f, 200.0f));
      RunFrame();
      RunFrame();
      ExpectAtRest("after a drag begun mid-shake");
      EXPECT_EQ(card_->rect()->transform().rect->anchoredPosition, slot_);
      break;
    }
    case Interruption::MatchOver:
      game().GameOver(computer());
      RunFrame();
      ExpectAtRest("when the match ended mid-shake");
      break;
    case Interruption::Paused:
      game().PauseGame();
      RunFrame();
      ExpectAtRest("when the match was paused mid-shake");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, ShakeTest,
                         ::testing::Values(ShakeCase{"RunsOut", Interruption::None},
                                           ShakeCase{"PickedUpAgain", Interruption::PickedUpAgain},
                                           ShakeCase{"MatchOver", Interruption::MatchOver},
                                           ShakeCase{"Paused", Interruption::Paused}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

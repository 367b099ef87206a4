// The drag's feel on the real match scene: the dragged card lifts (scale and shadow) and the
// pile under it shows it is the target, and all of that is gone after every way a drag ends.

#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/ui/input.h"
#include "support/match_fixture.h"
#include "table/drag_feel.h"
#include "table/ui_card.h"

namespace {

using Fenzo::DragFeel;
using Fenzo::Game;
using test_support::MakeCard;
using test_support::MakeCards;
namespace input = platform::input;

enum class End { Played, Refused, ReleasedOnTheFelt, StoppedByAStalemate, MatchOver };

struct EndCase {
  const char* name;
  End end;
};

class DragFeelTest : public test_support::MatchFixture,
                     public ::testing::WithParamInterface<EndCase> {
 protected:
  bool Shown(const char* path) const { return MatchFixture::Shown(path); }
};

TEST_P(DragFeelTest, TheLiftAndTheTargetLookAreGoneHoweverTheDragEnds) {
  StartPlayWhereTheFirstCardFitsPileZero();
  Fenzo::UICard& card = *seat(0).hand().at(0);
  // Copied before the press and compared exactly at the end, so even a small rounding error left
  // by undoing the lift fails the test.
  const glm::vec3 rest = card.rect()->transform().localScale;
  const glm::vec2 from = ScreenPointOf(*card.rect());
  // Only the refused drop aims at pile 1, which does not take card 0. The other endings all hover
  // over pile 0 first, including the one released on the felt.
  const int pile = GetParam().end == End::Refused ? 1 : 0;
  const glm::vec2 over = ScreenPointOf(*game().GetCenterPileRect(pile));

  input::InjectPress(from);
  RunFrame();
  for (int i = 1; i <= 4; ++i) {
    input::InjectMove(from + (over - from) * (static_cast<float>(i) / 4.0f));
    RunFrame();
  }
  RunFrame();  // the feel follows in the next update
  EXPECT_FLOAT_EQ(card.rect()->transform().localScale.x, rest.x * DragFeel::LIFTSCALE);
  EXPECT_TRUE(Shown("Table/DragShadow"));
  EXPECT_EQ(Shown("Table/CenterPileOne/Target"), pile == 0);
  EXPECT_EQ(Shown("Table/CenterPileTwo/Target"), pile == 1);

  glm::vec2 release = over;
  // Each case changes one thing while the card is still held. Played and Refused need nothing
  // more, because the pile under the release decides them.
  switch (GetParam().end) {
    case End::ReleasedOnTheFelt:
      // The finger leaves the pile before it lets go, so the target look has to follow it away.
      release = ScreenPointOf(*engine_->Find("Table"), {0.0f, -130.0f});
      input::InjectMove(release);
      RunFrame();
      break;
    case End::StoppedByAStalemate:
      Game::PlayerCanDragTheCard = false;  // as a stalemate with an empty draw pile does
      break;
    case End::MatchOver:
      // The match ends with the drag still under way, and the finger is lifted only afterwards.
      game().GameOver(computer());
      break;
    default:
      break;
  }
  // Sent for every ending, so a release that comes after the drag was stopped or the match was
  // over is covered too.
  input::InjectRelease(release);
  RunFrame();
  // A second frame, because the feel follows the drag one update later.
  RunFrame();
  EXPECT_EQ(card.rect()->transform().localScale, rest) << "the lift must be taken off exactly";
  EXPECT_FALSE(Shown("Table/DragShadow"));
  EXPECT_FALSE(Shown("Table/CenterPileOne/Target"));
  EXPECT_FALSE(Shown("Table/CenterPileTwo/Target"));
  if (GetParam().end == End::Played) {
    EXPECT_EQ(game().GetTopCardFromCenterPile(0), card.card()) << "the drop itself is unchanged";
  }
}

// Each name becomes part of a test's name, so a new ending needs its own, made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ends, DragFeelTest,
                         ::testing::Values(EndCase{"Played", End::Played},
                                           EndCase{"Refused", End::Refused},
                                           EndCase{"ReleasedOnTheFelt", End::ReleasedOnTheFelt},
                                           EndCase{"StoppedByAStalemate", End::StoppedByAStalemate},
                                           EndCase{"MatchOver", End::MatchOver}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

/*
 * Plays the local hand with injected pointer events, at most one small step per call. Step moves
 * through three states kept in touchAt_ and drag_: watching for a move, waiting out a reaction
 * time, and dragging a card to a pile. A finished drag or Reset returns to watching.
 */
#include "app/autoplay_bot.h"

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_camera.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace Fenzo {
namespace {

// Whether the card fits the pile, judged by eye: this must not use up the free drop, which only
// a real placement check may take.
bool LooksPlayable(const Card& top, const Card& card) {
  return Game::pause || top.IsSameCount(card) || top.IsSameShape(card) || top.IsSameColor(card);
}

// A card without a CanvasGroup counts as at rest as long as it is active.
bool AtRest(const platform::SceneObject& cardObject) {
  auto* group = cardObject.GetComponent<platform::ui::CanvasGroup>();
  return cardObject.activeInHierarchy() && (!group || group->blocksRaycasts());
}

glm::vec2 ScreenCentre(const platform::SceneObject& object) {
  return platform::ui::LocalPointToScreenPoint(object, glm::vec2(0.0f), nullptr);
}

}  // namespace

std::optional<AutoplayBot::Move> AutoplayBot::ChooseMove() const {
  auto* game = FenzoGame::Instance();
  if (!game || !Game::IsInGame() || game->CardBeingDragged) return std::nullopt;
  auto* seat = dynamic_cast<UIPlayer*>(game->GetLocalPlayerUI());
  if (!seat || !seat->handParent()) return std::nullopt;
  // The first fit wins, and the whole hand is tried on pile 0 before any card is tried on pile 1.
  for (int32_t pile = 0; pile < 2; ++pile) {
    CardPtr top = game->GetTopCardFromCenterPile(pile);
    platform::SceneObject* pileRect = game->GetCenterPileRect(pile);
    if (!top || !pileRect) continue;
    for (auto* child : seat->handParent()->children()) {
      auto* view = child->GetComponent<UICard>();
      if (!view || !view->card() || !AtRest(*child)) continue;
      if (LooksPlayable(*top, *view->card())) {
        return Move{ScreenCentre(*child), ScreenCentre(*pileRect)};
      }
    }
  }
  return std::nullopt;
}

double AutoplayBot::WakeAt() const {
  if (drag_) return stepAt_;
  if (touchAt_) return *touchAt_;
  return std::numeric_limits<double>::infinity();
}

void AutoplayBot::Reset() {
  touchAt_.reset();
  // Without this release the injected finger would stay down after the drag is forgotten.
  if (drag_) platform::input::InjectRelease(fingerAt_);
  drag_.reset();
}

void AutoplayBot::Step(double now) {
  if (drag_) {
    if (now < stepAt_) return;
    ++stepsDone_;
    // With 6 steps the third gives t = 0.5 and the sixth exactly 1, so the release lands on the
    // pile's centre.
    float t = static_cast<float>(stepsDone_) / static_cast<float>(pace_.dragSteps);
    glm::vec2 at = drag_->from + (drag_->to - drag_->from) * t;
    fingerAt_ = at;
    platform::input::InjectMove(at);
    if (stepsDone_ < pace_.dragSteps) {
      stepAt_ = now + pace_.dragSeconds / pace_.dragSteps;
      return;
    }
    platform::input::InjectRelease(at);
    ++drops_;
    drag_.reset();
    return;
  }
  if (!touchAt_) {
    if (!ChooseMove()) return;
    double span = pace_.reactionMax - pace_.reactionMin;
    // With the default pace a draw of 500 waits 0.5 + 0.7 * 0.5 = 0.85 s.
    touchAt_ = now + pace_.reactionMin + span * random_.Next(0, 1001) / 1000.0;
    return;
  }
  if (now < *touchAt_) return;
  touchAt_.reset();
  // Look again: the table may have changed while reacting.
  auto move = ChooseMove();
  // touchAt_ is already cleared, so the next call watches for a move again.
  if (!move) return;
  drag_ = move;
  stepsDone_ = 0;
  stepAt_ = now + pace_.dragSeconds / pace_.dragSteps;
  fingerAt_ = move->from;
  platform::input::InjectPress(move->from);
}

}  // namespace Fenzo

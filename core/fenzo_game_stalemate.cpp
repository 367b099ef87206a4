// Stalemates: when neither side can play, extra cards are turned onto the piles; once a draw
// pile is empty, the one-shot free drop keeps the match moving.

#include <string>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "core/match_pace.h"
#include "platform/log.h"

namespace Fenzo {

// Stops at the first seat that can play. When none can, the one-card check is called for its side
// effect alone, and its result is ignored.
bool FenzoGame::CheckIfAnyOfPlayersCanPlay() {
  for (auto& player : _players) {
    if (player && player->CanPlay()) return true;
  }
  WhetherEachPlayerHasOnlyOneCard();
  return false;
}

bool FenzoGame::DrawExtraCardsIfNobodyCanPlay() {
  if (CheckIfAnyOfPlayersCanPlay()) return false;
  DrawAnExtraCardAndContinue();
  return true;
}

// Needs exactly two seats with one remaining card each. It only ever raises the flag; a count
// other than two leaves an earlier true in place.
bool FenzoGame::WhetherEachPlayerHasOnlyOneCard() {
  int count = 0;
  for (auto& player : _players) {
    if (player && player->GetRemainingCards() == 1) ++count;
  }
  if (count != 2) return false;
  _EachPlayerHadOnlyOneCardAndGameWasPaused = true;
  return true;
}

// Arms the free drop and locks dragging as soon as a seat with an empty draw pile is found. If
// both piles are empty, the first seat in _players order alone decides the grant. With no empty
// pile the flags stay untouched and the id is -1.
FenzoGame::FreeDropGrant FenzoGame::CanPauseGame() {
  for (auto& player : _players) {
    if (player && player->drawPile().empty()) {
      Game::pause = true;
      Game::PlayerCanDragTheCard = false;
      return {Game::pause, !player->isAI(), player->playerID()};
    }
  }
  return {false, false, -1};
}

// Without a grant, both seats turn a card from their draw piles. If the grant names the local
// player, the cards move at once; if it names the computer, the local player is prompted by a
// countdown first, and only while InGame.
void FenzoGame::DrawAnExtraCardAndContinue() {
  ++_stalematesBroken;
  FreeDropGrant grant = CanPauseGame();
  if (!grant.granted) {
    for (auto& player : _players) {
      player->GettingExtraCard = true;
      player->TryDrawCardFromDrawPileToCenterPile();
    }
  } else if (grant.localPlayer) {
    for (auto& player : _players) {
      player->GettingExtraCard = true;
      if (player->isAI() && player->drawPile().empty()) {
        player->TryDrawCardFromHandToCenterPile();
      } else {
        player->TryDrawCardFromDrawPileToCenterPile();
      }
    }
  } else if (Game::gameState == Game::GameState::InGame) {
    _coroutine = StartSequence(AskLocalPlayerToDropExtraCard());
  }
}

platform::Sequence FenzoGame::AskLocalPlayerToDropExtraCard() {
  platform::log::Write("ExtraCardRequest");
  platform::log::Write(std::string("GameState: ") + ToString(Game::gameState));
  if (Game::gameState != Game::GameState::InGame) co_return;
  platform::log::Write("AskLocalPlayerToDropExtraCard()");
  // The prompt takes about six seconds: 2 before "3", then 1 each for "3", "2", "1" and "Go".
  // These waits use scaled time, so a frozen pause holds the countdown too.
  co_await platform::WaitForSeconds{match_pace::kBeforeExtraCardPrompt};
  Show(_extraCardCountdown, true);
  for (int i = 3; i > 0; --i) {
    if (auto* label = _extraCardCountdownText.get()) label->SetText(std::to_string(i));
    co_await platform::WaitForEndOfFrame{};
    co_await platform::WaitForSeconds{match_pace::kExtraCardPromptStep};
  }
  if (auto* label = _extraCardCountdownText.get()) label->SetText("Go");
  co_await platform::WaitForEndOfFrame{};
  co_await platform::WaitForSeconds{match_pace::kExtraCardPromptStep};
  Show(_extraCardCountdown, false);
  // Lifts the lock that CanPauseGame() set, so the local player can drop a card.
  Game::PlayerCanDragTheCard = true;
  for (auto& player : _players) {
    player->GettingExtraCard = true;
    if (!player->isAI()) continue;
    if (player->drawPile().empty()) {
      player->TryDrawCardFromHandToCenterPile();
    } else {
      player->TryDrawCardFromDrawPileToCenterPile();
    }
  }
}

// Only a computer seat whose flag is down makes this true; the local player's flag is just logged.
bool FenzoGame::IsDrawingExtraCardDone() const {
  bool done = false;
  for (auto& player : _players) {
    platform::log::Write(player->playerName() + " gettingExtraCard: " +
                         platform::log::ToLogText(player->GettingExtraCard));
    if (player->isAI() && !player->GettingExtraCard) done = true;
  }
  return done;
}

}  // namespace Fenzo

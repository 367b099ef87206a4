// The pre-game countdown: once both opening cards have landed, "3", "2", "1", "GO!" one
// second apart, then play starts.

#include <string>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "core/match_pace.h"
#include "platform/log.h"

namespace Fenzo {

// A seat without a player counts as not delivered, so the countdown cannot run before both players
// exist.
bool FenzoGame::IsPreGameCardsDeliveredToAllPlayers() const {
  bool all = true;
  for (auto& player : _players) {
    if (!player || !player->CardsDelivered()) all = false;
  }
  return all;
}

platform::Sequence FenzoGame::SetCountdownTimer() {
  bool cardsdelivered = false;
  while (!cardsdelivered) {
    // Tested before any wait: cards that have already landed cost no delay, otherwise the test
    // repeats once per poll interval.
    if (IsPreGameCardsDeliveredToAllPlayers()) {
      cardsdelivered = true;
    } else {
      co_await platform::WaitForEndOfFrame{};
      co_await platform::WaitForSeconds{match_pace::kOpeningCardsPoll};
    }
  }
  co_await platform::WaitForSeconds{match_pace::kBeforeCountdown};
  Show(_startCounter, true);
  // Shows 3, 2 and 1 for one step each; "GO!" below takes a fourth step before play begins.
  for (int i = 3; i > 0; --i) {
    co_await platform::WaitForEndOfFrame{};
    if (auto* label = _startCountText.get()) label->SetText(std::to_string(i));
    platform::log::Write(std::string("Game State: ") + ToString(Game::gameState));
    co_await platform::WaitForSeconds{match_pace::kCountdownStep};
  }
  Show(_gameStartsIn, false);
  if (auto* label = _startCountText.get()) label->SetText("GO!");
  // With the caption gone, the label moves onto its anchor point.
  if (auto* rect = _startCountTextPos.get()) rect->transform().EnsureRect().anchoredPosition = {};
  co_await platform::WaitForEndOfFrame{};
  co_await platform::WaitForSeconds{match_pace::kCountdownStep};

  Show(_startCounter, false);
  // Set before StartPlaying, so that whatever the players do at once already finds the match in
  // play.
  Game::gameState = Game::GameState::InGame;
  // Retry does nothing until this is set, which keeps a restart from cutting into the countdown.
  _gameStarted = true;
  EnableResetIcon(true);
  for (auto& player : _players) {
    if (player) player->StartPlaying();
  }
}

}  // namespace Fenzo

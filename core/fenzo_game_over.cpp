// The end of a match: every pending move stops, the winner is logged and the match is counted.

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/log.h"

namespace Fenzo {

void FenzoGame::GameOver(Player& winner) {
  Game::gameState = Game::GameState::PostGame;
  for (auto& player : _players) {
    if (player) player->CancelAllTasks();
  }
  platform::log::Write("Game over winner: " + winner.playerName());
  UpdatePlayerStats(winner);
}

bool FenzoGame::RefillAndCheckForGameOver(Player& player) {
  player.DrawCardToHand();
  if (!player.hand().empty()) return false;
  GameOver(player);
  return true;
}

void FenzoGame::UpdatePlayerStats(const Player& winner) {
  if (!winner.isAI()) {
    switch (Game::AIdifficulty) {
      case AIdifficulty::Easy:
        ++_easyWins;
        break;
      case AIdifficulty::Medium:
        ++_mediumWins;
        break;
      case AIdifficulty::Hard:
        ++_hardWins;
        break;
    }
  }
  ++_totalPlayed;
}

}  // namespace Fenzo

/*
 * Runs one match without a display, on an engine it owns, and reports it through the log.
 * Preferences and difficulty are set first, then the scene is loaded, and one frame is run so that
 * the players exist before their moves are hooked to the log. The engine then runs until the match
 * reaches PostGame or the virtual time is used up.
 */
#include "app/headless_demo.h"

#include <cstdio>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "core/game_components.h"
#include "home/player_preferences.h"
#include "platform/engine.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/random.h"

namespace Fenzo {

// Gives 1 when the scene is refused; a match cut off by the time limit still gives 0.
int RunHeadlessDemo(const CommandLine& options) {
  platform::log::EchoToStdout();
  // A demo never touches the player's real profile or statistics.
  platform::UseInMemoryPreferencesForTests();
  PlayerPreferences::SaveLocalPlayerProfile("You", 0);
  PlayerPreferences::SaveAIProfile("Computer", "Female", 0);
  if (options.difficulty) Game::AIdifficulty = *options.difficulty;

  platform::Engine engine(platform::EngineOptions{.virtualClock = true, .framesPerSecond = 60});
  platform::log::SetTimeSource(
      [&engine] { return platform::NanosToSeconds(engine.Time().realNanos); });
  // The scene is built from these component types, so they are registered before it loads.
  RegisterGameComponents(engine.Registry());
  try {
    engine.LoadSceneNow("Game");
  } catch (const platform::SceneError& e) {
    std::fprintf(stderr, "fenzo: %s\n", e.what());
    return 1;
  }
  Game::sceneState = Game::SceneState::GameScene;
  // The seed shown is the one platform::random holds; `options.seed` is not read here.
  platform::log::Format("Demo: difficulty {0}, seed {1}", ToString(Game::AIdifficulty),
                        platform::random::RunSeed() ? std::to_string(*platform::random::RunSeed())
                                                    : std::string("random"));

  // The players exist from the first frame on (the match is set up before it).
  engine.RunFrame();
  if (auto* game = FenzoGame::Instance()) {
    for (auto& player : game->players()) {
      player->onValidAIMove.Add([name = player->playerName()](const CardPtr& card, int32_t pile) {
        platform::log::Format("Demo: {0} plays {1} {2} {3} on pile {4}", name,
                              ToString(card->cardRank()), ToString(card->cardColor()),
                              ToString(card->cardShape()), pile);
      });
    }
  }
  engine.RunUntil([] { return Game::gameState == Game::GameState::PostGame; },
                  options.minutes * 60.0);

  // Logged after a finished match and after a timeout alike; the state tells them apart.
  if (auto* game = FenzoGame::Instance()) {
    const auto& players = game->players();
    platform::log::Format("Demo over: state {0}; {1} holds {2} cards, {3} holds {4}",
                          ToString(Game::gameState), players[0]->playerName(),
                          players[0]->GetRemainingCards(), players[1]->playerName(),
                          players[1]->GetRemainingCards());
  }
  // The time source refers to the local engine, so it is removed before the engine is destroyed.
  platform::log::SetTimeSource(nullptr);
  return 0;
}

}  // namespace Fenzo

// Pause and resume: the rules stop at once; the engine's time freezes only once no card flight
// that the match waits for is still on its way. Also the back key, the restart icon, the
// music tone-down and the two sound switches of the match screen.

#include <string>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "core/match_pace.h"
#include "platform/log.h"
#include "platform/realtime.h"
#include "platform/time.h"
#include "platform/ui/input.h"
#include "table/sound_manager.h"

namespace Fenzo {

// Toggles between play and pause, so HidePauseDialog() and the back key share this one path. An
// earlier wait is cancelled before anything else; otherwise a quick pause and resume could leave a
// poll running that freezes time after play has gone on.
void FenzoGame::PauseGame() {
  platform::log::Write("Pause Button Pressed");
  CancelCountdownTimerTokens();
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
  // The state is still the old one here: Pause means this call resumes, so the music returns to
  // full volume; otherwise it is lowered.
  ToneDownTheBgMusic(Game::gameState != Game::GameState::Pause);
  _cancelCountDownTimerToken.emplace();

  if (Game::gameState == Game::GameState::Pause) {
    _activeDialog = DialogState::None;
    // A resume can come while a flight is still awaited and time was not yet frozen; setting the
    // scale to 1 fits both cases.
    platform::time::SetTimeScale(1.0f);
    // The state before the pause is not stored, so _gameStarted decides where to return: InGame,
    // with the computer players woken, or PreGame.
    if (_gameStarted) {
      platform::log::Write("Resumed from here...1");
      Game::gameState = Game::GameState::InGame;
      if (FenzoGame* registered = Instance()) {
        for (auto& player : registered->_players) {
          if (player && player->isAI()) player->ResumeGame();
        }
      }
    } else {
      platform::log::Write("Resumed from here...2");
      Game::gameState = Game::GameState::PreGame;
    }
    if (FenzoGame* registered = Instance()) Show(registered->_pauseDialog, false);
    platform::log::Write(std::string("Resumed, ") + ToString(Game::gameState));
    return;
  }

  _activeDialog = DialogState::Pause;
  if (Game::gameState == Game::GameState::PreGame || Game::gameState == Game::GameState::InGame) {
    // Copied because the next line overwrites gameState, while WaitAndPauseInterval() chooses its
    // wait by the state the pause began in.
    const Game::GameState remembered = Game::gameState;
    Game::gameState = Game::GameState::Pause;
    if (FenzoGame* registered = Instance()) Show(registered->_pauseDialog, true);
    WaitAndPauseInterval(remembered, 0.0f, _cancelCountDownTimerToken->Token());
  }
}

void FenzoGame::HidePauseDialog() {
  platform::log::Write("HidePauseDialog() invoked");
  PauseGame();
}

void FenzoGame::WaitAndPauseInterval(Game::GameState gameState, float delay,
                                     platform::CancellationToken token) {
  // The returned task is dropped: it runs on by itself and swallows its own failures.
  if (gameState == Game::GameState::PreGame) {
    // Everything the coroutine needs comes in as parameters, which are copied into its frame.
    // Captures would live in the lambda object, which is gone at the end of this statement while
    // the wait still runs.
    [](FenzoGame* self, float delay, platform::CancellationToken token) -> platform::Task<> {
      try {
        co_await self->WaitUntilCardsDelivered(delay, token);
      } catch (...) {
        platform::LogFailureUnlessCancelled(std::current_exception(), "The pause wait");
      }
    }(this, delay, token);
  } else if (gameState == Game::GameState::InGame) {
    [](FenzoGame* self, float delay, platform::CancellationToken token) -> platform::Task<> {
      try {
        co_await self->WaitIfAIDroppingCard(delay, token);
      } catch (...) {
        platform::LogFailureUnlessCancelled(std::current_exception(), "The pause wait");
      }
    }(this, delay, token);
  }
}

// Polls by calling itself: a level that finds a seat without its cards awaits a new check one
// interval later, and its own `wait` stays true. Only the innermost call, which finds all seats
// served, reaches EnableGamePause(), so time is frozen once.
platform::Task<> FenzoGame::WaitUntilCardsDelivered(float delay,
                                                    platform::CancellationToken token) {
  // The controller is destroyed with its scene, and leaving the scene cancels this wait first.
  bool wait = false;
  co_await platform::Delay(delay, token);
  for (auto& player : _players) {
    // A match not set up yet has no opening card down either.
    if (!player || !player->CardsDelivered()) {
      wait = true;
      // Takes the token of the source held now, and falls back to the one passed in when the
      // source is already gone.
      std::optional<platform::CancellationToken> next;
      if (_cancelCountDownTimerToken) next = _cancelCountDownTimerToken->Token();
      co_await WaitUntilCardsDelivered(_countDownInterval, next.value_or(token));
      break;
    }
  }
  if (!wait) EnableGamePause();
}

platform::Task<> FenzoGame::WaitIfAIDroppingCard(float delay, platform::CancellationToken token) {
  bool wait = false;
  co_await platform::Delay(delay, token);
  // A missing seat is passed over here and does not hold up the pause, unlike in
  // WaitUntilCardsDelivered(), where it counts as still waiting.
  for (auto& player : _players) {
    if (player && player->DroppingCard()) {
      wait = true;
      std::optional<platform::CancellationToken> next;
      if (_cancelCountDownTimerToken) next = _cancelCountDownTimerToken->Token();
      co_await WaitIfAIDroppingCard(_countDownInterval, next.value_or(token));
      break;
    }
  }
  if (!wait) EnableGamePause();
}

void FenzoGame::EnableGamePause() {
  platform::time::SetTimeScale(0.0f);
  platform::log::Write("Paused, " +
                       platform::log::ToLogText(Game::gameState == Game::GameState::Pause));
  // The poll has ended, so its token source is dropped; a later resume then has nothing left to
  // cancel.
  CancelCountdownTimerTokens();
}

void FenzoGame::CancelCountdownTimerTokens() {
  if (_cancelCountDownTimerToken) {
    platform::log::Write("_cancelCountDownTimerToken cleared");
    // Cancelling comes before the reset, because afterwards there is no source through which to
    // reach the waits that hold its tokens.
    _cancelCountDownTimerToken->Cancel();
  }
  _cancelCountDownTimerToken.reset();
}

void FenzoGame::HandleBackbutton() {
  if (!platform::input::BackKeyDown() || Game::sceneState != Game::SceneState::GameScene) return;
  switch (_activeDialog) {
    case DialogState::None:
      PauseGame();
      break;
    case DialogState::Pause:
      HidePauseDialog();
      break;
    case DialogState::GameOver:
      Retry();
      break;
  }
}

void FenzoGame::EnableResetIcon(bool enable) {
  // The disabled icon keeps its white tint at an alpha of 75/255, about 0.29.
  const float alpha = enable ? 1.0f : 75.0f / 255.0f;
  auto tint = [alpha](platform::ui::Image* image) {
    if (image) image->SetColor({1.0f, 1.0f, 1.0f, alpha});
  };
  platform::ui::Image* icon = _resetIcon.get();
  if (!icon) return;
  tint(icon);
  for (platform::SceneObject* child : icon->gameObject().children()) {
    if (auto* image = child->GetComponent<platform::ui::Image>()) {
      tint(image);
      break;  // the first child image only
    }
  }
}

void FenzoGame::ToneDownTheBgMusic(bool down) {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  // The lowered volume is 0.75 * 0.5 = 0.375. It is computed from the constant and not from the
  // current volume, so repeated calls do not make it quieter still.
  sound->BgMusic().SetVolume(down ? Game::MUSICVOLUME * match_pace::kPausedMusicShare
                                  : Game::MUSICVOLUME);
}

void FenzoGame::ToggleSound() {
  if (auto* sound = SoundManager::Instance()) sound->ToggleSound(_soundIcon.get());
}

void FenzoGame::ToggleSfx() {
  if (auto* sound = SoundManager::Instance()) sound->ToggleSfx(_sfxIcon.get());
}

}  // namespace Fenzo

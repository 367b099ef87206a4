// The end of a match: every pending move stops, the result panel is filled, the result
// sequence plays its clips, and the match is counted. Also the two ways out: restart and home.

#include <string>

#include "ads/ads_manager.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "core/match_pace.h"
#include "home/player_preferences.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "table/sound_manager.h"
#include "table/ui_card.h"

namespace Fenzo {

namespace {

using platform::ui::ClipLoopMode;
using platform::ui::VectorClip;

void SetText(const platform::Ref<platform::TextLabel>& label, const std::string& text) {
  if (auto* l = label.get()) l->SetText(text);
}

// The number a label shows, with 0 for a missing label. std::stoi throws both for text without a
// leading number and for one too large for an int; either case also reads as 0.
int ReadScore(const platform::Ref<platform::TextLabel>& label) {
  auto* l = label.get();
  if (!l) return 0;
  try {
    return std::stoi(l->text());
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// The refill comes before the test, because playing the last card in hand does not end the match
// while the draw pile can still supply another. Only a hand that stays empty after the refill
// wins.
bool FenzoGame::RefillAndCheckForGameOver(Player& player) {
  player.DrawCardToHand();
  if (!player.hand().empty()) return false;
  GameOver(player);
  return true;
}

// Both seats must be filled, since both scores are read from the players. The state changes before
// the players' tasks are cancelled, so code that looks at it from here on sees a finished match.
void FenzoGame::GameOver(Player& winner) {
  Game::gameState = Game::GameState::PostGame;
  for (auto& player : _players) {
    if (player) player->CancelAllTasks();
  }
  platform::log::Write("Game over winner: " + winner.playerName());

  auto stored = PlayerPreferences::PlayerStats();
  SetText(_localPlayerNameText, stored.LocalPlayerName);
  SetText(_aINameText, stored.AIName);
  // The score is the number of cards got rid of: with a pile of 30 and 4 cards remaining, the
  // label shows 26.
  SetText(_localPlayerScoreText,
          std::to_string(Game::DRAWPILECOUNT - _players[0]->GetRemainingCards()));
  SetText(_aIScoreText, std::to_string(Game::DRAWPILECOUNT - _players[1]->GetRemainingCards()));
  if (auto* picture = _playerPicture.get(); picture && _profilePictures) {
    picture->SetSprite(_profilePictures->AvatarAt(stored.PlayerPictureIndex));
  }
  if (auto* picture = _aIPicture.get(); picture && Game::AIAvatar)
    picture->SetSprite(Game::AIAvatar);
  platform::log::Write("1");

  const int a = ReadScore(_localPlayerScoreText);
  const int b = ReadScore(_aIScoreText);
  bool draw = false;
  // Two things make a draw: the match was marked as having reached one card each, or the scores
  // shown are equal. The mark is cleared once used, and both labels are set to 29 whatever they
  // held.
  if (_EachPlayerHadOnlyOneCardAndGameWasPaused || a == b) {
    _EachPlayerHadOnlyOneCardAndGameWasPaused = false;
    SetText(_localPlayerScoreText, "29");
    SetText(_aIScoreText, "29");
    draw = true;
  }

  // Shown if interstitials are on and one is loaded; the result sequence does not wait for it.
  if (auto* ads = AdsManager::instance.get()) ads->ShowInterstitial(false);
  // Takes over the handle that held the countdown, so LeaveMatch stops the result sequence if the
  // player leaves during it.
  _coroutine = StartSequence(LoadGameOverDialog(winner, draw));
  UpdatePlayerStats(winner, draw);
  // Counted now, not only when the scene is left: a match won just before the app is closed
  // or killed must not be lost.
  SaveStats();
}

// Works on the totals in memory, so it has to run before SaveStats. A local win on Medium raises
// _mediumWins and _totalPlayed by one; a draw or a computer win raises only _totalPlayed.
void FenzoGame::UpdatePlayerStats(const Player& winner, bool draw) {
  // A draw is nobody's win, whoever placed the last card.
  if (!winner.isAI() && !draw) {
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

// Starts the transition overlay, waits for it, swaps in the result panel behind it and then starts
// the clips that fit the outcome.
platform::Sequence FenzoGame::LoadGameOverDialog(const Player& winner, bool draw) {
  // Worked out before the first wait, so that nothing after it needs the winner reference again.
  const bool localWon = !winner.isAI();
  if (auto* sound = SoundManager::Instance()) sound->PlayGameOverSound(winner);
  _activeDialog = DialogState::GameOver;
  if (auto* clip = _screenAnimationClip.get())
    clip->SetPlayMode(platform::ui::ClipPlayMode::Forward);
  Show(_screenAnimationOverlay, true);
  if (auto* clip = _screenAnimationClip.get()) clip->Play();

  co_await platform::WaitForSeconds{match_pace::kResultTransition};

  // A card still held when the match ended would otherwise stay visible with the result. The drag
  // flags belong to Game and not to this controller, so they are reset here instead of carrying
  // over into the next match.
  if (UICard* dragged = CardBeingDragged.get()) {
    dragged->gameObject().SetActive(false);
    dragged->ToggleInteractive(true);
    Game::PlayerCanDragTheCard = false;
    Game::PlayerDraggingACard = false;
    platform::log::Write("Card being dragged is hidden!");
  }
  SetText(_resultTitle, draw ? "Draw" : localWon ? "You win!" : "You lose");
  // The panel appears and the overlay goes without a wait between them, so the table does not show
  // through in between.
  Show(_gameOver, true);
  Show(_screenAnimationOverlay, false);

  // `once` forces a single run, while the other clips keep the loop mode they already have;
  // `stars` marks the clip whose final frame is set separately. Pointing at the member references
  // is enough, as the list is used up without another wait.
  struct Step {
    const platform::Ref<VectorClip>* clip;
    bool once;
    bool stars;
  };
  std::vector<Step> steps;
  if (draw) {
    steps = {{&_aITie, true, false},
             {&_localPlayerTie, true, false},
             {&_aIStars, true, true},
             {&_localPlayerStars, true, true}};
  } else if (localWon) {
    steps = {{&_localPlayerWin, false, false},
             {&_localPlayerStars, true, true},
             {&_localPlayerWinRibbon, true, false},
             {&_aILost, false, false}};
  } else {
    steps = {{&_aIWin, false, false},
             {&_aIStars, true, true},
             {&_aIWinRibbon, true, false},
             {&_localPlayerLost, false, false}};
  }
  // No wait separates the steps, so the clips run side by side rather than one after another. A
  // clip the scene does not supply is passed over.
  for (const Step& step : steps) {
    VectorClip* clip = step.clip->get();
    if (!clip) continue;
    if (step.once) clip->SetLoopMode(ClipLoopMode::Once);
    clip->gameObject().SetActive(true);
    clip->Play();
    // Runs as its own sequence, because waiting here for the stars to finish would hold back the
    // clips after them.
    if (step.stars) StartSequence(SetStarAnimationFrame(*step.clip, match_pace::kStarsParkedFrame));
  }
}

// Polls until the clip stops, then parks it on `frame`. The reference is resolved again on every
// round, since the clip may be destroyed during a wait; in that case the sequence simply ends.
platform::Sequence FenzoGame::SetStarAnimationFrame(platform::Ref<VectorClip> clip, int frame) {
  bool playing = true;
  while (playing) {
    VectorClip* c = clip.get();
    if (!c) co_return;
    if (c->IsPlaying()) {
      co_await platform::WaitForEndOfFrame{};
      co_await platform::WaitForSeconds{match_pace::kStarsPoll};
    } else {
      playing = false;
      c->SetCurrentFrame(frame);
    }
  }
}

// Both ways out call this before asking for the next scene. The time scale is set back to 1
// because it is not part of the scene and would otherwise still apply in the next one.
void FenzoGame::LeaveMatch() {
  CancelCountdownTimerTokens();
  StopSequence(_coroutine);
  if (auto* tweens = platform::TweenRunner::CurrentOrNull()) tweens->CancelAll();
  platform::time::SetTimeScale(1.0f);
}

void FenzoGame::Retry() {
  if (!_gameStarted) return;
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
  LeaveMatch();
  Game::gameState = Game::GameState::PreGame;
  ToneDownTheBgMusic(false);
  // Awake registers a controller only when the slot is empty, so it is cleared before the reload
  // to let the new scene's controller in.
  instance = nullptr;
  platform::Engine::Current().ReloadScene();
}

// Unlike Retry, this works before play has started, so the player can also leave during the
// countdown.
void FenzoGame::GotoMainMenu() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
  LeaveMatch();
  ToneDownTheBgMusic(false);
  Game::gameState = Game::GameState::PreGame;
  Game::sceneState = Game::SceneState::HomeScene;
  instance = nullptr;
  platform::Engine::Current().LoadScene("HomeScene");
}

void FenzoGame::StartGame() {
  platform::Engine::Current().LoadScene("Game");
}

}  // namespace Fenzo

/*
 * Sets a match up and ties it to its scene: registered fields, lifecycle hooks, center piles and
 * player lookups. Awake registers the controller and loads the stored totals; Start then builds
 * the deck and players, deals, prepares the seat views and starts the countdown sequence. The
 * totals live in members while the match runs and go back to the preferences through SaveStats, so
 * they must be loaded before anything saves.
 */
#include "core/fenzo_game.h"

#include <algorithm>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/app_presence.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/input.h"
#include "table/sound_manager.h"

namespace Fenzo {

// The strings are the names under which members and operations are registered. They are
// independent of the C++ identifiers, so the compiler does not notice when a name here and its use
// elsewhere drift apart.
void FenzoGame::DeclareFields(platform::Fields<FenzoGame>& f) {
  // Without its catalogue or its two seat views a match can never start.
  f.AddRequired("_cardsData", &FenzoGame::_cardsData)
      .Add("_uiCam", &FenzoGame::_uiCam)
      .Add("_canvasRoot", &FenzoGame::_canvasRoot)
      .AddRequired("_uiPlayers", &FenzoGame::_uiPlayers)
      .Add("_centerPileOneParent", &FenzoGame::_centerPileOneParent)
      .Add("_centerPileTwoParent", &FenzoGame::_centerPileTwoParent)
      .Add("_startCounter", &FenzoGame::_startCounter)
      .Add("_startCountText", &FenzoGame::_startCountText)
      .Add("_startCountTextPos", &FenzoGame::_startCountTextPos)
      .Add("_gameStartsIn", &FenzoGame::_gameStartsIn)
      .Add("_extraCardCountdown", &FenzoGame::_extraCardCountdown)
      .Add("_extraCardCountdownText", &FenzoGame::_extraCardCountdownText)
      .Add("_screenAnimationOverlay", &FenzoGame::_screenAnimationOverlay)
      .Add("_screenAnimationClip", &FenzoGame::_screenAnimationClip)
      .Add("_gameOver", &FenzoGame::_gameOver)
      .Add("_aIScoreText", &FenzoGame::_aIScoreText)
      .Add("_localPlayerScoreText", &FenzoGame::_localPlayerScoreText)
      .Add("_localPlayerNameText", &FenzoGame::_localPlayerNameText)
      .Add("_aINameText", &FenzoGame::_aINameText)
      .Add("_resultTitle", &FenzoGame::_resultTitle)
      .Add("_profilePictures", &FenzoGame::_profilePictures)
      .Add("_playerPicture", &FenzoGame::_playerPicture)
      .Add("_aIPicture", &FenzoGame::_aIPicture)
      .Add("_localPlayerWinRibbon", &FenzoGame::_localPlayerWinRibbon)
      .Add("_localPlayerWin", &FenzoGame::_localPlayerWin)
      .Add("_localPlayerLost", &FenzoGame::_localPlayerLost)
      .Add("_localPlayerStars", &FenzoGame::_localPlayerStars)
      .Add("_localPlayerTie", &FenzoGame::_localPlayerTie)
      .Add("_aIWinRibbon", &FenzoGame::_aIWinRibbon)
      .Add("_aIWin", &FenzoGame::_aIWin)
      .Add("_aILost", &FenzoGame::_aILost)
      .Add("_aIStars", &FenzoGame::_aIStars)
      .Add("_aITie", &FenzoGame::_aITie)
      .Add("_pauseDialog", &FenzoGame::_pauseDialog)
      .Add("_resetIcon", &FenzoGame::_resetIcon)
      .Add("_soundIcon", &FenzoGame::_soundIcon)
      .Add("_sfxIcon", &FenzoGame::_sfxIcon);
  // What the match screen's controls call.
  f.Operation("PauseGame", &FenzoGame::PauseGame)
      .Operation("HidePauseDialog", &FenzoGame::HidePauseDialog)
      .Operation("Retry", &FenzoGame::Retry)
      .Operation("GotoMainMenu", &FenzoGame::GotoMainMenu)
      .Operation("StartGame", &FenzoGame::StartGame)
      .Operation("InitGame", &FenzoGame::InitGame)
      .Operation("ToggleSound", &FenzoGame::ToggleSound)
      .Operation("ToggleSfx", &FenzoGame::ToggleSfx);
}

void FenzoGame::Awake() {
  // The first controller to wake takes the slot; while it is registered, a later one leaves it
  // alone.
  if (!instance)
    instance = platform::Ref<FenzoGame>(std::static_pointer_cast<FenzoGame>(shared_from_this()));
  // SaveStats writes all four totals at once, so counting has to continue from the stored numbers;
  // starting from the members' zeros would wipe the player's record.
  auto stats = PlayerPreferences::PlayerStats();
  _easyWins = stats.EasyWins;
  _mediumWins = stats.MediumWins;
  _hardWins = stats.HardWins;
  _totalPlayed = stats.TotalPlayed;
  if (auto* sound = SoundManager::Instance())
    sound->UpdateAudioSettings(_soundIcon.get(), _sfxIcon.get());
  // One finger plays: a second finger must not drag another card at the same time.
  platform::input::SetMultiTouchEnabled(false);
  EnableResetIcon(false);
  CancelCountdownTimerTokens();
}

void FenzoGame::Start() {
  CreateOfflineGame();
}

void FenzoGame::Update() {
  // Looking away from a match in play pauses it as the pause control would; coming back
  // finds the pause dialog up. What the match has counted is on the disk before the app may
  // be killed in the background.
  if (platform::presence::WentAwayThisFrame()) {
    // PostGame is left out: once the match is over there is nothing to pause, and only the totals
    // are saved.
    if (Game::gameState == Game::GameState::PreGame || Game::gameState == Game::GameState::InGame)
      PauseGame();
    SaveStats();
  }
  HandleBackbutton();
}

// The steps build on each other: the pool comes before the players' piles, the piles before the
// seat views that present them, and both views before the opening moves. The countdown can be
// started straight away because it waits by itself until the opening cards have landed.
void FenzoGame::CreateOfflineGame() {
  if (!_cardsData) {
    platform::log::Write("The match has no card catalogue; it cannot be set up");
    return;
  }
  // A free drop granted at the end of the last match must not let this match's first
  // placement through whatever the cards.
  Game::pause = false;
  // Replaces any earlier deck with a full pool of newly created cards.
  _deck.emplace(*_cardsData);
  platform::Ref<FenzoGame> self(std::static_pointer_cast<FenzoGame>(shared_from_this()));
  _players[0] = std::make_shared<Player>(0, PlayerPreferences::PlayerStats().LocalPlayerName,
                                         PlayerType::LocalPlayer, false, self);
  _players[1] = std::make_shared<Player>(1, PlayerPreferences::PlayerStats().AIName,
                                         PlayerType::Opponent, true, self);
  // Both piles come out of the same pool and a dealt card leaves it, so no card can land in both.
  // The catalogue's minimum size is what keeps the second deal from running out.
  for (auto& player : _players)
    player->AddCardsToDrawPile(_deck->GetRandomCards(Game::DRAWPILECOUNT));
  // Seat view i shows player i. A list shorter than the players, or an empty slot in it, leaves
  // that player without a view but does not stop the set-up.
  for (size_t i = 0; i < _players.size(); ++i) {
    if (i < _uiPlayers.size() && _uiPlayers[i]) _uiPlayers[i]->PreparePlayer(_players[i]);
  }
  for (auto& player : _players) player->StartPreGameMoves();
  // The handle is kept so that LeaveMatch can stop the countdown when the player leaves early.
  _coroutine = StartSequence(SetCountdownTimer());
}

// The card becomes the pile's new top, the one later placements are judged against. Any id other
// than 0 or 1 is dropped silently.
void FenzoGame::AddCardToCenterPile(int32_t pileId, const CardPtr& card) {
  if (pileId == 0) _centerPileOne.push_back(card);
  if (pileId == 1) _centerPileTwo.push_back(card);
}

CardPtr FenzoGame::GetTopCardFromCenterPile(int32_t id) const {
  // centerPile answers pile two for every id but 0, so other ids have to be turned away here.
  if (id != 0 && id != 1) return nullptr;
  const CardList& pile = centerPile(id);
  return pile.empty() ? nullptr : pile.back();
}

platform::SceneObject* FenzoGame::GetCenterPileRect(int32_t pileId) const {
  if (pileId == 0) return _centerPileOneParent.get();
  if (pileId == 1) return _centerPileTwoParent.get();
  return nullptr;
}

Player* FenzoGame::GetPlayer(int32_t id) const {
  for (auto& player : _players) {
    if (player && player->playerID() == id) return player.get();
  }
  return nullptr;
}

// Seat 0 is the local player by construction. The result is null without a controller and also
// before the match is set up.
Player* FenzoGame::GetLocalPlayer() {
  auto* game = Instance();
  return game ? game->_players[0].get() : nullptr;
}

// Goes by the player's isAI flag rather than by seat number, and answers null while no computer
// player exists.
Player* FenzoGame::GetAIPlayer() {
  auto* game = Instance();
  if (!game) return nullptr;
  Player* last = nullptr;
  for (auto& player : game->_players) {
    if (player && player->isAI()) last = player.get();
  }
  return last;
}

SeatView* FenzoGame::GetLocalPlayerUI() const {
  return _uiPlayers.empty() ? nullptr : _uiPlayers[0].get();
}

glm::vec2 FenzoGame::ScreenPointToLocalPointInRectangle(glm::vec2 screenPos) const {
  return ScreenPointToLocalPointInRectangle(screenPos, _canvasRoot.get());
}

// A missing parent and a failed conversion both give (0, 0), so a caller cannot tell them from a
// real hit on the local origin.
glm::vec2 FenzoGame::ScreenPointToLocalPointInRectangle(glm::vec2 screenPos,
                                                        const platform::SceneObject* parent) const {
  if (!parent) return glm::vec2(0.0f);
  auto local = platform::ui::ScreenPointToLocalPointInRectangle(*parent, screenPos, _uiCam.get());
  return local.value_or(glm::vec2(0.0f));
}

void FenzoGame::OnDisable() {
  SaveStats();
  // Read back after saving, so the log shows what the preferences hold and not just the members.
  auto stored = PlayerPreferences::PlayerStats();
  platform::log::Format("EasyWins: {0} MediumWins: {1} HardWins: {2} TotalPlayed: {3}",
                        stored.EasyWins, stored.MediumWins, stored.HardWins, stored.TotalPlayed);
}

// Writes absolute totals, not increments, so calling it repeatedly, on leaving the app, at game
// over and on disable, counts nothing twice.
void FenzoGame::SaveStats() {
  PlayerPreferences::SavePlayerScore(_easyWins, _mediumWins, _hardWins, _totalPlayed);
}

void FenzoGame::OnDestroy() {
  // A pause wait must never outlive its match.
  if (_cancelCountDownTimerToken) _cancelCountDownTimerToken->Cancel();
  // Dropped only after the cancel: without the source this object could no longer signal the waits
  // that hold its tokens.
  _cancelCountDownTimerToken.reset();
}

// An empty or expired reference is skipped, so callers need not check whether the scene supplied
// the object.
void FenzoGame::Show(const platform::Ref<platform::SceneObject>& object, bool show) {
  if (auto* o = object.get()) o->SetActive(show);
}

}  // namespace Fenzo

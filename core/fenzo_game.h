#pragma once
// The match controller: owns the deck, the two players and the two center piles; sets a match
// up, counts it down, breaks stalemates and ends it. Reached through Instance().

#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "core/card.h"
#include "core/cards_data.h"
#include "core/deck.h"
#include "core/game.h"
#include "core/match_pace.h"
#include "core/seat_view.h"
#include "home/profiel_pictures.h"
#include "platform/cancellation.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/sequence.h"
#include "platform/task.h"
#include "platform/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/vector_clip.h"
#include "players/player.h"

namespace Fenzo {

class UICard;

class FenzoGame : public platform::Component {
 public:
  enum class DialogState : int32_t { GameOver = 0, Pause = 1, None = 2 };

  // The registered controller, or nullptr (also once it was destroyed).
  static FenzoGame* Instance() { return instance.get(); }
  static inline platform::Ref<FenzoGame> instance;

  static void DeclareFields(platform::Fields<FenzoGame>& f);

  // Set-up.
  void InitGame() { CreateOfflineGame(); }
  void CreateOfflineGame();
  void CreateOnlineGame() {}

  // Center piles and player lookups.
  void AddCardToCenterPile(int32_t pileId, const CardPtr& card);
  CardPtr GetTopCardFromCenterPile(int32_t id) const;
  platform::SceneObject* GetCenterPileRect(int32_t pileId) const;
  Player* GetPlayer(int32_t id) const;
  static Player* GetLocalPlayer();
  static Player* GetAIPlayer();
  SeatView* GetLocalPlayerUI() const;

  // Countdown.
  platform::Sequence SetCountdownTimer();
  bool IsPreGameCardsDeliveredToAllPlayers() const;
  void CounterTextSetPositionToCenter() {}

  // Stalemates.
  bool CheckIfAnyOfPlayersCanPlay();
  bool WhetherEachPlayerHasOnlyOneCard();
  void DrawAnExtraCardAndContinue();
  bool IsDrawingExtraCardDone() const;

  // When nobody can play, breaks the stalemate with extra cards. Answers whether it did.
  // Both sides ask it after a play that leaves them with nothing to play.
  bool DrawExtraCardsIfNobodyCanPlay();

  // Pause, resume and the back key.
  void PauseGame();
  void HidePauseDialog();
  void ToneDownTheBgMusic(bool down);
  void ToggleSound();
  void ToggleSfx();

  // Game over.
  void GameOver(Player& winner);
  void Retry();
  void GotoMainMenu();
  void StartGame();
  // What follows every play from a hand onto a center pile: the refill and, once the hand
  // has run empty, the end of the match with `player` as winner. Answers whether it ended.
  bool RefillAndCheckForGameOver(Player& player);

  // Screen points (pixels, y up) in the local space of `parent`, seen through the match's
  // camera; (0, 0) when the point cannot be converted. Without `parent`: the canvas root.
  glm::vec2 ScreenPointToLocalPointInRectangle(glm::vec2 screenPos) const;
  glm::vec2 ScreenPointToLocalPointInRectangle(glm::vec2 screenPos,
                                               const platform::SceneObject* parent) const;

  // The local player's card view whose drag began last and is not settled yet.
  platform::Ref<UICard> CardBeingDragged;

  const std::vector<platform::Ref<SeatView>>& uiPlayers() const { return _uiPlayers; }
  // The root rectangle of the match screen: a dragged card moves under it.
  platform::SceneObject* canvasRoot() const { return _canvasRoot.get(); }
  const std::shared_ptr<const CardsData>& cardsData() const { return _cardsData; }
  const std::array<std::shared_ptr<Player>, 2>& players() const { return _players; }
  const CardList& centerPile(int32_t id) const { return id == 0 ? _centerPileOne : _centerPileTwo; }
  const Deck* deck() const { return _deck ? &*_deck : nullptr; }
  bool gameStarted() const { return _gameStarted; }
  DialogState activeDialog() const { return _activeDialog; }
  bool eachPlayerHadOnlyOneCard() const { return _EachPlayerHadOnlyOneCardAndGameWasPaused; }
  struct Stats {
    int32_t easyWins, mediumWins, hardWins, totalPlayed;
    bool operator==(const Stats&) const = default;
  };
  Stats stats() const { return {_easyWins, _mediumWins, _hardWins, _totalPlayed}; }
  // How many stalemates this match broke with extra cards.
  int stalematesBroken() const { return _stalematesBroken; }
  // The sequence most recently started and kept by the controller.
  const platform::SequenceHandle& coroutine() const { return _coroutine; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct FreeDropGrant {
    bool granted;
    bool localPlayer;
    int32_t playerID;
  };
  FreeDropGrant CanPauseGame();
  platform::Sequence AskLocalPlayerToDropExtraCard();
  void UpdatePlayerStats(const Player& winner, bool draw);
  void SaveStats();
  platform::Sequence LoadGameOverDialog(const Player& winner, bool draw);
  platform::Sequence SetStarAnimationFrame(platform::Ref<platform::ui::VectorClip> clip, int frame);
  void HandleBackbutton();
  void WaitAndPauseInterval(Game::GameState gameState, float delay,
                            platform::CancellationToken token);
  platform::Task<> WaitUntilCardsDelivered(float delay, platform::CancellationToken token);
  platform::Task<> WaitIfAIDroppingCard(float delay, platform::CancellationToken token);
  void EnableGamePause();
  void EnableResetIcon(bool enable);
  void CancelCountdownTimerTokens();
  // Stops what a match leaves pending before another scene replaces it.
  void LeaveMatch();
  static void Show(const platform::Ref<platform::SceneObject>& object, bool show);

  std::optional<Deck> _deck;
  std::array<std::shared_ptr<Player>, 2> _players;
  DialogState _activeDialog = DialogState::None;
  std::optional<platform::CancellationSource> _cancelCountDownTimerToken;
  float _countDownInterval = match_pace::kPausePoll;
  bool _EachPlayerHadOnlyOneCardAndGameWasPaused = false;
  std::shared_ptr<const CardsData> _cardsData;
  platform::Ref<platform::ui::UiCamera> _uiCam;
  platform::Ref<platform::SceneObject> _canvasRoot;
  std::vector<platform::Ref<SeatView>> _uiPlayers;
  platform::Ref<platform::SceneObject> _screenAnimationOverlay;
  platform::Ref<platform::ui::VectorClip> _screenAnimationClip;
  platform::Ref<platform::SceneObject> _gameOver;
  platform::Ref<platform::TextLabel> _aIScoreText;
  platform::Ref<platform::TextLabel> _localPlayerScoreText;
  platform::Ref<platform::TextLabel> _localPlayerNameText;
  platform::Ref<platform::TextLabel> _aINameText;
  // The result panel's headline ("You win!", "You lose", "Draw"), read before the scores.
  platform::Ref<platform::TextLabel> _resultTitle;
  std::shared_ptr<const ProfielPictures> _profilePictures;
  platform::Ref<platform::ui::Image> _playerPicture;
  platform::Ref<platform::ui::Image> _aIPicture;
  platform::Ref<platform::ui::VectorClip> _localPlayerWinRibbon;
  platform::Ref<platform::ui::VectorClip> _localPlayerWin;
  platform::Ref<platform::ui::VectorClip> _localPlayerLost;
  platform::Ref<platform::ui::VectorClip> _localPlayerStars;
  platform::Ref<platform::ui::VectorClip> _localPlayerTie;
  platform::Ref<platform::ui::VectorClip> _aIWinRibbon;
  platform::Ref<platform::ui::VectorClip> _aIWin;
  platform::Ref<platform::ui::VectorClip> _aILost;
  platform::Ref<platform::ui::VectorClip> _aIStars;
  platform::Ref<platform::ui::VectorClip> _aITie;
  platform::Ref<platform::SceneObject> _centerPileOneParent;
  platform::Ref<platform::SceneObject> _centerPileTwoParent;
  CardList _centerPileOne;
  CardList _centerPileTwo;
  platform::Ref<platform::SceneObject> _startCounter;
  platform::Ref<platform::TextLabel> _startCountText;
  platform::Ref<platform::SceneObject> _startCountTextPos;
  platform::Ref<platform::SceneObject> _gameStartsIn;
  platform::Ref<platform::SceneObject> _extraCardCountdown;
  platform::Ref<platform::TextLabel> _extraCardCountdownText;
  platform::SequenceHandle _coroutine;
  bool _gameStarted = false;
  int _stalematesBroken = 0;
  int32_t _easyWins = 0;
  int32_t _mediumWins = 0;
  int32_t _hardWins = 0;
  int32_t _totalPlayed = 0;
  platform::Ref<platform::SceneObject> _pauseDialog;
  platform::Ref<platform::ui::Image> _resetIcon;
  // The effects and music switch icons of the pause dialog.
  platform::Ref<platform::ui::Image> _soundIcon;
  platform::Ref<platform::ui::Image> _sfxIcon;
};

}  // namespace Fenzo

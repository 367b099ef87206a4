#pragma once
// One participant of a match: its draw pile and hand, every card move it makes on the model
// side, and the events that announce each move to its seat view. A computer-driven player also
// runs the timed turn loop (player_turn_loop.cpp).
//
// Players are shared (std::make_shared): their delayed moves keep them alive until the move
// has run or ended, so no wait ever touches a freed player.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/card.h"
#include "core/event.h"
#include "platform/cancellation.h"
#include "platform/component.h"
#include "platform/task.h"
#include "players/player_types.h"

namespace Fenzo {

class FenzoGame;

class Player : public std::enable_shared_from_this<Player> {
 public:
  struct PlayableCard {
    bool found = false;
    CardPtr card;
    int32_t centerPileIndex = -1;
  };

  // `match` is the controller that created the player: every move reaches the center piles
  // through it, and none does once it is gone.
  Player(int32_t playerID, std::string playerName, PlayerType playerType, bool isAI,
         platform::Ref<FenzoGame> match = {});

  const std::string& playerName() const { return _playerName; }
  bool isAI() const { return _isAI; }
  bool isLocalPlayer() const { return _playerType == PlayerType::LocalPlayer; }
  bool canPlay() const { return _canPlay; }
  PlayerType playerType() const { return _playerType; }
  int32_t playerID() const { return _playerID; }
  CardList& drawPile() { return _drawPile; }
  CardList& hand() { return _hand; }
  const CardList& drawPile() const { return _drawPile; }
  const CardList& hand() const { return _hand; }

  // The handshake with the seat view, see the view's landing steps.
  bool CardsDelivered() const { return _cardsDelivered; }
  void CardsDelivered(bool value) { _cardsDelivered = value; }
  bool DroppingCard() const { return _droppingCard; }
  void DroppingCard(bool value) { _droppingCard = value; }
  bool GettingExtraCard = false;

  Event<const CardList&> onDrawThreeCardsToHand;
  Event<const CardPtr&> onDrawCardToHand;
  Event<const CardPtr&> onDrawCardToCenterPile;
  Event<const CardPtr&> onDrawCardFromHandToCenterPile;
  Event<const CardPtr&, int32_t> onValidAIMove;

  void AddCardsToDrawPile(const CardList& cards);
  // Three cards into the hand at once, the opening card onto center pile playerID 2 s later.
  void StartPreGameMoves();
  void DrawThreeCardsToHand();
  void DrawCardToHand();
  void MoveCardToCenterPile(int32_t centerPileID, const CardPtr& card);
  void DrawAndMoveCardToTheCenterPile();
  void DrawAndMoveCardToTheCenterPile(float delay, platform::CancellationToken token);
  void DrawCardFromHandToCenterPile();
  void DrawCardFromHandToCenterPile(float delay, platform::CancellationToken token);
  void TryDrawCardFromDrawPileToCenterPile();
  void TryDrawCardFromHandToCenterPile();
  void DrawAnExtraCardAndContinue();

  // The first hand card that fits: pile 0 against the whole hand, then pile 1; oldest card
  // first. Only a suggestion: nothing moves.
  PlayableCard CanPlayCardsInHand();
  bool CanPlay();
  int GetRemainingCards() const { return static_cast<int>(_drawPile.size() + _hand.size()); }
  // Cancels and drops the turn token: every pending delayed move and turn loop ends.
  void CancelAllTasks();
  bool HasTurnToken() const { return _cancelPlayerTurnToken.has_value(); }

  // The computer opponent's turn loop.
  void StartPlaying();
  void ResumeGame();

 private:
  std::shared_ptr<Player> KeepAlive();
  platform::Task<> DelayedMove(float delay, platform::CancellationToken token,
                               void (Player::*move)());
  platform::Task<> PlayAITurn(AIdifficulty difficulty, platform::CancellationToken token);
  platform::Task<> TryThrowCardToCenterPile(AIdifficulty difficulty,
                                            platform::CancellationToken token);
  std::optional<platform::CancellationToken> TurnToken() const;
  // The difficulty's pace; the easy pace (logged once) for a difficulty without one.
  float LoopPace(AIdifficulty difficulty);

  int32_t _playerID;
  std::string _playerName;
  PlayerType _playerType;
  bool _isAI;
  bool _canPlay = false;
  platform::Ref<FenzoGame> _match;
  CardList _drawPile;
  CardList _hand;
  std::optional<platform::CancellationSource> _cancelPlayerTurnToken;
  bool _cardsDelivered = false;
  bool _droppingCard = false;
  bool _unknownPaceReported = false;
};

}  // namespace Fenzo

/*
 * Turns the moves a Player announces into flights of card views. PreparePlayer fills in the seat,
 * stacks one view per draw-pile card and only then subscribes to the player's events. A handler
 * finds the view by its card, takes it out of its list, reparents it and starts the tween; for
 * refills and cards drawn to a center pile, the landing then hands control back to the player.
 * Lists change at take-off, so a card in the air has already left the one it came from. OnDestroy
 * must drop the subscriptions, because their callbacks hold a bare pointer to the view.
 */
#include "table/ui_player.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "table/sound_manager.h"

namespace Fenzo {
namespace {

// Does nothing when there is no sound manager, so landings can do their other work without
// checking for one.
template <typename Play>
void WithSound(Play play) {
  if (auto* sound = SoundManager::Instance()) play(*sound);
}

// The first view in `views` that shows `card`.
platform::Ref<UICard> Find(const CardViews& views, const CardPtr& card) {
  for (const auto& view : views) {
    if (view && view->card() == card) return view;
  }
  return {};
}

// Matches by object, not by card, and leaves the list alone when the view is not in it. Erasing
// keeps the order of the rest, which the draw pile relies on: its last element is the top card.
void Remove(CardViews& views, const platform::Ref<UICard>& view) {
  auto it = std::find_if(views.begin(), views.end(),
                         [&](const auto& v) { return v.get() == view.get(); });
  if (it != views.end()) views.erase(it);
}

// "StarThreeRed": spelt out in one allocation (a match names sixty card views).
std::string CardViewName(const Card& card) {
  const std::string_view parts[] = {ToString(card.cardShape()), ToString(card.cardRank()),
                                    ToString(card.cardColor())};
  std::string name;
  name.reserve(parts[0].size() + parts[1].size() + parts[2].size());
  for (std::string_view part : parts) name.append(part);
  return name;
}
}  // namespace

// With an anchored x of 0 and a size delta of 345 the first slot is at -172.5, and with CARDOFFSET
// 115 the next two are at -57.5 and 57.5. The negated absolute value keeps the result from ever
// being positive.
float HandSlotX0(const platform::ui::RectLayout& handRect) {
  return -std::fabs(handRect.anchoredPosition.x - handRect.sizeDelta.x / 2.0f);
}

void UIPlayer::DeclareFields(platform::Fields<UIPlayer>& f) {
  f.Add("_PlayerPicture", &UIPlayer::_PlayerPicture)
      .Add("_AIPicture", &UIPlayer::_AIPicture)
      .Add("_playerNameLabel", &UIPlayer::_playerNameLabel)
      .Add("_scoreLabel", &UIPlayer::_scoreLabel)
      .Add("_drawPileParent", &UIPlayer::_drawPileParent)
      .Add("_handParent", &UIPlayer::_handParent)
      .Add("_profilePictures", &UIPlayer::_profilePictures)
      .Add("_pileEdges", &UIPlayer::_pileEdges);
}

// The cast is needed because shared_from_this yields the base type. The view must already be owned
// by a shared pointer when this is called.
platform::Ref<UIPlayer> UIPlayer::Self() {
  return platform::Ref<UIPlayer>(std::static_pointer_cast<UIPlayer>(shared_from_this()));
}

// Needs a non-null player. The score label starts at 0 and shows the real count from the first
// UpdatePlayerStats on. Each subscription id is kept for OnDestroy; calling this twice would
// overwrite the ids and stack a second set of views.
void UIPlayer::PreparePlayer(std::shared_ptr<Player> player) {
  _player = std::move(player);
  if (auto* label = _playerNameLabel.get()) label->SetText(_player->playerName());
  if (auto* label = _scoreLabel.get()) label->SetText(std::to_string(0));
  if (!_player->isAI()) {
    const int index = PlayerPreferences::PlayerStats().PlayerPictureIndex;
    auto* picture = _PlayerPicture.get();
    if (auto avatar = _profilePictures ? _profilePictures->AvatarAt(index) : nullptr;
        picture && avatar) {
      picture->SetSprite(avatar);
    }
  } else if (auto* picture = _AIPicture.get(); picture && Game::AIAvatar) {
    // Without an opponent picked on the home screen the scene's picture stays.
    picture->SetSprite(Game::AIAvatar);
  }
  // Must come before the subscriptions: the handlers search _drawPile, and a card without a view
  // there gets no flight.
  CreateDrawPile();

  _subscriptions.threeCards =
      _player->onDrawThreeCardsToHand.Add([this](const CardList& c) { OnDrawThreeCardsToHand(c); });
  _subscriptions.toHand =
      _player->onDrawCardToHand.Add([this](const CardPtr& c) { OnDrawCardToHand(c); });
  _subscriptions.toCenter =
      _player->onDrawCardToCenterPile.Add([this](const CardPtr& c) { OnDrawCardToCenterPile(c); });
  _subscriptions.handToCenter = _player->onDrawCardFromHandToCenterPile.Add(
      [this](const CardPtr& c) { OnDrawCardFromHandToCenterPile(c); });
  if (_player->isAI()) {
    _subscriptions.aiMove = _player->onValidAIMove.Add(
        [this](const CardPtr& c, int32_t pile) { OnValidAIMove(c, pile); });
  }
}

// Pushes views in the order of the player's pile, so back() is the top card here as well. Without
// a game, card data or a parent object no views are made. A card whose template fails is logged
// and skipped; the handlers that later miss its view cope with that themselves.
void UIPlayer::CreateDrawPile() {
  FenzoGame* game = FenzoGame::Instance();
  platform::SceneObject* parent = _drawPileParent.get();
  if (!game || !game->cardsData() || !parent) return;
  const CardsData& cardsData = *game->cardsData();
  const CardList& cards = _player->drawPile();
  for (size_t i = 0; i < cards.size(); ++i) {
    const Card& card = *cards[i];
    const std::string& name = cardsData.cardAssets().GetUICardPrefab(card.cardRank());
    // Only the top card is shown; the others are made hidden.
    const bool top = i + 1 == cards.size();
    platform::SceneObject* object = nullptr;
    try {
      object = &platform::Engine::Current().Instantiate(name, parent, top);
    } catch (const platform::SceneError& e) {
      platform::log::Write(std::string("Card view not made: ") + e.what());
      continue;
    }
    auto view = object->GetComponentRef<UICard>();
    if (!view) {
      platform::log::Write("Card view not made: template '" + name + "' has no UICard");
      // The object was already placed under the pile's parent, so it is removed rather than left
      // there with no view to control it.
      platform::Engine::Current().Destroy(*object);
      continue;
    }
    view->PrepareCard(cards[i], cardsData);
    view->SetPosition(glm::vec2(0.0f));
    object->SetName(CardViewName(card));
    view->SetScale(CARDSCALE_SMALL);
    view->SetFaceDown();
    view->ToggleInteractive(false);
    object->SetActive(top);
    _drawPile.push_back(view);
  }
}

// Called after a view has left the pile: the next one was hidden when the pile was built and has
// to be switched on now that it is on top.
void UIPlayer::setTopCardActive(const CardViews& drawPile) {
  if (drawPile.empty()) return;
  if (auto* top = drawPile.back().get()) top->gameObject().SetActive(true);
}

void UIPlayer::UpdatePlayerStats() {
  if (!_player) return;
  if (auto* label = _scoreLabel.get()) label->SetText(std::to_string(_player->GetRemainingCards()));
}

// Touches the edges only when the count has changed. The initial _edgesShownFor is the largest
// size_t, so the first call goes through even for an empty pile. With three edges wired, 1 card
// shows none, 2 to 10 show one, 11 to 20 two, and 21 or more all three.
void UIPlayer::Update() {
  const size_t cards = _player ? _player->drawPile().size() : 0;
  if (cards == _edgesShownFor) return;
  _edgesShownFor = cards;
  // One edge per ten cards left (at least one while two or more are left), up to three.
  const size_t shown = cards < 2 ? 0 : std::min<size_t>(_pileEdges.size(), 1 + (cards - 1) / 10);
  for (size_t i = 0; i < _pileEdges.size(); ++i) {
    if (auto* edge = _pileEdges[i].get()) edge->SetActive(i < shown);
  }
}

// Drops the view from the hand list only; the object stays in the scene. A card that is not in the
// list is ignored.
void UIPlayer::ForgetPlayedCard(const CardPtr& card) {
  if (auto view = Find(_hand, card)) Remove(_hand, view);
}

// The player is shared and can outlive this view, so callbacks left behind would run on a
// destroyed object. A view that was never prepared has nothing to undo.
void UIPlayer::OnDestroy() {
  if (!_player) return;
  _player->onDrawThreeCardsToHand.Remove(_subscriptions.threeCards);
  _player->onDrawCardToHand.Remove(_subscriptions.toHand);
  _player->onDrawCardToCenterPile.Remove(_subscriptions.toCenter);
  _player->onDrawCardFromHandToCenterPile.Remove(_subscriptions.handToCenter);
  _player->onValidAIMove.Remove(_subscriptions.aiMove);
  _player->CancelAllTasks();
}

// Sampled once, when a flight starts. At a steady frame rate a flight therefore lasts about
// CARDTWEENSPEED frames, whatever that rate is: with 0.02 s frames it takes 0.02 x CARDTWEENSPEED
// seconds.
float UIPlayer::FrameBasedDuration() {
  return platform::time::DeltaTime() * CARDTWEENSPEED;
}

// The starting angles are read here, at the call, so reparenting and ApplyOpponentMirror must come
// first; otherwise the tween would start from the old rotation and overwrite the mirrored one.
void UIPlayer::StartRotationTween(UICard& view) {
  platform::SceneObject* object = view.rect();
  platform::TweenRunner::Current().Value(
      *object, object->transform().eulerAngles(), glm::vec3(0.0f), FrameBasedDuration(),
      {.onStart = {},
       .onUpdate =
           [object](const glm::vec3& angles) { object->transform().SetEulerAngles(angles); },
       .onComplete = {}});
}

// Call it exactly once per change of parent: an angle of 30 becomes -30, and a second call would
// turn it back to 30.
void UIPlayer::ApplyOpponentMirror(UICard& view) const {
  if (!_player->isAI()) return;
  platform::Transform& transform = view.rect()->transform();
  transform.SetEulerAngles(-transform.eulerAngles());
}

platform::SceneObject* UIPlayer::CenterPileRect(int32_t id) {
  FenzoGame* game = FenzoGame::Instance();
  return game ? game->GetCenterPileRect(id) : nullptr;
}

// Slots are filled from left to right in the order of `cards`. A card without a view is skipped
// before x advances, so the next one takes its slot and no gap is left. Cards ignore the pointer
// in flight, and on landing only the local player's become interactive.
void UIPlayer::OnDrawThreeCardsToHand(const CardList& cards) {
  platform::SceneObject* hand = _handParent.get();
  if (!hand) return;
  float x = HandSlotX0(hand->transform().EnsureRect());
  for (const CardPtr& card : cards) {
    platform::Ref<UICard> view = Find(_drawPile, card);
    if (!view) continue;
    Remove(_drawPile, view);
    _hand.push_back(view);
    // Reparented ahead of the tween call because the mirror has to act on the rotation under the
    // new parent.
    view->rect()->SetParent(hand, true);
    view->SetFaceUp();
    view->ToggleInteractive(false);
    ApplyOpponentMirror(*view);
    view->SetScale(CARDSCALE);
    view->ReparentAndTweenPosition(
        *hand, glm::vec2(x, 0.0f), DEALDURATION,
        [self = Self(), view] {
          WithSound([](SoundManager& sound) { sound.PlayRightCardDropSound(); });
          // The seat or the card may be gone by the time of landing, so both are checked before
          // use; the sound plays either way.
          if (!self || !view) return;
          view->ToggleInteractive(self->_player->playerType() == PlayerType::LocalPlayer);
          self->UpdatePlayerStats();
        },
        [] { WithSound([](SoundManager& sound) { sound.PlayCardSlidingSound(false); }); });
    StartRotationTween(*view);
    setTopCardActive(_drawPile);
    x += CARDOFFSET;
  }
}

namespace {

// The landings' hand-backs, also run at once when a card's view or pile cannot be found: a
// missing view must never leave the countdown, a pause or a stalemate waiting for ever.
void RefillLanded(const std::shared_ptr<Player>& player, const platform::Ref<UICard>& view) {
  WithSound([](SoundManager& sound) { sound.PlayRightCardDropSound(); });
  if (view) view->ToggleInteractive(true);
  player->DroppingCard(false);
}

// Reports the delivery first, then ends a pending extra-card draw. The flag is cleared before
// ResumeGame, so the computer player does not resume with the draw still marked as pending.
void DrawPileCardLanded(const std::shared_ptr<Player>& player) {
  WithSound([](SoundManager& sound) { sound.PlayRightCardDropSound(); });
  platform::log::Write(player->playerName() + "'s card delivered");
  player->CardsDelivered(true);
  if (!player->GettingExtraCard) return;
  player->GettingExtraCard = false;
  platform::log::Write("!!!!Extra card drawn " + player->playerName());
  if (player->isAI()) player->ResumeGame();
}

// Unlike DrawPileCardLanded this does not report CardsDelivered; it only ends a pending extra-card
// draw.
void HandCardLanded(const std::shared_ptr<Player>& player) {
  WithSound([](SoundManager& sound) { sound.PlayRightCardDropSound(); });
  if (!player->GettingExtraCard) return;
  player->GettingExtraCard = false;
  platform::log::Write("!!!!Extra card drawn by " + player->playerName());
  if (player->isAI()) player->ResumeGame();
}

void LogMissing(const Player& player, const char* what, const Card& card) {
  platform::log::Write(std::string("No ") + what + " for " + player.playerName() + "'s " +
                       ToString(card.cardShape()) + ToString(card.cardRank()) +
                       ToString(card.cardColor()) + ": the move is handed back at once");
}

}  // namespace

// The card flies to _lastDroppedCardPos, the slot emptied by the last played card, so that
// position must be stored before the player announces the refill. The landing holds the player
// itself, not this seat, and so still clears DroppingCard when the seat has been destroyed.
void UIPlayer::OnDrawCardToHand(const CardPtr& card) {
  platform::SceneObject* hand = _handParent.get();
  platform::Ref<UICard> view = Find(_drawPile, card);
  if (!view || !hand) {
    LogMissing(*_player, view ? "hand" : "card view", *card);
    if (view) Remove(_drawPile, view);
    RefillLanded(_player, {});
    return;
  }
  Remove(_drawPile, view);
  _hand.push_back(view);
  view->rect()->SetParent(hand, true);
  view->SetFaceUp();
  ApplyOpponentMirror(*view);
  view->SetScale(CARDSCALE);
  view->ReparentAndTweenPosition(
      *hand, _lastDroppedCardPos, FrameBasedDuration(),
      [player = _player, view] { RefillLanded(player, view); },
      [] { WithSound([](SoundManager& sound) { sound.PlayCardSlidingSound(); }); });
  StartRotationTween(*view);
  setTopCardActive(_drawPile);
}

// The target is the center pile whose id equals this player's. The view leaves the list before the
// pile is checked, so a missing pile cannot leave a drawn card listed. The landing captures the
// player separately from the seat: the score needs the seat, the hand-back does not.
void UIPlayer::OnDrawCardToCenterPile(const CardPtr& card) {
  platform::Ref<UICard> view = Find(_drawPile, card);
  if (view) Remove(_drawPile, view);
  platform::SceneObject* pile = CenterPileRect(_player->playerID());
  if (!view || !pile) {
    LogMissing(*_player, view ? "center pile" : "card view", *card);
    UpdatePlayerStats();
    DrawPileCardLanded(_player);
    return;
  }
  view->SetFaceUp();
  view->ToggleInteractive(false);
  view->SetScale(CARDSCALE);
  view->rect()->SetParent(pile, true);
  ApplyOpponentMirror(*view);
  view->ReparentAndTweenPosition(
      *pile, glm::vec2(0.0f), FrameBasedDuration(),
      [self = Self(), player = _player] {
        if (self) self->UpdatePlayerStats();
        DrawPileCardLanded(player);
      },
      [] { WithSound([](SoundManager& sound) { sound.PlayCardSlidingSound(); }); });
  StartRotationTween(*view);
  setTopCardActive(_drawPile);
}

// No scaling, mirroring or rotation tween here: the view was given all three when it entered the
// hand.
void UIPlayer::OnDrawCardFromHandToCenterPile(const CardPtr& card) {
  platform::Ref<UICard> view = Find(_hand, card);
  // The card has left the hand: so does its view, or the hand would list a card it no
  // longer holds.
  if (view) Remove(_hand, view);
  platform::SceneObject* pile = CenterPileRect(_player->playerID());
  if (!view || !pile) {
    LogMissing(*_player, view ? "center pile" : "card view", *card);
    HandCardLanded(_player);
    return;
  }
  view->SetFaceUp();
  view->ToggleInteractive(false);
  view->rect()->SetParent(pile, true);
  view->ReparentAndTweenPosition(
      *pile, glm::vec2(0.0f), FrameBasedDuration(), [player = _player] { HandCardLanded(player); },
      [] { WithSound([](SoundManager& sound) { sound.PlayCardSlidingSound(); }); });
}

// The slot is read before the reparenting, because an anchored position is relative to the parent.
// The landing only plays a sound and changes no player flag. Without a pile the view still leaves
// the hand, and the score is refreshed even when no view was found.
void UIPlayer::OnValidAIMove(const CardPtr& droppedCard, int32_t centerPileId) {
  platform::SceneObject* pile = CenterPileRect(centerPileId);
  platform::Ref<UICard> view = Find(_hand, droppedCard);
  if (view) {
    // The replacement card goes to the slot this one leaves.
    _lastDroppedCardPos = AnchoredPosition(*view->rect());
    Remove(_hand, view);
    if (pile) {
      view->ToggleInteractive(false);
      view->ReparentAndTweenPosition(
          *pile, glm::vec2(0.0f), FrameBasedDuration(),
          [] { WithSound([](SoundManager& sound) { sound.PlayRightCardDropSound(); }); },
          [] { WithSound([](SoundManager& sound) { sound.PlayCardSlidingSound(); }); });
    }
  }
  UpdatePlayerStats();
}

}  // namespace Fenzo

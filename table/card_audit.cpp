#include "table/card_audit.h"

#include <map>

#include "core/fenzo_game.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace Fenzo {

namespace {

std::string Name(const Card& card) {
  return std::string(ToString(card.cardColor())) + " " + ToString(card.cardRank()) + " " +
         ToString(card.cardShape());
}

}  // namespace

std::optional<std::string> FindCardConservationFault(const FenzoGame& game) {
  const auto& players = game.players();
  if (!players[0] || !players[1]) return std::nullopt;

  // Where the model says each card is.
  std::map<const Card*, std::string> place;
  auto put = [&](const CardList& cards, const std::string& where) -> std::optional<std::string> {
    for (const auto& card : cards) {
      auto [it, fresh] = place.emplace(card.get(), where);
      if (!fresh) return Name(*card) + " is both in " + it->second + " and in " + where;
    }
    return std::nullopt;
  };
  for (const auto& player : players) {
    const std::string seat = "seat " + std::to_string(player->playerID());
    if (auto fault = put(player->drawPile(), seat + " draw pile")) return fault;
    if (auto fault = put(player->hand(), seat + " hand")) return fault;
  }
  for (int32_t pile = 0; pile < 2; ++pile) {
    if (auto fault = put(game.centerPile(pile), "center pile " + std::to_string(pile)))
      return fault;
  }
  const size_t dealt = static_cast<size_t>(2 * Game::DRAWPILECOUNT);
  if (place.size() != dealt) {
    return std::to_string(place.size()) + " cards on the table, " + std::to_string(dealt) +
           " dealt";
  }

  // Where the views say each card is.
  std::map<const Card*, std::string> shown;
  auto show = [&](const CardViews& views, const std::string& where) -> std::optional<std::string> {
    for (const auto& ref : views) {
      const UICard* view = ref.get();
      if (!view || !view->card()) return where + " lists a view that is gone";
      auto [it, fresh] = shown.emplace(view->card().get(), where);
      if (!fresh) return Name(*view->card()) + " has views in " + it->second + " and " + where;
    }
    return std::nullopt;
  };
  for (size_t i = 0; i < game.uiPlayers().size() && i < players.size(); ++i) {
    auto* seatView = dynamic_cast<const UIPlayer*>(game.uiPlayers()[i].get());
    if (!seatView) continue;
    const std::string seat = "seat " + std::to_string(i);
    if (auto fault = show(seatView->drawPile(), seat + " draw pile")) return fault;
    if (auto fault = show(seatView->hand(), seat + " hand")) return fault;
  }
  for (int32_t pile = 0; pile < 2; ++pile) {
    const platform::SceneObject* rect = game.GetCenterPileRect(pile);
    if (!rect) continue;
    const std::string where = "center pile " + std::to_string(pile);
    for (const platform::SceneObject* child : rect->children()) {
      const UICard* view = child->GetComponent<UICard>();
      if (!view || !view->card() || child->destroyRequested()) continue;
      auto [it, fresh] = shown.emplace(view->card().get(), where);
      if (!fresh) return Name(*view->card()) + " has views in " + it->second + " and " + where;
    }
  }
  for (const auto& [card, where] : place) {
    auto it = shown.find(card);
    if (it == shown.end()) return Name(*card) + " in " + where + " has no view";
    if (it->second != where)
      return Name(*card) + " is in " + where + " but its view is in " + it->second;
  }
  return std::nullopt;
}

}  // namespace Fenzo

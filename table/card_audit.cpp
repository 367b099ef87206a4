/*
 * Checks a match in two passes and stops at the first fault. The first pass maps each card to its
 * place in the model and compares their number with the number dealt; the second maps the cards
 * behind the views to where those views are. Finally each model place is looked up among the
 * views. Model and views change in separate steps during a move, so the audit belongs between
 * moves, not inside one.
 */
#include "table/card_audit.h"

#include <cstdint>
#include <unordered_map>

#include "core/fenzo_game.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace Fenzo {

namespace {

std::string Name(const Card& card) {
  return std::string(ToString(card.cardColor())) + " " + ToString(card.cardRank()) + " " +
         ToString(card.cardShape());
}

// A place a card can be in; spelt out only for a fault (every match end is audited).
struct Place {
  enum Kind : uint8_t { DrawPile, Hand, CenterPile } kind;
  uint8_t index;  // the seat, or the center pile
  // Compares kind and index together, so a card in the right kind of place at the wrong seat still
  // differs.
  bool operator==(const Place&) const = default;
};

std::string Describe(Place place) {
  switch (place.kind) {
    case Place::DrawPile:
      return "seat " + std::to_string(place.index) + " draw pile";
    case Place::Hand:
      return "seat " + std::to_string(place.index) + " hand";
    case Place::CenterPile:
      break;
  }
  return "center pile " + std::to_string(place.index);
}

using Places = std::unordered_map<const Card*, Place>;

}  // namespace

std::optional<std::string> FindCardConservationFault(const FenzoGame& game) {
  const auto& players = game.players();
  // Without both players there is nothing to audit yet, which counts as no fault.
  if (!players[0] || !players[1]) return std::nullopt;
  const size_t dealt = static_cast<size_t>(2 * Game::DRAWPILECOUNT);

  // Where the model says each card is.
  Places place;
  place.reserve(dealt);
  auto put = [&](const CardList& cards, Place where) -> std::optional<std::string> {
    for (const auto& card : cards) {
      // Cards are told apart by address, not by face. emplace keeps the first entry, so on a
      // duplicate it->second is still the earlier place; the same card twice in one list is caught
      // too.
      auto [it, fresh] = place.emplace(card.get(), where);
      if (!fresh) {
        return Name(*card) + " is both in " + Describe(it->second) + " and in " + Describe(where);
      }
    }
    return std::nullopt;
  };
  for (const auto& player : players) {
    const auto seat = static_cast<uint8_t>(player->playerID());
    if (auto fault = put(player->drawPile(), {Place::DrawPile, seat})) return fault;
    if (auto fault = put(player->hand(), {Place::Hand, seat})) return fault;
  }
  for (uint8_t pile = 0; pile < 2; ++pile) {
    if (auto fault = put(game.centerPile(pile), {Place::CenterPile, pile})) return fault;
  }
  // Duplicates have already returned above, so the size is the number of distinct cards, and a
  // lost card shows up as a smaller count.
  if (place.size() != dealt) {
    return std::to_string(place.size()) + " cards on the table, " + std::to_string(dealt) +
           " dealt";
  }

  // Where the views say each card is.
  Places shown;
  shown.reserve(dealt);
  auto show = [&](const CardViews& views, Place where) -> std::optional<std::string> {
    for (const auto& ref : views) {
      const UICard* view = ref.get();
      // A seat's list must hold live views only, unlike a center pile's children below, where
      // objects without a card are passed over.
      if (!view || !view->card()) return Describe(where) + " lists a view that is gone";
      auto [it, fresh] = shown.emplace(view->card().get(), where);
      if (!fresh) {
        return Name(*view->card()) + " has views in " + Describe(it->second) + " and " +
               Describe(where);
      }
    }
    return std::nullopt;
  };
  for (size_t i = 0; i < game.uiPlayers().size() && i < players.size(); ++i) {
    auto* seatView = dynamic_cast<const UIPlayer*>(game.uiPlayers()[i].get());
    if (!seatView) continue;
    // The seat is the list position here but playerID() in the model pass, so the comparison
    // relies on player i having ID i.
    const auto seat = static_cast<uint8_t>(i);
    if (auto fault = show(seatView->drawPile(), {Place::DrawPile, seat})) return fault;
    if (auto fault = show(seatView->hand(), {Place::Hand, seat})) return fault;
  }
  for (uint8_t pile = 0; pile < 2; ++pile) {
    const platform::SceneObject* rect = game.GetCenterPileRect(pile);
    if (!rect) continue;
    const Place where{Place::CenterPile, pile};
    for (const platform::SceneObject* child : rect->children()) {
      const UICard* view = child->GetComponent<UICard>();
      // A view waiting to be destroyed no longer counts, so it cannot clash with another view of
      // the same card.
      if (!view || !view->card() || child->destroyRequested()) continue;
      auto [it, fresh] = shown.emplace(view->card().get(), where);
      if (!fresh) {
        return Name(*view->card()) + " has views in " + Describe(it->second) + " and " +
               Describe(where);
      }
    }
  }
  // The map has no fixed order, so with several mismatches any one of them may be reported.
  for (const auto& [card, where] : place) {
    auto it = shown.find(card);
    if (it == shown.end()) return Name(*card) + " in " + Describe(where) + " has no view";
    // For example, a card the model has on center pile 1 while seat 0's hand still lists its view
    // is reported with both places.
    if (it->second != where)
      return Name(*card) + " is in " + Describe(where) + " but its view is in " +
             Describe(it->second);
  }
  return std::nullopt;
}

}  // namespace Fenzo

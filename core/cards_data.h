#pragma once
// The card catalogue: the cards that make up the deck, in the order the deck creates them,
// and the art the card views are drawn with. Loaded from a JSON asset (assets/cards.json):
//
//   {"cards": [{"shape": "Star", "rank": "One", "color": "Yellow"}, ...],
//    "assets": {"symbols": {"Star": "cards/star.svg", ...},
//               "colors": {"Yellow": "#f2c230", ...},
//               "marks": {"Yellow": "cards/mark_yellow.svg", ...},
//               "templates": {"One": "card_one", ...}}}
//
// A catalogue that cannot fill two draw piles is refused when it is loaded.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/card.h"
#include "platform/color.h"
#include "platform/component_registry.h"

namespace Fenzo {

class CardsData {
 public:
  struct CardData {
    CardShape _cardShape;
    CardRank _cardRank;
    CardColor _cardColor;
    CardShape cardShape() const { return _cardShape; }
    CardRank cardRank() const { return _cardRank; }
    CardColor cardColor() const { return _cardColor; }
  };

  class CardAssets {
   public:
    // The tint of a card colour; opaque white for a value outside the enumeration.
    platform::Color GetColor(CardColor color) const;
    // The mark of a card colour, the cue that does not rest on hue; "" (none) for a value outside
    // the enumeration.
    const std::string& GetColorMark(CardColor color) const;
    // The card-view template of a count; "" (none) for a value outside the enumeration.
    const std::string& GetUICardPrefab(CardRank cardRank) const;
    // The symbol picture of a shape; "" (none) for a value outside the enumeration.
    const std::string& GetSprite(CardShape cardShape) const;

   private:
    friend class CardsData;
    std::array<std::string, 6> symbols_;
    std::array<platform::Color, 6> colors_;
    std::array<std::string, 6> marks_;
    std::array<std::string, 5> templates_;
  };

  static constexpr size_t kMinimumCards = 60;  // two draw piles of 30

  // Throws std::invalid_argument naming what is wrong.
  static std::shared_ptr<const CardsData> FromJson(const std::string& text);

  const std::vector<CardData>& cardsData() const { return _cardsData; }
  const CardAssets& cardAssets() const { return _cardAssets; }

 private:
  std::vector<CardData> _cardsData;
  CardAssets _cardAssets;
};

}  // namespace Fenzo

template <>
struct platform::AssetTraits<Fenzo::CardsData> {
  static std::shared_ptr<const Fenzo::CardsData> Load(const std::string&,
                                                      const std::string& bytes) {
    return Fenzo::CardsData::FromJson(bytes);
  }
};

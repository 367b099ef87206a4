/*
 * Turns the JSON text of the card catalogue into a read-only CardsData and answers lookups into
 * its art tables. FromJson checks and fills in one pass, the deck list first and then the four
 * tables, and throws at the first fault, so a half-filled catalogue never reaches a caller. Names
 * go through the ToString functions of the card enumerations, so one spelling serves both as a
 * value in the deck list and as a key in the tables. The lookups index arrays by enumerator value,
 * which relies on the enumerators counting up from zero without gaps.
 */
#include "core/cards_data.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Fenzo {
namespace {

// N must be the number of enumerators in E, because the candidates tried are exactly 0 to N - 1.
// The match is exact, including case; a value that is not a string, such as the null passed for a
// missing key, goes straight to the error.
template <typename E, size_t N>
E ParseName(const nlohmann::json& value, const char* what) {
  if (value.is_string()) {
    std::string name = value.get<std::string>();
    for (size_t i = 0; i < N; ++i) {
      if (name == ToString(static_cast<E>(i))) return static_cast<E>(i);
    }
  }
  throw std::invalid_argument(std::string("unknown ") + what + " " + value.dump());
}

// N is deduced from the array being filled, so the array's size decides how many names the table
// must have. Names beyond those are ignored.
template <typename E, size_t N, typename T, typename Read>
void ReadTable(const nlohmann::json& table, const char* what, std::array<T, N>& out, Read read) {
  if (!table.is_object()) throw std::invalid_argument(std::string(what) + " must be an object");
  for (size_t i = 0; i < N; ++i) {
    const char* name = ToString(static_cast<E>(i));
    // Indexing a const JSON object with an absent key is undefined, so presence has to be checked
    // before the read below.
    if (!table.contains(name)) throw std::invalid_argument(std::string(what) + " lacks " + name);
    out[i] = read(table[name]);
  }
}

platform::Color ReadColor(const nlohmann::json& value) {
  // A value that is not a string becomes nullopt, so it ends in the same error as a string that
  // does not parse.
  auto color = value.is_string() ? platform::ParseHexColor(value.get_ref<const std::string&>())
                                 : std::nullopt;
  if (!color) {
    throw std::invalid_argument("colour " + value.dump() + " is not " + platform::kHexColorForms);
  }
  return *color;
}

std::string ParseText(const nlohmann::json& value) {
  if (!value.is_string()) throw std::invalid_argument(value.dump() + " is not a text");
  return value.get<std::string>();
}

}  // namespace

platform::Color CardsData::CardAssets::GetColor(CardColor color) const {
  // A negative value turns into a huge size_t, so the single upper-bound test rejects values on
  // both sides of the range.
  auto i = static_cast<size_t>(color);
  return i < colors_.size() ? colors_[i] : platform::Color{1, 1, 1, 1};
}

const std::string& CardsData::CardAssets::GetColorMark(CardColor color) const {
  // Static because the function returns a reference: the fallback has to outlive the call.
  static const std::string none;
  auto i = static_cast<size_t>(color);
  return i < marks_.size() ? marks_[i] : none;
}

const std::string& CardsData::CardAssets::GetUICardPrefab(CardRank cardRank) const {
  static const std::string none;
  auto i = static_cast<size_t>(cardRank);
  return i < templates_.size() ? templates_[i] : none;
}

const std::string& CardsData::CardAssets::GetSprite(CardShape cardShape) const {
  static const std::string none;
  auto i = static_cast<size_t>(cardShape);
  return i < symbols_.size() ? symbols_[i] : none;
}

std::shared_ptr<const CardsData> CardsData::FromJson(const std::string& text) {
  // With exceptions switched off, malformed text gives a discarded value instead of the library's
  // parse error, and the check below reports it as std::invalid_argument.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    throw std::invalid_argument("the card catalogue is not a JSON object");
  }
  auto data = std::make_shared<CardsData>();
  if (!json.contains("cards") || !json["cards"].is_array()) {
    throw std::invalid_argument("the card catalogue has no \"cards\" array");
  }
  for (auto& card : json["cards"]) {
    if (!card.is_object()) throw std::invalid_argument("a card entry is not an object");
    data->_cardsData.push_back(
        CardData{ParseName<CardShape, 6>(card.value("shape", nlohmann::json()), "shape"),
                 ParseName<CardRank, 5>(card.value("rank", nlohmann::json()), "rank"),
                 ParseName<CardColor, 6>(card.value("color", nlohmann::json()), "colour")});
  }
  // Entries are counted as listed, duplicates included: 59 are refused, 60 are enough.
  if (data->_cardsData.size() < kMinimumCards) {
    throw std::invalid_argument("the card catalogue lists " +
                                std::to_string(data->_cardsData.size()) +
                                " cards; two draw piles need " + std::to_string(kMinimumCards));
  }
  // Checked here: reading a table out of anything but an object would throw the JSON
  // library's own error instead of the catalogue's.
  if (!json.contains("assets") || !json["assets"].is_object()) {
    throw std::invalid_argument("the card catalogue has no \"assets\" object");
  }
  const auto& assets = json["assets"];
  ReadTable<CardShape>(assets.value("symbols", nlohmann::json()), "symbols",
                       data->_cardAssets.symbols_, ParseText);
  ReadTable<CardColor>(assets.value("colors", nlohmann::json()), "colors",
                       data->_cardAssets.colors_, ReadColor);
  ReadTable<CardColor>(assets.value("marks", nlohmann::json()), "marks", data->_cardAssets.marks_,
                       ParseText);
  ReadTable<CardRank>(assets.value("templates", nlohmann::json()), "templates",
                      data->_cardAssets.templates_, ParseText);
  return data;
}

}  // namespace Fenzo

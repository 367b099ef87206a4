/*
 * Turns the avatar catalogue's JSON text into lists of loaded sprites and answers lookups by
 * index. FromJson passes three keys through ReadList, which throws at the first problem, so a
 * caller gets a complete catalogue or an exception.
 */
#include "home/profiel_pictures.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Fenzo {

namespace {

std::vector<platform::ui::SpriteRef> ReadList(const nlohmann::json& file, const char* key) {
  if (!file.contains(key) || !file[key].is_array() || file[key].empty()) {
    throw std::runtime_error(std::string("\"") + key + "\" must be a non-empty list of pictures");
  }
  std::vector<platform::ui::SpriteRef> sprites;
  for (const auto& name : file[key]) {
    if (!name.is_string())
      throw std::runtime_error(std::string("\"") + key + "\" holds a non-text");
    sprites.push_back(platform::ui::LoadSprite(name.get<std::string>()));
  }
  return sprites;
}

}  // namespace

std::shared_ptr<const ProfielPictures> ProfielPictures::FromJson(const std::string& text) {
  // With exceptions switched off, a syntax error gives a discarded value, which is not an object,
  // so it ends in the same throw as a wrong top-level type.
  nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (!file.is_object()) throw std::runtime_error("the avatar catalogue is not a JSON object");
  auto pictures = std::make_shared<ProfielPictures>();
  pictures->avatarSprites = ReadList(file, "avatarSprites");
  pictures->AIFemaleAvatars = ReadList(file, "AIFemaleAvatars");
  pictures->AIMaleAvatars = ReadList(file, "AIMaleAvatars");
  // The map holds copies, so it is filled after both lists are read.
  pictures->_aiAvatars["Male"] = pictures->AIMaleAvatars;
  pictures->_aiAvatars["Female"] = pictures->AIFemaleAvatars;
  return pictures;
}

platform::ui::SpriteRef ProfielPictures::AvatarAt(int index) const {
  // With 3 avatars, 0 to 2 give a sprite; -1 and 3 give nullptr.
  if (index < 0 || static_cast<size_t>(index) >= avatarSprites.size()) return nullptr;
  return avatarSprites[static_cast<size_t>(index)];
}

}  // namespace Fenzo

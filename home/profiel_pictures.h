#pragma once
// The avatar catalogue, one data asset shared by the home screen, the match controller and the
// seat views: the local player's avatars (the stored "PlayerPic" indexes them) and the
// computer opponent's avatars under the gender keys "Female" and "Male".
//
// assets/avatars.json: {"avatarSprites": [...], "AIFemaleAvatars": [...],
// "AIMaleAvatars": [...]}, each a list of picture names under assets/.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component_registry.h"
#include "platform/ui/sprite.h"

namespace Fenzo {

class ProfielPictures {
 public:
  // Throws std::runtime_error for a malformed file or an empty list.
  static std::shared_ptr<const ProfielPictures> FromJson(const std::string& text);

  std::vector<platform::ui::SpriteRef> avatarSprites;
  std::vector<platform::ui::SpriteRef> AIFemaleAvatars;
  std::vector<platform::ui::SpriteRef> AIMaleAvatars;

  // The opponent's avatars by gender key ("Female", "Male").
  const std::map<std::string, std::vector<platform::ui::SpriteRef>>& GetAllAIAvatars() const {
    return _aiAvatars;
  }
  // The player's avatar at `index`, or nullptr outside the list.
  platform::ui::SpriteRef AvatarAt(int index) const;

 private:
  std::map<std::string, std::vector<platform::ui::SpriteRef>> _aiAvatars;
};

}  // namespace Fenzo

template <>
struct platform::AssetTraits<Fenzo::ProfielPictures> {
  static std::shared_ptr<const Fenzo::ProfielPictures> Load(const std::string&,
                                                            const std::string& bytes) {
    return Fenzo::ProfielPictures::FromJson(bytes);
  }
};

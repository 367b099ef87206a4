#pragma once
// A picture: an SVG file under assets/, drawn at whatever pixel size it appears on screen.
// Game code names pictures; the display rasterises and caches them.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/component_registry.h"

namespace platform::ui {

class Sprite {
 public:
  Sprite(std::string name, std::string bytes, glm::vec2 size)
      : name_(std::move(name)), bytes_(std::move(bytes)), size_(size) {}

  // The asset name, e.g. "cards/star.svg"; also the key of every raster made from it.
  const std::string& name() const { return name_; }
  const std::string& bytes() const { return bytes_; }
  // The picture's own size in its own units (what its file says); gives its aspect ratio.
  glm::vec2 size() const { return size_; }

 private:
  std::string name_;
  std::string bytes_;
  glm::vec2 size_;
};

using SpriteRef = std::shared_ptr<const Sprite>;

// A picture made from the bytes of its file; throws std::runtime_error when they are no
// picture.
SpriteRef MakeSprite(const std::string& name, std::string bytes);

// The picture under assets/ with this name, loaded once per run; nullptr (and a log line) when
// it cannot be read. Any thread: a scene may be built ahead while the window opens.
SpriteRef LoadSprite(const std::string& name);

}  // namespace platform::ui

// Scenes name pictures as {"asset": "cards/star.svg"}.
template <>
struct platform::AssetTraits<platform::ui::Sprite> {
  static std::shared_ptr<const platform::ui::Sprite> Load(const std::string& name,
                                                          const std::string& bytes) {
    return platform::ui::MakeSprite(name, bytes);
  }
};

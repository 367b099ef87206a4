#include "platform/ui/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/assets.h"
#include "platform/log.h"

namespace platform::ui {

namespace {

// A number attribute of the root <svg> element, in pixels: "250", "250px"; nothing for other
// units or when it is missing.
std::optional<float> RootNumber(std::string_view root, std::string_view attribute) {
  std::string key = " " + std::string(attribute) + "=\"";
  size_t at = root.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  size_t end = root.find('"', at);
  if (end == std::string_view::npos) return std::nullopt;
  std::string text(root.substr(at, end - at));
  char* rest = nullptr;
  float value = std::strtof(text.c_str(), &rest);
  if (rest == text.c_str() || !(value > 0) || (*rest && std::string_view(rest) != "px")) {
    return std::nullopt;
  }
  return value;
}

// The picture's own size from its root element's width and height, read from the text: a
// full rasterisation just to learn the size costs a screen-sized picture tens of milliseconds.
std::optional<glm::vec2> DeclaredSize(const std::string& bytes) {
  size_t start = bytes.find("<svg");
  if (start == std::string::npos) return std::nullopt;
  size_t end = bytes.find('>', start);
  if (end == std::string::npos) return std::nullopt;
  std::string_view root(bytes.data() + start, end - start);
  auto width = RootNumber(root, "width");
  auto height = RootNumber(root, "height");
  if (!width || !height) return std::nullopt;
  return glm::vec2(*width, *height);
}

}  // namespace

SpriteRef MakeSprite(const std::string& name, std::string bytes) {
  if (auto declared = DeclaredSize(bytes)) {
    return std::make_shared<const Sprite>(name, std::move(bytes), *declared);
  }
  // Otherwise the size comes from rasterising the picture once at its own size.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = stream ? IMG_LoadSizedSVG_RW(stream, 0, 0) : nullptr;
  if (stream) SDL_RWclose(stream);
  if (!surface) {
    throw std::runtime_error("not an SVG picture: " + std::string(SDL_GetError()));
  }
  glm::vec2 size(static_cast<float>(surface->w), static_cast<float>(surface->h));
  SDL_FreeSurface(surface);
  if (size.x <= 0 || size.y <= 0) throw std::runtime_error("the picture has no size");
  return std::make_shared<const Sprite>(name, std::move(bytes), size);
}

SpriteRef LoadSprite(const std::string& name) {
  static std::map<std::string, SpriteRef, std::less<>> loaded;
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  auto bytes = assets::Read(name);
  if (!bytes) {
    log::Write("Picture not found: " + name);
    return nullptr;
  }
  try {
    SpriteRef sprite = MakeSprite(name, std::move(*bytes));
    loaded.emplace(name, sprite);
    return sprite;
  } catch (const std::exception& e) {
    log::Write("Picture " + name + " cannot be used: " + e.what());
    return nullptr;
  }
}

}  // namespace platform::ui

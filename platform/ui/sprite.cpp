#include "platform/ui/sprite.h"

#include <SDL.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/assets.h"
#include "platform/game_files.h"
#include "platform/log.h"
#include "platform/ui/svg_text.h"
#include "platform/video/image_library.h"

namespace platform::ui {

SpriteRef MakeSprite(const std::string& name, std::string bytes) {
  // The size is read from the text: a full rasterisation just to learn it costs a screen-sized
  // picture tens of milliseconds.
  if (auto declared = SvgDeclaredSize(bytes)) {
    return std::make_shared<const Sprite>(name, std::move(bytes), *declared);
  }
  // Otherwise the size comes from rasterising the picture once at its own size. Bytes that are
  // no SVG text never reach the image library, which keeps a little memory for each refusal.
  if (bytes.find("<svg") == std::string::npos) throw std::runtime_error("not an SVG picture");
  if (bytes.rfind("</svg") == std::string::npos)
    throw std::runtime_error("the picture is cut short");
  const video::ImageLibrary* images = video::LoadImages();
  SDL_RWops* stream =
      images ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())) : nullptr;
  SDL_Surface* surface = stream ? images->LoadSizedSVG_RW(stream, 0, 0) : nullptr;
  if (stream) SDL_RWclose(stream);
  if (!surface) {
    throw std::runtime_error("not an SVG picture: " + std::string(SDL_GetError()));
  }
  glm::vec2 size(static_cast<float>(surface->w), static_cast<float>(surface->h));
  SDL_FreeSurface(surface);
  if (size.x <= 0 || size.y <= 0) throw std::runtime_error("the picture has no size");
  return std::make_shared<const Sprite>(name, std::move(bytes), size);
}

namespace {

// A picture the game can do without (an avatar) shows a visible placeholder instead.
SpriteRef StandInFor(const std::string& name) {
  if (!game_files::CanDoWithout(name, game_files::Kind::Picture)) return nullptr;
  return MakeSprite(name, game_files::StandInPicture());
}

// Failures are remembered too: a picture that cannot be used is tried once per run, not once per
// card that shows it. Keyed by where the file came from, as the scene's assets are.
// By asset root, then by name: a match asks for its card pictures hundreds of times, and a
// key spelt out of both would be a string made and compared, long shared prefix and all, each
// time.
struct LoadedSprites {
  using ByName = std::map<std::string, SpriteRef, std::less<>>;
  std::mutex mutex;
  std::map<std::string, ByName, std::less<>> byRoot;
};

LoadedSprites& Loaded() {
  static LoadedSprites loaded;
  return loaded;
}

}  // namespace

SpriteRef LoadSprite(const std::string& name) {
  const std::string& root = assets::Root();
  LoadedSprites& loaded = Loaded();
  std::lock_guard lock(loaded.mutex);
  auto rootIt = loaded.byRoot.find(root);
  if (rootIt == loaded.byRoot.end())
    rootIt = loaded.byRoot.emplace(root, LoadedSprites::ByName{}).first;
  LoadedSprites::ByName& byName = rootIt->second;
  if (auto it = byName.find(name); it != byName.end()) return it->second;
  SpriteRef& sprite = byName[name];
  auto bytes = assets::Read(name);
  if (!bytes) {
    if (!game_files::WasReported(name)) log::Write("Picture not found: " + name);
    sprite = StandInFor(name);
    return sprite;
  }
  try {
    sprite = MakeSprite(name, std::move(*bytes));
  } catch (const std::exception& e) {
    if (!game_files::WasReported(name)) {
      log::Write("Picture " + name + " cannot be used: " + e.what());
    }
    sprite = StandInFor(name);
  }
  return sprite;
}

}  // namespace platform::ui

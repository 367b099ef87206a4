#pragma once
// A picture in a rectangle, tinted by the graphic's colour (colour and alpha multiply the
// picture's own). Stretched to the rectangle, or fitted inside it keeping its aspect ratio.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform::ui {

// The largest rectangle of the shape `own` inside `rect`, centred.
Rect FitKeepingAspect(const Rect& rect, glm::vec2 own);

class Image : public Graphic {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  // The picture under assets/ with this name (none when it cannot be loaded).
  void SetSprite(const std::string& assetName) { sprite_ = LoadSprite(assetName); }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  void PopulateMesh(Mesh& mesh) const override;
  const Sprite* picture() const override { return sprite_.get(); }

  static void DeclareFields(Fields<Image>& f) {
    DeclareGraphicFields(f);
    f.Add("sprite", &Image::sprite_).Add("preserveAspect", &Image::preserveAspect_);
  }

 private:
  SpriteRef sprite_;
  bool preserveAspect_ = false;
};

}  // namespace platform::ui

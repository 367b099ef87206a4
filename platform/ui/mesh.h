#pragma once
// What a graphic draws: quads in the graphic's own space, each with the part of its picture
// (texture coordinates from 0 to 1, origin at the picture's bottom left) and a colour.

#include <vector>

#include "platform/color.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

struct MeshQuad {
  Rect position;
  Rect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
  Color color;
  bool operator==(const MeshQuad&) const = default;
};

class Mesh {
 public:
  void Clear() { quads_.clear(); }
  void AddQuad(const Rect& position, const Color& color, const Rect& uv = {{0, 0}, {1, 1}}) {
    quads_.push_back(MeshQuad{position, uv, color});
  }
  bool empty() const { return quads_.empty(); }
  const std::vector<MeshQuad>& quads() const { return quads_; }

 private:
  std::vector<MeshQuad> quads_;
};

}  // namespace platform::ui

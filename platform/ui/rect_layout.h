#pragma once
// Anchored rectangles of the 2D interface, laid out against their parent's rectangle:
//   the parent's rectangle in its own space runs from -parentSize * parentPivot;
//   the anchor points are anchorMin and anchorMax as fractions of that rectangle;
//   size = (anchor distance) + sizeDelta, so with coinciding anchors sizeDelta is the size;
//   the pivot lands at anchorMin point + anchor distance * pivot + anchoredPosition.
// Rotation and scale apply about the pivot, which is the origin of the object's own space.

#include <glm/glm.hpp>
#include <string_view>

namespace platform::ui {

// An axis-aligned rectangle, y up.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  bool operator==(const Rect&) const = default;
};

struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Size of the rectangle inside a parent rectangle.
  glm::vec2 Size(const Rect& parent) const {
    return (parent.size() * (anchorMax - anchorMin)) + sizeDelta;
  }
  // Where the pivot lies in the parent's space.
  glm::vec2 PivotPosition(const Rect& parent) const {
    glm::vec2 anchorLow = parent.min + parent.size() * anchorMin;
    glm::vec2 anchorHigh = parent.min + parent.size() * anchorMax;
    return anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  }
  // The anchoredPosition that puts the pivot at `pivotPosition` in the parent's space.
  glm::vec2 AnchoredPositionFor(const Rect& parent, glm::vec2 pivotPosition) const {
    return pivotPosition - (PivotPosition(parent) - anchoredPosition);
  }
  // The rectangle in the object's own space for a given size.
  Rect LocalRect(glm::vec2 size) const { return Rect{-size * pivot, size - size * pivot}; }
  // The field a scene file's "rect" key names ("anchorMin", "anchorMax", "pivot", "pos",
  // "size"); nullptr for any other key.
  glm::vec2* FieldNamed(std::string_view key) {
    return key == "anchorMin"   ? &anchorMin
           : key == "anchorMax" ? &anchorMax
           : key == "pivot"     ? &pivot
           : key == "pos"       ? &anchoredPosition
           : key == "size"      ? &sizeDelta
                                : nullptr;
  }
};

}  // namespace platform::ui

/*
 * Turns the tree of interface nodes into a flat list of textured quads in paint order, drops those
 * that later ones hide, and plays the list through SDL's renderer. BuildDrawList walks the
 * canvases and hands each enabled graphic to the text, clip or plain path; these place the quad on
 * screen, fetch its raster from the caches in the DrawContext and append a DrawItem. Node masks
 * are applied right after a node's own quads are added, and CullHidden runs last, when all covers
 * are final. World space has y up and the screen y down, so each conversion subtracts from the
 * screen height. RenderDrawList and PixelsOf only read the finished list.
 */
#include "platform/video/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/text_label.h"
#include "platform/ui/affine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/vector_clip.h"

namespace platform::video {
namespace {

using ui::Affine2;
using ui::Rect;

// Where a quad of an object's own space lands on screen.
struct Placement {
  // Screen pixels with y down, before any turn: SDL turns this rectangle about its middle by
  // `angle`.
  SDL_FRect destination;
  double angle;
  SDL_RendererFlip flip;
  // The unrounded size in pixels, from which AddClip and AddGraphic choose the raster size to ask
  // for.
  glm::vec2 pixelSize;
};

// Maps the quad's two edges to world space and reads size, turn and mirroring from them. Only a
// turned and mirrored rectangle can be expressed: a sheared quad keeps its edge lengths and the
// direction of its x edge, but not its slant. When it returns false, `out` is left untouched.
bool Place(const Affine2& world, const Rect& local, int screenHeight, Placement& out) {
  glm::vec2 size = local.size();
  glm::vec2 xAxis = world.ApplyToVector({size.x, 0.0f});
  glm::vec2 yAxis = world.ApplyToVector({0.0f, size.y});
  // The signed area in square pixels: its sign tells whether the transform mirrors, and near zero
  // the quad has collapsed to a line or point.
  float area = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  if (!(std::abs(area) > 1e-6f)) return false;  // nothing to see (also NaN)
  bool mirrored = area < 0.0f;
  // A mirrored quad is described as a horizontal flip followed by a turn, so its x edge is
  // reversed before the angle is measured. Mirroring only y gives xAxis (w, 0) and facing (-w, 0):
  // a half turn plus a horizontal flip, which is a vertical flip.
  glm::vec2 facing = mirrored ? -xAxis : xAxis;
  // Negated because atan2 counts anticlockwise with y up, while SDL turns clockwise on screen.
  double angle = -glm::degrees(std::atan2(facing.y, facing.x));
  // Snapped to exactly zero because the upright fast paths, here and in the renderer, test `angle
  // == 0.0`; rounding noise in the matrix would miss them.
  if (std::abs(angle) < 0.01) angle = 0.0;
  glm::vec2 centre = world.Apply(local.center());
  float width = glm::length(xAxis);
  float height = glm::length(yAxis);
  // With a screen 960 high, a quad 40 high centred at world y 900 gets its top at 960 - 900 - 20 =
  // 40.
  out.destination =
      SDL_FRect{centre.x - width * 0.5f,
                static_cast<float>(screenHeight) - centre.y - height * 0.5f, width, height};
  out.angle = angle;
  out.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  out.pixelSize = {width, height};
  return true;
}

// Rounds to nearest after clamping: 0.5 becomes 127.5 and then 128, and 1.2 becomes 255.
Uint8 ToByte(float value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// What the software renderer paints of an upright quad: it truncates the destination to
// whole pixels.
SDL_Rect Painted(const SDL_FRect& d) {
  return SDL_Rect{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                  static_cast<int>(d.h)};
}

// What an upright quad at full alpha paints opaque: all of it for an opaque texture, else the
// opaque runs of its raster's rows when the whole raster is copied 1:1 at whole pixels.
void SetCover(DrawItem& item, const CachedTexture& texture) {
  const SDL_FRect& d = item.destination;
  if (texture.opaque) {
    item.cover = Painted(d);
    return;
  }
  // The rows are measured in raster pixels, so they hold on screen only when one raster pixel
  // lands on exactly one screen pixel: the whole source, no scaling and no fractional position.
  bool wholeOneToOne =
      item.source.x == 0 && item.source.y == 0 && item.source.w == texture.size.x &&
      item.source.h == texture.size.y && d.w == static_cast<float>(texture.size.x) &&
      d.h == static_cast<float>(texture.size.y) && d.x == std::floor(d.x) && d.y == std::floor(d.y);
  if (!wholeOneToOne || texture.opaqueRows.size() != static_cast<size_t>(texture.size.y)) return;
  // Points into the cached texture rather than copying the rows, so that texture must outlive the
  // culling that reads them.
  item.opaqueRows = &texture.opaqueRows;
  item.rowsOrigin = SDL_Point{static_cast<int>(d.x), static_cast<int>(d.y)};
}

// Every pixel a quad may touch, rotated or not, with a pixel to spare.
SDL_Rect Bounds(const DrawItem& item) {
  const SDL_FRect& d = item.destination;
  float halfW = d.w * 0.5f;
  float halfH = d.h * 0.5f;
  // The upright box around a turned one: each half side is the sum of both sides' shares. A 100 x
  // 20 quad turned by 90 degrees has half sides 50 and 10, and ends with 10 and 50.
  if (item.angle != 0.0) {
    double radians = glm::radians(item.angle);
    auto c = static_cast<float>(std::abs(std::cos(radians)));
    auto s = static_cast<float>(std::abs(std::sin(radians)));
    float w = c * halfW + s * halfH;
    float h = s * halfW + c * halfH;
    halfW = w;
    halfH = h;
  }
  float cx = d.x + d.w * 0.5f;
  float cy = d.y + d.h * 0.5f;
  // Rounded outwards and widened by one: an upright quad at x 10, 30 wide, gives 9 to 41.
  int x0 = static_cast<int>(std::floor(cx - halfW)) - 1;
  int y0 = static_cast<int>(std::floor(cy - halfH)) - 1;
  int x1 = static_cast<int>(std::ceil(cx + halfW)) + 1;
  int y1 = static_cast<int>(std::ceil(cy + halfH)) + 1;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// An empty `outer` contains nothing, so an item with an empty cover hides nothing by this test.
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return outer.w > 0 && outer.h > 0 && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

bool SamePlace(const DrawItem& a, const DrawItem& b) {
  return a.source.x == b.source.x && a.source.y == b.source.y && a.source.w == b.source.w &&
         a.source.h == b.source.h && a.destination.x == b.destination.x &&
         a.destination.y == b.destination.y && a.destination.w == b.destination.w &&
         a.destination.h == b.destination.h && a.angle == b.angle && a.flip == b.flip;
}

// Whether every pixel of `box` is one `item` paints opaque.
bool Covers(const DrawItem& item, const SDL_Rect& box) {
  if (Inside(box, item.cover)) return true;
  if (!item.opaqueRows) return false;
  const std::vector<Span>& rows = *item.opaqueRows;
  // The box is moved into the raster's own rows and columns. Each row it crosses must have one
  // opaque run spanning its full width: with left 5 and width 10, a run of 4 to 20 passes and one
  // of 6 to 20 fails.
  int top = box.y - item.rowsOrigin.y;
  int left = box.x - item.rowsOrigin.x;
  if (top < 0 || left < 0 || top + box.h > static_cast<int>(rows.size())) return false;
  for (int y = top; y < top + box.h; ++y) {
    const Span& span = rows[static_cast<size_t>(y)];
    if (span.begin > left || span.end < left + box.w) return false;
  }
  return true;
}

// Besides plain covering, two rasters with the same nonzero outline, drawn at the same place,
// count as hiding one another when the upper one has full alpha. This catches shapes whose edges
// are not opaque, which Covers rejects. An outline of 0 matches nothing.
bool Hides(const DrawItem& above, const DrawItem& below, const SDL_Rect& belowBounds) {
  if (Covers(above, belowBounds)) return true;
  return above.outline != 0 && above.outline == below.outline && above.tint.a == 255 &&
         SamePlace(above, below);
}

// Either sign counts, since atan2 may give 180 or -180 for the same half turn depending on the
// sign of a zero.
bool IsHalfTurn(double angle) {
  return std::abs(std::abs(angle) - 180.0) < 0.01;
}

// Appends at most one item, or none when the alpha rounds to zero, so a caller can't assume that
// `out` grew. The uv rectangle has its origin at the bottom left, whereas the source rectangle
// counts rows from the top.
void Add(const Placement& placement, const CachedTexture& texture, const Rect& uv,
         const Color& color, float alpha, std::vector<DrawItem>& out) {
  Uint8 a = ToByte(color.a * alpha);
  if (a == 0) return;
  DrawItem item;
  item.texture = texture.texture;
  item.serial = texture.serial;
  float w = static_cast<float>(texture.size.x);
  float h = static_cast<float>(texture.size.y);
  // For a texture 200 high, uv y from 0.5 to 1 gives source y 0 and height 100: the upper half.
  item.source = SDL_Rect{static_cast<int>(std::lround(uv.min.x * w)),
                         static_cast<int>(std::lround((1.0f - uv.max.y) * h)),
                         static_cast<int>(std::lround(uv.size().x * w)),
                         static_cast<int>(std::lround(uv.size().y * h))};
  item.destination = placement.destination;
  item.angle = placement.angle;
  item.flip = placement.flip;
  // Upright quads go on whole pixels, and a raster drawn at its own size stays 1:1: crisp.
  if (item.angle == 0.0) {
    // A width of 99.4 for a 100-pixel source becomes 100, which avoids resampling; a difference of
    // a full pixel or more is real scaling and stays.
    SDL_FRect& d = item.destination;
    // A raster keeps its picture's aspect, so one side may be up to a pixel longer than asked.
    if (std::abs(d.w - static_cast<float>(item.source.w)) < 1.0f)
      d.w = static_cast<float>(item.source.w);
    if (std::abs(d.h - static_cast<float>(item.source.h)) < 1.0f)
      d.h = static_cast<float>(item.source.h);
    d.x = std::round(d.x);
    d.y = std::round(d.y);
  }
  item.tint = SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), a};
  // Copying without blending needs an opaque texture at full alpha that is neither turned nor
  // flipped.
  item.blend = !(texture.opaque && a == 255 && item.angle == 0.0 && item.flip == SDL_FLIP_NONE);
  item.outline = texture.outline;
  // Must follow the snapping above, because the cover is computed from the final destination.
  if (a == 255 && item.angle == 0.0 && item.flip == SDL_FLIP_NONE) SetCover(item, texture);
  out.push_back(item);
}

// Gives an all-zero rectangle when the two do not overlap, so callers can test the width and
// height.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

// Cuts the quads added from `first` on to a mask's clip (world space, y up): a quad wholly
// inside is left as it is (and keeps the renderer's fast path), one wholly outside is dropped,
// one across the edge is painted through a clip rectangle.
void ApplyClip(const ui::Rect& clip, int screenHeight, size_t first, std::vector<DrawItem>& out) {
  // The clip is rounded outwards to whole pixels. On a screen 960 high, a clip from y 100.5 to
  // 200.2 has its top at 960 - 201 = 759 and its bottom at 960 - 100 = 860.
  int left = static_cast<int>(std::floor(clip.min.x));
  int top = screenHeight - static_cast<int>(std::ceil(clip.max.y));
  SDL_Rect screenClip{left, top, static_cast<int>(std::ceil(clip.max.x)) - left,
                      screenHeight - static_cast<int>(std::floor(clip.min.y)) - top};
  // Compacts in place: `kept` never passes `i`, so no unread item is overwritten, and items before
  // `first` belong to other nodes and stay as they are.
  size_t kept = first;
  for (size_t i = first; i < out.size(); ++i) {
    DrawItem item = out[i];
    SDL_Rect bounds = Bounds(item);
    if (Inside(bounds, screenClip)) {
      out[kept++] = item;
      continue;
    }
    SDL_Rect visible = Intersection(bounds, screenClip);
    if (visible.w <= 0 || visible.h <= 0) continue;
    item.clipped = true;
    item.clip = screenClip;
    // The item now paints less, so it may hide less. The cover can be cut to the clip, but the
    // rows are shared with the cache and can't be, so they are given up.
    item.cover = Intersection(item.cover, screenClip);
    item.opaqueRows = nullptr;
    out[kept++] = item;
  }
  out.resize(kept);
}

// Draws the label as one quad the size of its text raster, aligned within the label's box, instead
// of stretching the raster over the box.
void AddText(const ui::UiNode& node, const ui::TextLabel& label, const Affine2& world,
             DrawContext& context, std::vector<DrawItem>& out) {
  if (label.text().empty() || label.fontSize() <= 0.0f) return;
  ui::Mesh mesh;
  label.PopulateMesh(mesh);
  if (mesh.empty()) return;
  Rect box = mesh.quads().front().position;
  // Screen pixels per unit of the label's own height, so that a scaled parent yields sharper text
  // rather than a magnified raster.
  float scale = glm::length(world.ApplyToVector({0.0f, 1.0f}));
  float pixels = label.fontSize() * scale;
  // Written as a negated comparison so that NaN is rejected too.
  if (!(pixels >= 1.0f) || pixels > 4096.0f) return;
  // The alignment counts along rows from the top left: 5 gives column 2 and row 1, which is right
  // and vertically centred.
  int column = static_cast<int>(label.alignment()) % 3;
  int row = static_cast<int>(label.alignment()) / 3;
  // The size is rounded up to a whole pixel, with a little slack for float noise: 24.0004 asks for
  // 24, and 24.3 for 25.
  const CachedText& text = context.texts.Get(
      label, box.size(), static_cast<int>(std::ceil(pixels - 1e-3f)), context.frame);
  if (!text.texture.texture) return;

  // Converts the raster's size back to the label's units, since Place applies the world scale
  // again. At 30 raster pixels for a font size of 20, a raster 150 wide is 100 units.
  float perUnit = static_cast<float>(text.rasterPixels) / label.fontSize();  // raster px per unit
  glm::vec2 size = glm::vec2(text.texture.size) / perUnit;
  glm::vec2 low;
  low.x = column == 0   ? box.min.x
          : column == 1 ? box.center().x - size.x * 0.5f
                        : box.max.x - size.x;
  low.y = row == 0 ? box.max.y - size.y : row == 1 ? box.center().y - size.y * 0.5f : box.min.y;
  Placement placement;
  if (!Place(world, Rect{low, low + size}, context.screenHeight, placement)) return;
  Add(placement, text.texture, Rect{{0, 0}, {1, 1}}, label.color(), node.alpha, out);
}

// Packed as 0xRRGGBB. Alpha is left out, so a fade does not change the tint that the raster caches
// are asked for.
uint32_t TintOf(const Color& color) {
  return static_cast<uint32_t>(ToByte(color.r)) << 16 |
         static_cast<uint32_t>(ToByte(color.g)) << 8 | ToByte(color.b);
}

// A clip's frame is rendered at the quad's pixel size with its tint baked in: drawn 1:1 and
// unmodulated, as a settled picture is.
void AddClip(const ui::UiNode& node, const ui::VectorClip& clip, const Affine2& world,
             DrawContext& context, ui::Mesh& mesh, std::vector<DrawItem>& out) {
  mesh.Clear();
  clip.PopulateMesh(mesh);
  if (mesh.empty()) return;
  const ui::MeshQuad& quad = mesh.quads().front();
  Placement placement;
  if (!Place(world, quad.position, context.screenHeight, placement)) return;
  const CachedTexture* texture =
      context.clips.Get(clip, placement.pixelSize, TintOf(quad.color), context.frame);
  if (!texture) return;
  // White keeps the baked-in tint from being applied twice; only alpha is left for drawing time.
  Add(placement, *texture, quad.uv, Color{1.0f, 1.0f, 1.0f, quad.color.a}, node.alpha, out);
}

void AddGraphic(const ui::UiNode& node, const ui::Graphic& graphic, const Affine2& world,
                DrawContext& context, ui::Mesh& mesh, std::vector<DrawItem>& out) {
  mesh.Clear();
  graphic.PopulateMesh(mesh);
  for (size_t i = 0; i < mesh.quads().size(); ++i) {
    const ui::MeshQuad& quad = mesh.quads()[i];
    Placement placement;
    if (!Place(world, quad.position, context.screenHeight, placement)) continue;
    // Upside down and not mirrored: a raster turned once, then copied upright every frame.
    bool halfTurn = IsHalfTurn(placement.angle) && placement.flip == SDL_FLIP_NONE;
    // Plain colours gain too: a rectangle turned by half a turn looks the same, and at angle zero
    // it can be filled directly.
    if (halfTurn) placement.angle = 0.0;
    Rect uv = quad.uv;
    Color color = quad.color;
    const CachedTexture* texture = &context.white;
    if (const ui::Sprite* sprite = graphic.picture()) {
      // A quad may show only part of the picture, but the raster holds all of it: half the width
      // shown 100 pixels wide needs a raster 200 wide. The lower bound avoids dividing by zero.
      glm::vec2 wholePicture = placement.pixelSize / glm::max(quad.uv.size(), glm::vec2(1e-3f));
      // An id for each quad that stays the same between frames. Eight ids per byte of address
      // leave room for more than eight quads, as the ids that follow fall within the same object.
      uint64_t id = reinterpret_cast<uintptr_t>(&graphic) * 8 + i;
      uint32_t tint = TintOf(color);
      auto last = context.lastSizes.find(id);
      bool first = last == context.lastSizes.end();
      // Compared exactly with the size in `lastSizes`, so a picture being scaled is unsettled in
      // each frame that changes it. One not recorded there counts as settled at once.
      bool settled = first || last->second.size == wholePicture;
      bool tintSettled = first || last->second.tint == tint;
      context.sizes[id] = DrawnQuad{wholePicture, tint};
      // While the colour is changing no tint is baked in, and the quad's own colour is applied at
      // drawing time instead; once it holds still, the tint goes into the raster and the colour
      // turns white below.
      texture = context.sprites.Get(*sprite, wholePicture, settled, context.frame, halfTurn,
                                    tintSettled ? tint : kNoTint);
      if (!texture) continue;
      // The turned raster has its corners swapped, so the part shown moves too: uv 0 to 0.25
      // becomes 0.75 to 1.
      if (halfTurn) uv = Rect{glm::vec2(1.0f) - quad.uv.max, glm::vec2(1.0f) - quad.uv.min};
      if (tintSettled) color = Color{1.0f, 1.0f, 1.0f, color.a};
    }
    Add(placement, *texture, uv, color, node.alpha, out);
    // Add may have dropped the quad, so the last item is checked by serial before it is marked as
    // a plain fill.
    if (texture == &context.white && !out.empty() && out.back().serial == texture->serial) {
      out.back().solid = true;
    }
  }
}

// Whether the node paints a plain colour, opaque and upright, over the whole screen: all drawn
// before it is hidden.
bool FillsScreen(const ui::UiNode& node, const DrawContext& context, ui::Mesh& mesh) {
  // Errs towards false, which only costs drawing; a wrong true would lose what lies beneath.
  // Pictures, text and clips are skipped here and left to CullHidden.
  if (node.alpha < 1.0f || node.clipped) return false;
  Affine2 world = Affine2::From(node.world);
  for (ui::Graphic* graphic : node.object->GetComponents<ui::Graphic>()) {
    if (!graphic->enabled() || graphic->picture() || dynamic_cast<ui::TextLabel*>(graphic) ||
        dynamic_cast<ui::VectorClip*>(graphic)) {
      continue;
    }
    mesh.Clear();
    graphic->PopulateMesh(mesh);
    for (const ui::MeshQuad& quad : mesh.quads()) {
      Placement placement;
      if (ToByte(quad.color.a * node.alpha) != 255 ||
          !Place(world, quad.position, context.screenHeight, placement) || placement.angle != 0.0 ||
          placement.flip != SDL_FLIP_NONE) {
        continue;
      }
      // Placed as Add places an upright quad.
      SDL_FRect d = placement.destination;
      d.x = std::round(d.x);
      d.y = std::round(d.y);
      const SDL_Rect painted = Painted(d);
      if (painted.x <= 0 && painted.y <= 0 && painted.x + painted.w >= context.screenWidth &&
          painted.y + painted.h >= context.screenHeight) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// Equal items paint the same pixels. The texture is told apart by its serial, as a pointer may be
// reused for a new texture, and the clip rectangle counts only when it is in use.
bool operator==(const DrawItem& a, const DrawItem& b) {
  return a.serial == b.serial && a.source.x == b.source.x && a.source.y == b.source.y &&
         a.source.w == b.source.w && a.source.h == b.source.h &&
         a.destination.x == b.destination.x && a.destination.y == b.destination.y &&
         a.destination.w == b.destination.w && a.destination.h == b.destination.h &&
         a.angle == b.angle && a.flip == b.flip && a.tint.r == b.tint.r && a.tint.g == b.tint.g &&
         a.tint.b == b.tint.b && a.tint.a == b.tint.a && a.clipped == b.clipped &&
         (!a.clipped || SDL_RectEquals(&a.clip, &b.clip));
}

void BuildDrawList(const Engine& engine, DrawContext& context, std::vector<DrawItem>& out) {
  out.clear();
  ui::Mesh mesh;
  auto add = [&](const ui::UiNode& node) {
    if (node.alpha <= 0.0f) return;
    Affine2 world = Affine2::From(node.world);
    // Marks where this node's quads begin, so that its mask cuts no other node's.
    size_t first = out.size();
    for (ui::Graphic* graphic : node.object->GetComponents<ui::Graphic>()) {
      if (!graphic->enabled()) continue;
      if (auto* label = dynamic_cast<ui::TextLabel*>(graphic)) {
        AddText(node, *label, world, context, out);
      } else if (auto* clip = dynamic_cast<ui::VectorClip*>(graphic)) {
        AddClip(node, *clip, world, context, mesh, out);
      } else {
        AddGraphic(node, *graphic, world, context, mesh, out);
      }
    }
    if (node.clipped) ApplyClip(node.clip, context.screenHeight, first, out);
  };
  if (!context.skipCovered || context.screenWidth <= 0) {
    ui::WalkCanvases(engine, add);
  } else {
    std::vector<ui::UiNode> nodes;
    ui::WalkCanvases(engine, [&](const ui::UiNode& node) { nodes.push_back(node); });
    // Searches from the topmost node down and starts drawing at the first that fills the screen:
    // if node 30 of 50 does, `from` stops at 31 and nodes 30 to 49 are added. If none does, `from`
    // reaches 0 and all are. Skipped nodes ask the caches for nothing and record no size.
    size_t from = nodes.size();
    while (from > 0 && !FillsScreen(nodes[from - 1], context, mesh)) --from;
    for (size_t i = from > 0 ? from - 1 : 0; i < nodes.size(); ++i) add(nodes[i]);
  }
  CullHidden(out, {context.screenWidth, context.screenHeight});
}

// Compares each item with those after it, which are painted above it, and drops it when a single
// one hides all of it; several that do so only together are not recognised. The order of the rest
// is kept.
void CullHidden(std::vector<DrawItem>& items, glm::ivec2 screen) {
  std::vector<bool> hidden(items.size(), false);
  const SDL_Rect whole{0, 0, screen.x, screen.y};
  for (size_t i = 0; i < items.size(); ++i) {
    SDL_Rect bounds = Bounds(items[i]);
    if (items[i].clipped) bounds = Intersection(bounds, items[i].clip);
    // Nothing is painted off the screen: a quad's spare pixel beyond its edge is no reason to
    // draw it under a picture that fills the screen.
    if (screen.x > 0 && screen.y > 0) bounds = Intersection(bounds, whole);
    for (size_t j = i + 1; j < items.size() && !hidden[i]; ++j) {
      hidden[i] = Hides(items[j], items[i], bounds);
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!hidden[i]) items[kept++] = items[i];
  }
  items.resize(kept);
}

// Counts overlapping items in full, since each is painted. Upright quads are cut to the screen and
// their clip; turned ones count their whole area, so theirs is an estimate.
FramePixels PixelsOf(const std::vector<DrawItem>& items, glm::ivec2 screen) {
  FramePixels pixels;
  const SDL_Rect whole{0, 0, screen.x, screen.y};
  for (const DrawItem& item : items) {
    uint64_t painted = 0;
    if (item.angle == 0.0) {
      SDL_Rect area = Painted(item.destination);
      SDL_Rect inside{};
      if (SDL_IntersectRect(&area, &whole, &inside) &&
          (!item.clipped || SDL_IntersectRect(&inside, &item.clip, &inside))) {
        painted = static_cast<uint64_t>(inside.w) * static_cast<uint64_t>(inside.h);
      }
    } else {
      painted = static_cast<uint64_t>(std::lround(item.destination.w * item.destination.h));
    }
    (item.blend ? pixels.blended : pixels.copied) += painted;
  }
  return pixels;
}

// Expects a renderer with no clip rectangle set, and leaves it that way. Colour, alpha and blend
// mode are set for each item because SDL keeps them on the texture, which several items may share.
void RenderDrawList(SDL_Renderer* renderer, const std::vector<DrawItem>& items) {
  const SDL_Rect* clip = nullptr;  // the renderer's clip now
  for (const DrawItem& item : items) {
    const SDL_Rect* wanted = item.clipped ? &item.clip : nullptr;
    // Clips are compared by value, so neighbouring quads under the same mask do not set it again.
    if (wanted != clip && !(wanted && clip && SDL_RectEquals(wanted, clip))) {
      SDL_RenderSetClipRect(renderer, wanted);
      clip = wanted;
    }
    if (item.solid && item.angle == 0.0) {
      SDL_SetRenderDrawBlendMode(renderer, item.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
      SDL_RenderFillRectF(renderer, &item.destination);
      continue;
    }
    SDL_SetTextureColorMod(item.texture, item.tint.r, item.tint.g, item.tint.b);
    SDL_SetTextureAlphaMod(item.texture, item.tint.a);
    SDL_SetTextureBlendMode(item.texture, item.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (item.angle == 0.0 && item.flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(renderer, item.texture, &item.source, &item.destination);
    } else {
      // The null centre makes SDL turn about the middle of the destination, as Place assumes.
      SDL_RenderCopyExF(renderer, item.texture, &item.source, &item.destination, item.angle,
                        nullptr, item.flip);
    }
  }
  if (clip) SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace platform::video

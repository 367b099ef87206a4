// A world matrix is the product of the local matrices from the root down, each laid out in its
// parent's rectangle: for rotated, scaled and stretched rectangles, and for chains deeper than
// the walk keeps on its own stack. Its plane part (WorldAffine) is the same bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine.h"

namespace {

using platform::Engine;
using platform::SceneObject;

// The same product the old way: translate, rotate, scale, climbing to the root.
glm::mat4 ClimbedWorld(const SceneObject& object) {
  const platform::Transform& t = object.transform();
  glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalOrigin());
  local *= glm::mat4_cast(t.localRotation);
  local = glm::scale(local, t.localScale);
  return object.parent() ? ClimbedWorld(*object.parent()) * local : local;
}

void ExpectSameMatrix(const glm::mat4& a, const glm::mat4& b, int depth) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(a[c][r], b[c][r]) << "depth " << depth;
  }
}

class WorldMatrix : public testing::TestWithParam<int> {};

// A chain of `depth` rectangles, each under the one before.
std::vector<SceneObject*> MakeChain(Engine& engine, int depth) {
  SceneObject* parent = nullptr;
  std::vector<SceneObject*> chain;
  for (int i = 0; i < depth; ++i) {
    SceneObject& object = engine.CreateObject("Level", parent);
    auto& rect = object.transform().EnsureRect();
    // Stretched along x every other level, so each child's place depends on its parent's size.
    rect.anchorMin = glm::vec2(i % 2 ? 0.0f : 0.5f, 0.5f);
    rect.anchorMax = glm::vec2(i % 2 ? 1.0f : 0.5f, 0.5f);
    rect.sizeDelta = glm::vec2(i % 2 ? -4.0f : 200.0f, 120.0f);
    rect.anchoredPosition = glm::vec2(3.0f, -2.0f);
    rect.pivot = glm::vec2(0.25f, 0.5f);
    if (i % 3 == 1) object.transform().localRotation = glm::quat(glm::radians(glm::vec3(0, 0, 7)));
    if (i % 4 == 2) object.transform().localScale = glm::vec3(1.01f, 0.99f, 0.0f);
    // Mirrored, and a z scale of -0: the zeros of the product keep their signs.
    if (i % 5 == 3) object.transform().localScale = glm::vec3(-1.0f, 0.7f, -0.0f);
    chain.push_back(&object);
    parent = &object;
  }
  return chain;
}

TEST_P(WorldMatrix, IsTheProductOfTheLocalMatricesFromTheRoot) {
  Engine engine;
  std::vector<SceneObject*> chain = MakeChain(engine, GetParam());
  for (size_t i = 0; i < chain.size(); ++i) {
    ExpectSameMatrix(chain[i]->transform().WorldMatrix(), ClimbedWorld(*chain[i]),
                     static_cast<int>(i));
  }
}

TEST_P(WorldMatrix, PlanePartIsTheFullMatrixsBitForBit) {
  Engine engine;
  std::vector<SceneObject*> chain = MakeChain(engine, GetParam());
  for (size_t i = 0; i < chain.size(); ++i) {
    const auto full = platform::ui::Affine2::From(chain[i]->transform().WorldMatrix());
    const auto plane = chain[i]->transform().WorldAffine();
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(std::bit_cast<uint32_t>(plane.linear[c][r]),
                  std::bit_cast<uint32_t>(full.linear[c][r]))
            << "depth " << i;
      }
      EXPECT_EQ(std::bit_cast<uint32_t>(plane.offset[c]), std::bit_cast<uint32_t>(full.offset[c]))
          << "depth " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, WorldMatrix, testing::Values(1, 5, 40));

}  // namespace

// The objects and components of one build share a block of memory: it must last while any of
// them, or any weak reference to them, does, whatever order they go in, and must not stop a
// built object from taking more components than its scene gave it. (The sanitizer build sees
// a block freed early or never.)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/component_registry.h"
#include "platform/scene_loader.h"

namespace {

using platform::SceneObject;

int gAlive = 0;

struct Counted : platform::Component {
  Counted() { ++gAlive; }
  ~Counted() override { --gAlive; }
  std::string label = "a label long enough to live outside the string itself";
};

class SceneBuildMemoryTest : public testing::Test {
 protected:
  SceneBuildMemoryTest() { registry_.Register<Counted>("Counted"); }

  std::vector<std::shared_ptr<SceneObject>> BuildCard() {
    auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Card",
        "components": [{"type": "Counted"}, {"type": "Counted"}],
        "children": [{"name": "Face", "components": [{"type": "Counted"}]},
                     {"name": "Back", "components": [{"type": "Counted"}]}]}]})");
    auto recipe = platform::DigestScene("card.json", scene, registry_);
    return platform::BuildFromRecipe("card.json", *recipe, assets_);
  }

  platform::ComponentRegistry registry_;
  platform::AssetCache assets_;
};

TEST_F(SceneBuildMemoryTest, TheBlockLastsUntilTheLastObjectAndWeakReferenceGo) {
  auto objects = BuildCard();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(gAlive, 4);
  std::weak_ptr<platform::Component> faceComponent = objects[1]->components().front();
  std::shared_ptr<SceneObject> back = objects[2];
  objects.clear();  // the root and the face go; the back stays
  EXPECT_TRUE(faceComponent.expired());
  EXPECT_EQ(back->name(), "Back");
  EXPECT_EQ(back->GetComponent<Counted>()->label,
            "a label long enough to live outside the string itself");
  EXPECT_EQ(gAlive, 1);
  back.reset();
  EXPECT_EQ(gAlive, 0);
  EXPECT_TRUE(faceComponent.expired());  // the block is still held by this reference
}

TEST_F(SceneBuildMemoryTest, ABuiltObjectTakesMoreComponentsThanItsSceneGaveIt) {
  auto objects = BuildCard();
  SceneObject& face = *objects[1];
  for (int i = 0; i < 100; ++i) face.AddComponent<Counted>();
  EXPECT_EQ(face.components().size(), 101u);
  EXPECT_EQ(gAlive, 104);
  objects.clear();
  EXPECT_EQ(gAlive, 0);
}

TEST_F(SceneBuildMemoryTest, ARefusedBuildLeavesNothingBehind) {
  auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Card",
      "components": [{"type": "Counted"}, {"type": "Counted", "fields": {"size": 3}}]}]})");
  auto recipe = platform::DigestScene("card.json", scene, registry_);
  EXPECT_THROW(platform::BuildFromRecipe("card.json", *recipe, assets_), platform::SceneError);
  EXPECT_EQ(gAlive, 0);
}

}  // namespace

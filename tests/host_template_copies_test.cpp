// Templates copied hidden: nothing of the copy wakes until it is first shown, and then it wakes,
// enables and starts as a copy hidden right after it was made would. And templates of the same
// name under two asset folders: each copy comes from the folder in use.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/assets.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "support/scratch_dir.h"

namespace {

using platform::Engine;
using platform::SceneObject;

// Each count goes up with one lifecycle call, so a value of 1 also shows that the call was not
// repeated.
class Counter : public platform::Component {
 public:
  int awoken = 0;
  int enabled = 0;
  int disabled = 0;
  int started = 0;

 protected:
  void Awake() override { ++awoken; }
  void OnEnable() override { ++enabled; }
  void OnDisable() override { ++disabled; }
  void Start() override { ++started; }
};

class HiddenTemplateTest : public ::testing::Test {
 protected:
  HiddenTemplateTest() {
    engine_.Registry().Register<Counter>("Counter");
    std::filesystem::create_directory(scratch_ / "templates");
    platform::assets::SetRoot(scratch_.Path().string());
    std::ofstream(scratch_ / "templates" / "card.json")
        << R"({"objects": [{"name": "Card", "components": [{"type": "Counter"}],
              "children": [{"name": "Face", "components": [{"type": "Counter"}]}]}]})";
    engine_.LoadSceneFromText("Table", R"({"objects": [{"name": "Table"}]})");
  }
  // Runs before the members are destroyed, so the asset root, which is set outside the engine,
  // stops naming the scratch folder before scratch_ goes.
  ~HiddenTemplateTest() override { platform::assets::SetRoot(""); }

  test_support::ScratchDir scratch_;
  Engine engine_;
};

TEST_F(HiddenTemplateTest, WakesOnlyWhenFirstShown) {
  SceneObject* table = engine_.Find("Table");
  SceneObject& copy = engine_.Instantiate("card", table, false);
  Counter* card = copy.GetComponent<Counter>();
  Counter* face = copy.Find("Face")->GetComponent<Counter>();

  EXPECT_EQ(copy.parent(), table);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(copy.live());
  // A whole frame passes so that a wake or start merely put off to the next frame would be caught.
  engine_.RunFrame();
  for (Counter* counter : {card, face}) {
    EXPECT_EQ(counter->awoken, 0);
    EXPECT_EQ(counter->enabled, 0);
    // The copy was hidden from the start and so was not enabled before; there is no OnEnable for
    // an OnDisable to answer.
    EXPECT_EQ(counter->disabled, 0);
    EXPECT_EQ(counter->started, 0);
  }

  copy.SetActive(true);
  engine_.RunFrame();
  // The child's component is checked too: SetActive was called on the root alone, and that must
  // wake what is below it.
  for (Counter* counter : {card, face}) {
    EXPECT_EQ(counter->awoken, 1);
    EXPECT_EQ(counter->enabled, 1);
    EXPECT_EQ(counter->started, 1);
  }
}

TEST_F(HiddenTemplateTest, ATemplateComesFromTheAssetFolderInUse) {
  test_support::ScratchDir other;
  std::filesystem::create_directory(other / "templates");
  std::ofstream(other / "templates" / "card.json") << R"({"objects": [{"name": "Other"}]})";
  const std::string first = scratch_.Path().string();

  EXPECT_EQ(engine_.Instantiate("card").name(), "Card");
  platform::assets::SetRoot(other.Path().string());
  // Same name, different folder: a template remembered by name alone would give "Card" here. Going
  // back to the first folder checks the same in the other direction.
  EXPECT_EQ(engine_.Instantiate("card").name(), "Other");
  platform::assets::SetRoot(first);
  EXPECT_EQ(engine_.Instantiate("card").name(), "Card");
}

}  // namespace

// One recipe, many copies (a table's cards): each copy gets the scene's values as its own, and a
// value that does not fit is refused at every build, and only where building meets it first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/component_registry.h"
#include "platform/scene_loader.h"

namespace {

using platform::Ref;
using platform::SceneObject;

struct Holder : platform::Component {
  std::string title;
  std::vector<int32_t> counts;
  std::vector<Ref<SceneObject>> marks;
  int32_t size = 0;
  static void DeclareFields(platform::Fields<Holder>& f) {
    f.Add("title", &Holder::title)
        .Add("counts", &Holder::counts)
        .Add("marks", &Holder::marks)
        .Add("size", &Holder::size);
  }
};

class SceneRecipeTest : public testing::Test {
 protected:
  SceneRecipeTest() { registry_.Register<Holder>("Holder"); }

  static nlohmann::json SceneWith(const std::string& fields) {
    return nlohmann::json::parse(
        R"({"objects": [{"name": "Card", "children": [{"name": "Mark"}],
            "components": [{"type": "Holder", "fields": {)" +
        fields + "}}]}]}");
  }
  std::vector<std::shared_ptr<SceneObject>> Build(const platform::SceneRecipe& recipe) {
    return platform::BuildFromRecipe("card.json", recipe, assets_);
  }
  // The refusal of building the recipe, or "".
  std::string Refusal(const platform::SceneRecipe& recipe) {
    try {
      Build(recipe);
      return "";
    } catch (const platform::SceneError& e) {
      return e.what();
    }
  }

  platform::ComponentRegistry registry_;
  platform::AssetCache assets_;
};

TEST_F(SceneRecipeTest, EachCopyHasItsOwnValuesAndItsOwnReferences) {
  auto recipe = platform::DigestScene(
      "card.json",
      SceneWith(R"("title": "Seven", "counts": [1, 2], "marks": [{"ref": "Card/Mark"}])"),
      registry_);
  auto first = Build(*recipe);
  auto second = Build(*recipe);
  Holder* a = first.front()->GetComponent<Holder>();
  Holder* b = second.front()->GetComponent<Holder>();
  a->title += "!";
  a->counts.push_back(3);

  EXPECT_EQ(b->title, "Seven");
  EXPECT_EQ(b->counts, (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(b->marks.size(), 1u);
  EXPECT_EQ(a->marks[0].get(), first[1].get());
  EXPECT_EQ(b->marks[0].get(), second[1].get());
}

TEST_F(SceneRecipeTest, AValueThatDoesNotFitIsRefusedAtEveryBuildWhereBuildingMeetsItFirst) {
  struct Case {
    const char* fields;
    const char* named;  // what the refusal names first
  };
  const Case cases[] = {
      // The first field met (fields are met in the order of their names) is refused, not the
      // later one, whether the later one is wrong in itself or only where it points.
      {R"("marks": [{"ref": "Card/None"}], "size": "big")", "field 'marks': element 0: unresolved"},
      {R"("counts": "many", "marks": [{"ref": "Card/None"}])", "field 'counts': expected an array"},
      // Within an array too: an element that cannot be found comes before a later ill-formed one.
      {R"("marks": [{"ref": "Card/None"}, 5])", "element 0: unresolved reference 'Card/None'"},
      {R"("marks": [{"ref": "Card/Mark"}, 5])", "element 1: expected a reference"},
      {R"("counts": [1, "2"])", "field 'counts': element 1: expected a whole number"},
  };
  for (const Case& c : cases) {
    auto recipe = platform::DigestScene("card.json", SceneWith(c.fields), registry_);
    for (int build = 0; build < 2; ++build) {
      const std::string refusal = Refusal(*recipe);
      EXPECT_NE(refusal.find(c.named), std::string::npos)
          << c.fields << " (build " << build << "): " << refusal;
    }
  }
}

}  // namespace

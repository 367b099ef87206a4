// What the engine keeps instead of searching again: the objects in creation order (the update
// order) as trees go, the objects at the root as objects move to and from it, the building plan
// of a scene as its registry changes, each component's idle declaration, and the answers of
// Find.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/component_registry.h"
#include "platform/engine.h"

namespace {

using platform::Engine;
using platform::SceneError;
using platform::SceneObject;

std::vector<std::string> gUpdated;

class Recorder : public platform::Component {
 protected:
  void Update() override { gUpdated.push_back(gameObject().name()); }
};

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
  std::vector<std::string> names;
  for (const SceneObject* object : objects) names.push_back(object->name());
  return names;
}

TEST(EngineBookkeeping, DestroyedTreesLeaveTheOthersInCreationOrder) {
  Engine engine;
  for (const char* name : {"A", "B", "C", "D"}) {
    engine.CreateObject(name).AddComponent<Recorder>();
  }
  SceneObject& b = *engine.Find("B");
  engine.CreateObject("B1", &b).AddComponent<Recorder>();
  engine.CreateObject("B2", engine.Find("B/B1")).AddComponent<Recorder>();
  engine.CreateObject("E").AddComponent<Recorder>();
  engine.Destroy(b);
  engine.Destroy(*engine.Find("D"));
  engine.RunFrame();  // destroyed at its end
  gUpdated.clear();
  engine.RunFrame();
  EXPECT_EQ(gUpdated, (std::vector<std::string>{"A", "C", "E"}));
  EXPECT_EQ(engine.ObjectCount(), 3u);
  EXPECT_EQ(Names(engine.RootObjects()), (std::vector<std::string>{"A", "C", "E"}));
}

TEST(EngineBookkeeping, TheRootListFollowsObjectsToAndFromTheRoot) {
  Engine engine;
  SceneObject& a = engine.CreateObject("A");
  SceneObject& b = engine.CreateObject("B");
  SceneObject& c = engine.CreateObject("C");
  c.SetParent(&b);
  EXPECT_EQ(Names(engine.RootObjects()), (std::vector<std::string>{"A", "B"}));
  c.SetParent(&a);  // from one parent to another: the roots stay
  EXPECT_EQ(Names(engine.RootObjects()), (std::vector<std::string>{"A", "B"}));
  c.SetParent(nullptr);  // back at the root, in its place by creation
  b.SetParent(&a);
  EXPECT_EQ(Names(engine.RootObjects()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(engine.Find("B"), nullptr);
  EXPECT_EQ(engine.Find("A/B"), &b);
}

TEST(EngineBookkeeping, ParentingUnderTheSameParentAgainMakesTheLastChildAndMovesNothing) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("P");
  parent.transform().localPosition = {10.0f, 20.0f, 0.0f};
  SceneObject& a = engine.CreateObject("A", &parent);
  engine.CreateObject("B", &parent);
  a.transform().localPosition = {1.0f, 2.0f, 0.0f};
  const glm::vec3 world = a.transform().position();
  for (bool worldPositionStays : {true, false}) {
    a.SetParent(&parent, worldPositionStays);
    EXPECT_EQ(Names(parent.children()), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(a.transform().position(), world);
    EXPECT_TRUE(a.activeInHierarchy());
    parent.children().front()->SetAsLastSibling();  // A first again
  }
  EXPECT_EQ(engine.Find("P/A"), &a);
}

TEST(EngineBookkeeping, AMoveBetweenShownAndHiddenParentsIsSeenUnderTheMovedObject) {
  Engine engine;
  SceneObject& shown = engine.CreateObject("Shown");
  SceneObject& alsoShown = engine.CreateObject("AlsoShown");
  SceneObject& hidden = engine.CreateObject("Hidden");
  hidden.SetActive(false);
  SceneObject& moved = engine.CreateObject("Moved", &shown);
  SceneObject& child = engine.CreateObject("Child", &moved);
  child.AddComponent<Recorder>();
  auto updatedInAFrame = [&] {
    gUpdated.clear();
    engine.RunFrame();
    return gUpdated == std::vector<std::string>{"Child"};
  };
  EXPECT_TRUE(updatedInAFrame());
  moved.SetParent(&alsoShown);  // shown as before
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_TRUE(updatedInAFrame());
  moved.SetParent(&hidden);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_FALSE(updatedInAFrame());
  moved.SetParent(&shown);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_TRUE(updatedInAFrame());
}

class Late : public platform::Component {
 public:
  static void DeclareFields(platform::Fields<Late>& f) { f.Add("count", &Late::count); }
  int32_t count = 0;
};

// Find keeps its last answers: every kind of change that moves an answer is seen at once.
TEST(EngineBookkeeping, FindSeesEveryChangeThatMovesAnAnswer) {
  struct Case {
    const char* change;
    std::function<void(Engine&)> make;
    const char* nowFound;  // the name of Dialogs/Panel's parent's first child found, or "none"
  };
  // Two children named Panel under Dialogs: Find answers the first.
  auto first = [](Engine& e) { return e.Find("Dialogs")->children()[0]; };
  const Case cases[] = {
      {"the first is renamed", [&](Engine& e) { first(e)->SetName("Other"); }, "second"},
      {"the first moves last", [&](Engine& e) { first(e)->SetAsLastSibling(); }, "second"},
      {"the first moves away", [&](Engine& e) { first(e)->SetParent(e.Find("Elsewhere"), false); },
       "second"},
      {"the first is to be destroyed", [&](Engine& e) { e.Destroy(*e.Find("Dialogs")); }, "none"},
      {"the root is renamed and another takes its name",
       [&](Engine& e) {
         SceneObject& root = *e.Find("Dialogs");
         root.SetName("Old");
         e.CreateObject("Dialogs");
         e.CreateObject("Panel", e.Find("Dialogs")).SetTag("third");
       },
       "third"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Engine engine;
    engine.CreateObject("Elsewhere");
    SceneObject& dialogs = engine.CreateObject("Dialogs");
    engine.CreateObject("Panel", &dialogs).SetTag("first");
    engine.CreateObject("Panel", &dialogs).SetTag("second");
    ASSERT_EQ(engine.Find("Dialogs/Panel")->tag(), "first");
    c.make(engine);
    SceneObject* found = engine.Find("Dialogs/Panel");
    EXPECT_EQ(found ? found->tag() : "none", std::string(c.nowFound));
  }
}

TEST(EngineBookkeeping, AScenePlanFollowsChangesToTheRegistry) {
  Engine engine;
  const std::string text =
      R"({"objects": [{"name": "Box", "components": [{"type": "Late", "fields": {"count": 3}}]}]})";
  // Refused alike every time while the type is unknown; built once it is registered.
  std::string first;
  std::string second;
  try {
    engine.LoadSceneFromText("Box", text);
  } catch (const SceneError& e) {
    first = e.what();
  }
  try {
    engine.LoadSceneFromText("Box", text);
  } catch (const SceneError& e) {
    second = e.what();
  }
  EXPECT_NE(first.find("unknown component type 'Late'"), std::string::npos) << first;
  EXPECT_EQ(first, second);
  engine.Registry().Register<Late>("Late");
  engine.LoadSceneFromText("Box", text);
  ASSERT_NE(engine.Find("Box"), nullptr);
  EXPECT_EQ(engine.Find("Box")->GetComponent<Late>()->count, 3);
  // A registry that requires a type the scene lacks refuses the same text from then on.
  engine.Registry().RequireInScene("Box.json", "Recorder");
  EXPECT_THROW(engine.LoadSceneFromText("Box", text), SceneError);
}

class Quiet : public platform::Component {
 protected:
  void Update() override {}
};

TEST(EngineBookkeeping, AnIdleDeclarationMadeAfterTheUpdatesBeganCounts) {
  Engine engine(platform::EngineOptions{.skipIdleFrames = true});
  engine.CreateObject("Quiet").AddComponent<Quiet>();
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_EQ(engine.NextWake(), 0);  // an update that does not say when it acts
  engine.Registry().DeclareUpdateFollowsState<Quiet>();
  EXPECT_EQ(engine.NextWake(), platform::kNoWake);
}

}  // namespace

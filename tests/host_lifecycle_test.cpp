// Scene objects and their components: the order of the lifecycle steps, hiding and showing,
// deferred destruction, objects kept across scene loads, and quitting.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using Steps = std::vector<std::string>;

// One list shared by all Recorders and by the tests, which push their own markers into it, so the
// order across different objects can be compared.
Steps gSteps;

// Writes "<object>.<step>" for every lifecycle step it receives.
class Recorder : public Component {
 public:
  // Called after "Update" has been noted, so the steps it causes appear behind the update that
  // caused them.
  std::function<void()> onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Steps carry the object's name only, so two objects of the same name, such as a Keeper and its
  // copy, cannot be told apart in the list.
  void Note(const char* step) { gSteps.push_back(gameObject().name() + "." + step); }
};

// A process-wide singleton in the usual style: the first copy stays across loads, later copies
// remove themselves as soon as they wake.
class Keeper : public Recorder {
 public:
  static inline Keeper* instance = nullptr;
  // The pointer is static and outlives the engine of a single test. Without this reset, the first
  // Keeper of a later test would see a stale instance and remove itself. The comparison keeps a
  // dying copy from clearing the pointer to the one that stays.
  ~Keeper() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  void Awake() override {
    // Noted before the check for a copy, so that the Awake of a copy shows in the list too.
    Recorder::Awake();
    if (instance && instance != this) {
      Engine::Current().Destroy(gameObject());
      return;
    }
    instance = this;
    gameObject().DontDestroyOnLoad();
  }
};

// Hands over the steps and leaves the list empty, so each expectation covers just what happened
// since the last Take.
Steps Take() {
  return std::exchange(gSteps, {});
}

constexpr const char* kParentAndChild = R"({"objects": [
  {"name": "Parent", "components": [{"type": "Recorder"}],
   "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]}]})";

class HostLifecycle : public ::testing::Test {
 protected:
  // The engine member is already built when this body runs. The registered names are the "type"
  // texts the scenes use, and clearing the list drops steps an earlier test never took.
  HostLifecycle() {
    gSteps.clear();
    engine.Registry().Register<Recorder>("Recorder");
    engine.Registry().Register<Keeper>("Keeper");
    platform::assets::SetRoot(FENZO_TEST_DATA);
  }
  ~HostLifecycle() override { platform::assets::SetRoot(""); }

  // Runs `action` once, in the drawing phase of the next frame (after every update).
  void RunFrameThenAtItsEnd(std::function<void()> action) {
    // The callback stays installed for later frames. The exchange returns false on the first call
    // and true afterwards, so `action` runs once.
    engine.Phases().draw = [action = std::move(action), done = false]() mutable {
      if (!std::exchange(done, true)) action();
    };
    engine.RunFrame();
  }

  Engine engine{{.virtualClock = true, .framesPerSecond = 60}};
};

// The same small tree, built by a scene and by code, steps through the same lifecycle.
class HostLifecycleOrder : public HostLifecycle, public ::testing::WithParamInterface<bool> {
 protected:
  // With the parameter true the tree comes from the scene text, otherwise from calls. Both must
  // give the same names and nesting, as the test compares them with one list of steps.
  SceneObject& BuildParentAndChild() {
    if (GetParam()) {
      engine.LoadSceneFromText("Tree", kParentAndChild);
      return *engine.Find("Parent");
    }
    SceneObject& parent = engine.CreateObject("Parent");
    parent.AddComponent<Recorder>();
    engine.CreateObject("Child", &parent).AddComponent<Recorder>();
    return parent;
  }
};

TEST_P(HostLifecycleOrder, StepsRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
  SceneObject& parent = BuildParentAndChild();
  // No frame has run yet: waking and enabling happen while the tree is built, and the parent
  // finishes both before its child begins.
  EXPECT_EQ(Take(), (Steps{"Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"}));

  engine.RunFrame();
  // Both Starts come before the first Update, so an Update may rely on what another object's Start
  // has set up.
  EXPECT_EQ(Take(), (Steps{"Parent.Start", "Child.Start", "Parent.Update", "Child.Update"}));
  engine.RunFrame();
  EXPECT_EQ(Take(), (Steps{"Parent.Update", "Child.Update"}));

  // The references are taken while the objects live and turn false when they are gone. The plain
  // `parent` reference must not be used once the next frame has ended.
  Ref<SceneObject> parentRef(parent.shared_from_this());
  Ref<Recorder> childRecorder = engine.Find("Parent/Child")->GetComponentRef<Recorder>();
  bool stillThereAfterDestroy = false;
  RunFrameThenAtItsEnd([&] {
    engine.Destroy(parent);
    stillThereAfterDestroy = parentRef && childRecorder;
    gSteps.push_back("destroy asked");
  });
  EXPECT_TRUE(stillThereAfterDestroy);
  // The marker stands before the first OnDisable, which shows that Destroy only asks. The whole
  // tree is then disabled before any part of it gets OnDestroy.
  EXPECT_EQ(Take(), (Steps{"Parent.Update", "Child.Update", "destroy asked", "Parent.OnDisable",
                           "Child.OnDisable", "Parent.OnDestroy", "Child.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SceneAndCode, HostLifecycleOrder, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FromScene" : "FromCode"; });

TEST_F(HostLifecycle, HidingDisablesTheObjectAndItsChildrenAndShowingEnablesThemAgain) {
  engine.LoadSceneFromText("Tree", kParentAndChild);
  SceneObject& parent = *engine.Find("Parent");
  engine.RunFrame();
  // Throws away the building and starting steps, so the lists below hold only what hiding and
  // showing cause.
  Take();

  parent.SetActive(false);
  // No frame lies between the call and this check: SetActive passes the change to the child before
  // it returns.
  EXPECT_EQ(Take(), (Steps{"Parent.OnDisable", "Child.OnDisable"}));
  engine.RunFrame();
  EXPECT_EQ(Take(), Steps{});

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Steps{"Parent.OnEnable", "Child.OnEnable"}));
  engine.RunFrame();
  // Start is missing here because it already ran before the object was hidden; it runs once per
  // component, not once per showing.
  EXPECT_EQ(Take(), (Steps{"Parent.Update", "Child.Update"}));
}

TEST_F(HostLifecycle, AComponentHiddenBeforeItsFirstFrameStartsWhenShown) {
  SceneObject& object = engine.CreateObject("Late");
  object.AddComponent<Recorder>();
  object.SetActive(false);
  engine.RunFrame();
  // The frame adds nothing to the list: Start is held back while the object is hidden, and comes
  // before the first Update once it is shown.
  EXPECT_EQ(Take(), (Steps{"Late.Awake", "Late.OnEnable", "Late.OnDisable"}));

  object.SetActive(true);
  engine.RunFrame();
  EXPECT_EQ(Take(), (Steps{"Late.OnEnable", "Late.Start", "Late.Update"}));
}

TEST_F(HostLifecycle, AnObjectMadeDuringUpdatesStartsInTheNextFrame) {
  SceneObject& maker = engine.CreateObject("Maker");
  auto& recorder = maker.AddComponent<Recorder>();
  // `made` lives in the closure and survives between updates. Without it the maker would create
  // another object in each frame.
  recorder.onUpdate = [&, made = false]() mutable {
    if (!std::exchange(made, true)) engine.CreateObject("Made").AddComponent<Recorder>();
  };
  engine.RunFrame();
  // The new object wakes and is enabled inside the maker's Update, but gets neither Start nor
  // Update in that frame.
  EXPECT_EQ(Take(), (Steps{"Maker.Awake", "Maker.OnEnable", "Maker.Start", "Maker.Update",
                           "Made.Awake", "Made.OnEnable"}));
  engine.RunFrame();
  // The pending Start runs ahead of all updates, even that of the older Maker.
  EXPECT_EQ(Take(), (Steps{"Made.Start", "Maker.Update", "Made.Update"}));
}

TEST_F(HostLifecycle, KeptObjectsSurviveSceneLoadsWhileTheOthersAreReplaced) {
  engine.LoadSceneFromText("First", R"({"objects": [
    {"name": "Music", "components": [{"type": "Recorder"}]},
    {"name": "Board", "components": [{"type": "Recorder"}]}]})");
  SceneObject& music = *engine.Find("Music");
  music.DontDestroyOnLoad();
  Ref<SceneObject> musicRef(music.shared_from_this());
  Ref<SceneObject> boardRef(engine.Find("Board")->shared_from_this());
  engine.RunFrame();
  Take();

  // A load asked for during a frame happens at its end, after every update.
  engine.LoadScene("host_table");
  engine.RunFrame();
  // Board gets its last Update before it is removed, and Table wakes only after Board is
  // destroyed. Music has no step besides its Update, so the load neither disables nor wakes it
  // again.
  EXPECT_EQ(Take(), (Steps{"Music.Update", "Board.Update", "Board.OnDisable", "Board.OnDestroy",
                           "Table.Awake", "Table.OnEnable"}));
  EXPECT_EQ(engine.ActiveSceneName(), "host_table");
  EXPECT_TRUE(musicRef);
  EXPECT_FALSE(boardRef);

  Ref<SceneObject> tableRef(engine.Find("Table")->shared_from_this());
  engine.ReloadScene();
  engine.RunFrame();
  // The reload waits for the end of the frame as well, so the old Table still gets its Start and
  // Update there before the new one wakes.
  EXPECT_EQ(Take(), (Steps{"Table.Start", "Music.Update", "Table.Update", "Table.OnDisable",
                           "Table.OnDestroy", "Table.Awake", "Table.OnEnable"}));
  EXPECT_TRUE(musicRef);
  EXPECT_FALSE(tableRef);
  ASSERT_NE(engine.Find("Table"), nullptr);
  // Music and the new Table; a second count of either would mean the reload left something behind.
  EXPECT_EQ(engine.ObjectCount(), 2u);
}

// Regression: a reload of a scene that was built from text read assets/scenes/<name>.json
// instead, so it failed and left the old objects running.
TEST_F(HostLifecycle, ReloadingASceneBuiltFromTextBuildsItAgain) {
  engine.LoadSceneFromText("Tree", kParentAndChild);
  Ref<SceneObject> oldParent(engine.Find("Parent")->shared_from_this());
  Take();

  engine.ReloadScene();
  engine.RunFrame();
  // Finding the parent by name would also succeed if the old tree had simply stayed, so the old
  // reference must be gone as well.
  EXPECT_FALSE(oldParent);
  ASSERT_NE(engine.Find("Parent/Child"), nullptr);
  EXPECT_EQ(engine.ActiveSceneName(), "Tree");
}

// Regression: a copy that removed itself in Awake still had its Start called in the next frame.
TEST_F(HostLifecycle, ASingletonCopyThatRemovesItselfInAwakeNeverStarts) {
  constexpr const char* kScene = R"({"objects": [{"name": "Sound", "components": [
    {"type": "Keeper"}]}]})";
  engine.LoadSceneFromText("Home", kScene);
  Keeper* first = Keeper::instance;
  engine.RunFrame();
  Take();

  engine.ReloadScene();
  engine.RunFrame();
  // The first step belongs to the kept Keeper, the rest to the copy the reload made. Destroy in
  // Awake is deferred, so the copy is still enabled, then disabled and destroyed within the same
  // frame.
  EXPECT_EQ(Take(), (Steps{"Sound.Update", "Sound.Awake", "Sound.OnEnable", "Sound.OnDisable",
                           "Sound.OnDestroy"}));
  engine.RunFrame();
  EXPECT_EQ(Take(), Steps{"Sound.Update"});
  EXPECT_EQ(Keeper::instance, first);
  EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(HostLifecycle, QuitEndsTheRunAfterTheFrameThatAskedForIt) {
  auto& recorder = engine.CreateObject("Menu").AddComponent<Recorder>();
  recorder.onUpdate = [&] {
    if (platform::time::FrameCount() == 3) engine.Quit();
  };
  // Ten seconds would be 600 frames at 60 per second; the run stops after the third, where the
  // update asks to quit.
  engine.RunFor(10.0);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(engine.Time().frameCount, 3);
}

}  // namespace

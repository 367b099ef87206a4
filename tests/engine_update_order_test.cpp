// Which components a frame updates when an Update changes that during the frame: those after it
// are asked in their turn (shown, started, enabled, not paused, not going away), those before it
// keep what they did, and the next frame updates what may run then.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace {

using platform::Engine;
using platform::SceneObject;

std::vector<std::string> gUpdated;

// Notes its Update; the one given an action does it once, in its first Update after arming.
class Recorder : public platform::Component {
 public:
  std::function<void()> action;
  using Component::PauseUpdates;
  using Component::ResumeUpdates;

 protected:
  void Update() override {
    gUpdated.push_back(gameObject().name());
    if (action) std::exchange(action, nullptr)();
  }
};

// Updates nothing from the frame it is told to on: it leaves the frames' updates for good.
class Quitter : public platform::Component {
 public:
  bool quit = false;

 protected:
  void Update() override {
    if (quit) Component::Update();
  }
};

using Names = std::vector<std::string>;

// Objects A to E, each with a recorder, all started.
struct Five {
  Five() {
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      SceneObject& object = engine.CreateObject(name);
      recorders[name] = &object.AddComponent<Recorder>();
      objects[name] = &object;
    }
    engine.RunFrame();
    engine.RunFrame();
  }
  Names Frame() {
    gUpdated.clear();
    engine.RunFrame();
    return gUpdated;
  }

  Engine engine;
  std::map<std::string, SceneObject*> objects;
  std::map<std::string, Recorder*> recorders;
};

TEST(UpdateOrder, AnUpdateThatChangesWhichMayRunCountsForTheRestOfTheFrame) {
  using Change = std::function<void(Five&)>;
  struct Case {
    const char* change;
    Change before;  // between frames
    const char* actor;
    Change action;  // in the actor's Update
    Names thisFrame;
    Names nextFrame;
  } cases[] = {
      {"a later object hidden",
       nullptr,
       "A",
       [](Five& f) { f.objects["C"]->SetActive(false); },
       {"A", "B", "D", "E"},
       {"A", "B", "D", "E"}},
      {"a later object destroyed",
       nullptr,
       "B",
       [](Five& f) { f.engine.Destroy(*f.objects["D"]); },
       {"A", "B", "C", "E"},
       {"A", "B", "C", "E"}},
      {"a later component disabled",
       nullptr,
       "A",
       [](Five& f) { f.recorders["E"]->SetEnabled(false); },
       {"A", "B", "C", "D"},
       {"A", "B", "C", "D"}},
      {"a later component enabled again",
       [](Five& f) { f.recorders["E"]->SetEnabled(false); },
       "C",
       [](Five& f) { f.recorders["E"]->SetEnabled(true); },
       {"A", "B", "C", "D", "E"},
       {"A", "B", "C", "D", "E"}},
      // Right after the actor: of those that could run before, E comes next.
      {"a later object shown again",
       [](Five& f) { f.objects["D"]->SetActive(false); },
       "C",
       [](Five& f) { f.objects["D"]->SetActive(true); },
       {"A", "B", "C", "D", "E"},
       {"A", "B", "C", "D", "E"}},
      {"an earlier object shown again",
       [](Five& f) { f.objects["A"]->SetActive(false); },
       "C",
       [](Five& f) { f.objects["A"]->SetActive(true); },
       {"B", "C", "D", "E"},
       {"A", "B", "C", "D", "E"}},
      {"a later component paused",
       nullptr,
       "A",
       [](Five& f) { f.recorders["C"]->PauseUpdates(); },
       {"A", "B", "D", "E"},
       {"A", "B", "D", "E"}},
      {"a component paused in its own update",
       nullptr,
       "B",
       [](Five& f) { f.recorders["B"]->PauseUpdates(); },
       {"A", "B", "C", "D", "E"},
       {"A", "C", "D", "E"}},
      {"a later component resumed",
       [](Five& f) { f.recorders["E"]->PauseUpdates(); },
       "C",
       [](Five& f) { f.recorders["E"]->ResumeUpdates(); },
       {"A", "B", "C", "D", "E"},
       {"A", "B", "C", "D", "E"}},
      {"an earlier component resumed",
       [](Five& f) { f.recorders["A"]->PauseUpdates(); },
       "C",
       [](Five& f) { f.recorders["A"]->ResumeUpdates(); },
       {"B", "C", "D", "E"},
       {"A", "B", "C", "D", "E"}},
      // Pauses and resumes beside other changes, and several in one frame.
      {"a later component paused and another object hidden",
       nullptr,
       "A",
       [](Five& f) {
         f.recorders["C"]->PauseUpdates();
         f.objects["E"]->SetActive(false);
       },
       {"A", "B", "D"},
       {"A", "B", "D"}},
      {"one paused and one resumed",
       [](Five& f) { f.recorders["E"]->PauseUpdates(); },
       "B",
       [](Five& f) {
         f.recorders["D"]->PauseUpdates();
         f.recorders["E"]->ResumeUpdates();
       },
       {"A", "B", "C", "E"},
       {"A", "B", "C", "E"}},
      {"paused and resumed in one update",
       nullptr,
       "A",
       [](Five& f) {
         f.recorders["C"]->PauseUpdates();
         f.recorders["C"]->ResumeUpdates();
       },
       {"A", "B", "C", "D", "E"},
       {"A", "B", "C", "D", "E"}},
      {"a paused component resumed while its object is hidden",
       [](Five& f) {
         f.recorders["D"]->PauseUpdates();
         f.objects["D"]->SetActive(false);
       },
       "B",
       [](Five& f) { f.recorders["D"]->ResumeUpdates(); },
       {"A", "B", "C", "E"},
       {"A", "B", "C", "E"}},
      {"an object made: it starts next frame",
       nullptr,
       "B",
       [](Five& f) { f.engine.CreateObject("F").AddComponent<Recorder>(); },
       {"A", "B", "C", "D", "E"},
       {"A", "B", "C", "D", "E", "F"}},
      {"an object made while another component is found to update nothing",
       [](Five& f) { f.engine.CreateObject("G").AddComponent<Quitter>(); },
       "A",
       [](Five& f) {
         f.engine.Find("G")->GetComponent<Quitter>()->quit = true;
         f.engine.CreateObject("F").AddComponent<Recorder>();
       },
       {"A", "B", "C", "D", "E"},
       {"A", "B", "C", "D", "E", "F"}},
  };
  for (auto& c : cases) {
    Five five;
    if (c.before) {
      c.before(five);
      five.Frame();
    }
    five.recorders[c.actor]->action = [&] { c.action(five); };
    EXPECT_EQ(five.Frame(), c.thisFrame) << c.change;
    EXPECT_EQ(five.Frame(), c.nextFrame) << c.change;
  }
}

}  // namespace

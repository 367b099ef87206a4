// A scene built on another thread while the window opens: the first load takes it only when
// it is the scene asked for and its file still reads the same, and a refused scene is refused
// by the load, as without.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "support/scratch_dir.h"

namespace {

// Atomic because a BuiltOn made ahead runs its constructor on the building thread, while the test
// thread resets this count and spins on it.
std::atomic<int> gBuilt{0};

// Remembers the thread that built it.
struct BuiltOn : platform::Component {
  // Runs on whichever thread builds the scene, so comparing the stored id with the test's own
  // tells a scene taken ready-made from one built by the load.
  BuiltOn() : thread(std::this_thread::get_id()) { ++gBuilt; }
  std::thread::id thread;
  std::string note;
  static void DeclareFields(platform::Fields<BuiltOn>& f) { f.Add("note", &BuiltOn::note); }
};

class SceneBuiltAheadTest : public testing::Test {
 protected:
  void SetUp() override {
    gBuilt = 0;
    engine_.Registry().Register<BuiltOn>("BuiltOn");
    std::filesystem::create_directories(dir_ / "scenes");
    Write("Ahead", "first");
    Write("Other", "other");
    // The asset root outlives the fixture, so the old value is kept here and put back by TearDown;
    // otherwise later tests would look for their files in this scratch directory.
    root_ = platform::assets::Root();
    platform::assets::SetRoot(dir_.Path().string() + "/");
  }
  void TearDown() override { platform::assets::SetRoot(root_); }

  void Write(const std::string& scene, const std::string& note) {
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before a test goes on to load it.
    std::ofstream(dir_ / "scenes" / (scene + ".json"))
        << R"({"objects": [{"name": "P", "components": [{"type": "BuiltOn", "fields": )"
           R"({"note": ")" +
               note + R"("}}]}]})";
  }
  const BuiltOn& Loaded() {
    platform::SceneObject* p = engine_.Find("P");
    EXPECT_NE(p, nullptr);
    return *p->GetComponent<BuiltOn>();
  }

  test_support::ScratchDir dir_;
  std::string root_;
  // Declared last and so destroyed first, while dir_ is still there for a build that has not
  // finished.
  platform::Engine engine_{platform::EngineOptions{.virtualClock = true}};
};

TEST_F(SceneBuiltAheadTest, TheLoadTakesWhatWasBuiltOnlyForTheSameSceneAndText) {
  const auto here = std::this_thread::get_id();
  engine_.BuildSceneAhead("Ahead");
  engine_.LoadSceneNow("Ahead");
  EXPECT_NE(Loaded().thread, here);
  EXPECT_EQ(Loaded().note, "first");

  engine_.BuildSceneAhead("Ahead");
  engine_.LoadSceneNow("Other");  // another scene: built here, and what was built goes
  EXPECT_EQ(Loaded().thread, here);
  EXPECT_EQ(Loaded().note, "other");

  // The builds above have raised the count already; without this reset the wait below would end at
  // once.
  gBuilt = 0;
  engine_.BuildSceneAhead("Ahead");
  while (gBuilt == 0) std::this_thread::yield();  // its file has been read
  // What was built holds the note "first", so only a comparison of the file's text can make the
  // load drop it and build "changed" here.
  Write("Ahead", "changed");
  engine_.LoadSceneNow("Ahead");
  EXPECT_EQ(Loaded().thread, here);
  EXPECT_EQ(Loaded().note, "changed");
}

TEST_F(SceneBuiltAheadTest, ARefusedSceneIsRefusedByTheLoadOnce) {
  std::ofstream(dir_ / "scenes" / "Broken.json") << R"({"objects": [{"name": "P", "components": )"
                                                    R"([{"type": "Missing"}]}]})";
  // Opened before the build starts, so a line logged from the building thread would be caught too.
  platform::log::Capture capture;
  std::string aheadError;
  engine_.BuildSceneAhead("Broken");
  try {
    engine_.LoadSceneNow("Broken");
  } catch (const platform::SceneError& e) {
    aheadError = e.what();
  }
  // An engine that builds nothing ahead supplies the message to compare with.
  platform::Engine alone{platform::EngineOptions{.virtualClock = true}};
  alone.Registry().Register<BuiltOn>("BuiltOn");
  std::string aloneError;
  try {
    alone.LoadSceneNow("Broken");
  } catch (const platform::SceneError& e) {
    aloneError = e.what();
  }
  EXPECT_FALSE(aheadError.empty());
  EXPECT_EQ(aheadError, aloneError);
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST_F(SceneBuiltAheadTest, AnEngineGoneBeforeTheLoadWaitsForTheBuild) {
  auto engine = std::make_unique<platform::Engine>(platform::EngineOptions{.virtualClock = true});
  engine->Registry().Register<BuiltOn>("BuiltOn");
  engine->BuildSceneAhead("Ahead");
  // Nothing is asserted: the test fails only by a crash, a hang or a sanitizer report while the
  // engine goes down.
  engine.reset();
}

}  // namespace

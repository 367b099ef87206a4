// A scene parsed ahead on another thread: building it then gives what building it alone gives,
// and whatever is wrong with it or its files is refused or reported by the build, never by
// the thread that parsed it.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>

#include "platform/assets.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/run_ahead.h"
#include "platform/scene_loader.h"
#include "support/scratch_dir.h"

namespace {

// Builds small scenes that name one picture, after parsing them ahead on another thread, and
// checks the outcome of the build. Portrait exists to give a scene a picture field. AheadThenBuild
// waits for the parse, checks that it logged nothing, then builds on the test's own thread and
// returns the error text. The parse hands nothing back to the test, so the build is simply called
// with the same file name and text.
struct Portrait : platform::Component {
  std::string picture;
  static void DeclareFields(platform::Fields<Portrait>& f) { f.Add("picture", &Portrait::picture); }
};

class SceneAheadTest : public testing::Test {
 protected:
  void SetUp() override {
    registry_.Register<Portrait>("Portrait");
    // The temporary stream closes at the end of the statement, so the picture is complete on disk
    // before a parse can look for it.
    std::ofstream(dir_ / "kept.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                                        "height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";
    // The asset root is shared by the whole process, so it is kept here and put back in TearDown.
    root_ = platform::assets::Root();
    platform::assets::SetRoot(dir_.Path().string() + "/");
  }
  void TearDown() override { platform::assets::SetRoot(root_); }

  // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
  static std::string SceneNaming(const std::string& picture) {
    return R"({"objects": [{"name": "P", "components": [{"type": "Portrait", "fields": )"
           R"({"picture": ")" +
           picture + R"("}}]}]})";
  }
  // Parses ahead on another thread, then builds; the build's error, or "".
  std::string AheadThenBuild(const std::string& file, const std::string& text) {
    // The lambda borrows file and text, and get() keeps them alive until the parse has ended.
    platform::RunAhead([&] { platform::ParseSceneAhead(file, text); }).get();
    // Checked before the build, so any line found later was logged by the build. front() is
    // evaluated only if the check fails.
    EXPECT_TRUE(capture_.Lines().empty()) << capture_.Lines().front();
    try {
      platform::BuildScene(file, text, registry_, assets_);
      return "";
    } catch (const platform::SceneError& e) {
      return e.what();
    }
  }

  test_support::ScratchDir dir_;
  std::string root_;
  platform::ComponentRegistry registry_;
  platform::AssetCache assets_;
  platform::log::Capture capture_;
};

TEST_F(SceneAheadTest, BuildsWhatItWouldHaveBuilt) {
  EXPECT_EQ(AheadThenBuild("Ahead.json", SceneNaming("kept.svg")), "");
}

TEST_F(SceneAheadTest, RefusesWhatItWouldHaveRefused) {
  // The text has 13 characters, so the error is placed at column 14, just past its end.
  EXPECT_EQ(AheadThenBuild("AheadBroken.json", "{\"objects\": ["),
            "AheadBroken.json: not valid JSON: [json.exception.parse_error.101] parse error at "
            "line 1, column 14: syntax error while parsing value - unexpected end of input; "
            "expected '[', '{', or a literal");
  EXPECT_EQ(AheadThenBuild("AheadGone.json", SceneNaming("ahead_gone.svg")),
            "AheadGone.json: the picture ahead_gone.svg cannot be used (it is missing)");
}

TEST_F(SceneAheadTest, ReportsOnTheBuildingThreadWhatItGoesOnWithout) {
  // Unlike the missing picture above, one under avatars/ does not stop the build: it returns no
  // error and logs the placeholder.
  EXPECT_EQ(AheadThenBuild("AheadAvatar.json", SceneNaming("avatars/ahead_gone.svg")), "");
  EXPECT_TRUE(capture_.Contains(
      "Game file avatars/ahead_gone.svg cannot be used (it is missing); a placeholder stands "
      "in for it"))
      << testing::PrintToString(capture_.Lines());
}

}  // namespace

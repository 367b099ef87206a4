// Vector clips on the virtual clock (60 frames a second, the test clip runs at 30: one clip
// frame every two engine frames): playing once forward and backward, looping, standing still
// while the time scale is 0, setting the frame, clip files that cannot be used, the frames
// rendered at the drawn pixel size only when something changed, and the game's own clips.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vector_clip.h"
#include "platform/video/display.h"

namespace {

using platform::Engine;
using platform::ui::ClipLoopMode;
using platform::ui::ClipPlayMode;
using platform::ui::VectorClip;
namespace video = platform::video;

// A scene with one clip 200 x 200 units in the middle of a 1080 x 1920 canvas; `fields` are
// the clip's scene fields besides the clip asset.
std::string ClipScene(const std::string& clip = "clips/count.json",
                      const std::string& fields = "") {
  // The extra fields are pasted in as bare JSON pairs; the comma before them is added only when
  // there are some, because JSON allows none before a closing brace.
  return R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
    "children": [{"name": "Clip",
      "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
               "pos": [0, 0], "size": [200, 200]},
      "components": [{"type": "VectorClip", "fields": {"clip": {"asset": ")" +
         clip + R"("})" + (fields.empty() ? "" : ", " + fields) + R"(}}]}]}]})";
}

class UiClip : public ::testing::Test {
 protected:
  // Both steps have to precede loading a scene: its text names the component type, and its clip
  // path is looked up under the asset root.
  UiClip() {
    platform::assets::SetRoot(FENZO_TEST_DATA "/ui");
    platform::ui::RegisterUiComponents(engine_.Registry());
  }
  // The UI system goes first, while the engine it was given still exists; the asset root and the
  // screen are global and are put back for the next test.
  ~UiClip() override {
    ui_.reset();
    platform::assets::SetRoot("");
    platform::screen::Reset();
  }
  // The reference points into the scene the engine holds. No display is needed: without Open the
  // clip still keeps time, which the playing tests rely on.
  VectorClip& Load(const std::string& fields = "") {
    engine_.LoadSceneFromText("Clips", ClipScene("clips/count.json", fields));
    return *engine_.Find("Canvas/Clip")->GetComponent<VectorClip>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine_.RunFrame();
  }
  // Returns void because ASSERT_TRUE can only be used in a function that does. The UI system then
  // owns the display.
  void Open(glm::ivec2 size) {
    auto display = video::Display::Open({.backend = video::Backend::Offscreen, .size = size});
    ASSERT_TRUE(display);
    ui_ = std::make_unique<platform::ui::UiSystem>(engine_, std::move(display));
  }
  video::Display& display() { return *ui_->display(); }

  platform::log::Capture log_;
  Engine engine_;
  std::unique_ptr<platform::ui::UiSystem> ui_;
};

struct PlayCase {
  const char* name;
  ClipPlayMode mode;
  ClipLoopMode loop;
  // Counted from Play, two to a clip step: 17 frames make 8 whole steps, 18 make 9, and 46 make
  // 23, which a looping clip of ten frames shows as frame 3.
  int engineFrames;
  int frame;
  bool playing;
};

class UiClipPlay : public UiClip, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(UiClipPlay, EndsOnTheFrameItsModesSay) {
  const PlayCase& c = GetParam();
  VectorClip& clip = Load();
  // Both modes are set before Play, because the direction decides which end playing starts from.
  clip.SetPlayMode(c.mode);
  clip.SetLoopMode(c.loop);
  clip.Play();
  EXPECT_EQ(clip.CurrentFrame(), c.mode == ClipPlayMode::Forward ? 0 : 9) << "from the start";
  Run(c.engineFrames);
  EXPECT_EQ(clip.CurrentFrame(), c.frame);
  EXPECT_EQ(clip.IsPlaying(), c.playing);
  if (!c.playing) {
    // Thirty frames would be 15 more steps, enough to move a clip that was still running off its
    // last frame.
    Run(30);
    EXPECT_EQ(clip.CurrentFrame(), c.frame) << "a clip that stopped stays where it ended";
  }
}

// The test clip has frames 0 to 9: once, the ninth step reaches the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiClipPlay,
    ::testing::Values(
        PlayCase{"OnceForwardOneStepShort", ClipPlayMode::Forward, ClipLoopMode::Once, 17, 8, true},
        PlayCase{"OnceForwardStopsOnTheLastFrame", ClipPlayMode::Forward, ClipLoopMode::Once, 18, 9,
                 false},
        PlayCase{"OnceBackwardOneStepShort", ClipPlayMode::Backward, ClipLoopMode::Once, 17, 1,
                 true},
        PlayCase{"OnceBackwardStopsOnTheFirstFrame", ClipPlayMode::Backward, ClipLoopMode::Once, 18,
                 0, false},
        PlayCase{"LoopForwardShowsTheLastFrame", ClipPlayMode::Forward, ClipLoopMode::Loop, 19, 9,
                 true},
        PlayCase{"LoopForwardWrapsToTheFirst", ClipPlayMode::Forward, ClipLoopMode::Loop, 20, 0,
                 true},
        PlayCase{"LoopForwardSecondRound", ClipPlayMode::Forward, ClipLoopMode::Loop, 46, 3, true},
        PlayCase{"LoopBackwardShowsTheFirstFrame", ClipPlayMode::Backward, ClipLoopMode::Loop, 19,
                 0, true},
        PlayCase{"LoopBackwardWrapsToTheLast", ClipPlayMode::Backward, ClipLoopMode::Loop, 20, 9,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiClip, StandsStillWhileTheTimeScaleIsZero) {
  VectorClip& clip = Load();
  clip.Play();
  Run(4);
  ASSERT_EQ(clip.CurrentFrame(), 2);
  engine_.SetTimeScale(0.0f);
  Run(120);
  EXPECT_EQ(clip.CurrentFrame(), 2);
  EXPECT_TRUE(clip.IsPlaying());
  // The frozen frames are not caught up on: two engine frames later the clip is one step further,
  // at 3, and it needed no new Play.
  engine_.SetTimeScale(1.0f);
  Run(2);
  EXPECT_EQ(clip.CurrentFrame(), 3);
}

TEST_F(UiClip, SetCurrentFrameShowsItAndPlayingGoesOnFromThere) {
  VectorClip& clip = Load();
  clip.SetCurrentFrame(5);
  Run(4);
  EXPECT_EQ(clip.CurrentFrame(), 5) << "a stopped clip stays on the frame it was given";
  clip.Play();
  // Given again after Play, so that the count runs from 5 whatever frame Play begins on.
  clip.SetCurrentFrame(5);
  Run(2);
  EXPECT_EQ(clip.CurrentFrame(), 6);
  clip.SetPlayMode(ClipPlayMode::Backward);
  EXPECT_EQ(clip.CurrentFrame(), 6) << "a new direction keeps the frame shown";
  Run(2);
  EXPECT_EQ(clip.CurrentFrame(), 5);
  // Frames outside the clip are clamped to its ends, here 0 and 9, not wrapped or refused.
  clip.SetCurrentFrame(99);
  EXPECT_EQ(clip.CurrentFrame(), 9);
  clip.SetCurrentFrame(-3);
  EXPECT_EQ(clip.CurrentFrame(), 0);
}

TEST_F(UiClip, ParkingAClipThatPlayedOnceKeepsItThere) {
  // Loop mode 1 is Once, so 18 frames end the clip on frame 9. Setting a frame afterwards must not
  // set it going again.
  VectorClip& clip = Load(R"("loopMode": 1)");
  clip.Play();
  Run(18);
  ASSERT_FALSE(clip.IsPlaying());
  clip.SetCurrentFrame(4);
  Run(30);
  EXPECT_EQ(clip.CurrentFrame(), 4);
}

TEST_F(UiClip, SceneFieldsSetTheModesAndPlayOnEnable) {
  // The modes are written as the numbers of their enum values; the checks below show that 1 means
  // Backward for playMode and Once for loopMode.
  VectorClip& clip = Load(R"("playMode": 1, "loopMode": 1, "playOnEnable": true,
                              "preserveAspect": true, "color": {"color": "#ff8000"},
                              "raycastTarget": false)");
  EXPECT_EQ(clip.FrameCount(), 10);
  EXPECT_DOUBLE_EQ(clip.FrameRate(), 30.0);
  EXPECT_EQ(clip.playMode(), ClipPlayMode::Backward);
  EXPECT_EQ(clip.loopMode(), ClipLoopMode::Once);
  EXPECT_TRUE(clip.preserveAspect());
  EXPECT_FALSE(clip.raycastTarget());
  EXPECT_TRUE(clip.IsPlaying()) << "started when enabled";
  Run(18);
  EXPECT_EQ(clip.CurrentFrame(), 0);
  EXPECT_FALSE(clip.IsPlaying());

  // Hiding and showing the object enables the clip again, and playing backward restarts it from
  // frame 9 although it had ended on 0.
  clip.gameObject().SetActive(false);
  clip.gameObject().SetActive(true);
  EXPECT_TRUE(clip.IsPlaying()) << "started again each time it is shown";
  EXPECT_EQ(clip.CurrentFrame(), 9);
}

TEST_F(UiClip, WithoutPlayOnEnableAClipWaitsForPlay) {
  VectorClip& clip = Load();
  Run(10);
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_EQ(clip.CurrentFrame(), 0);
}

struct RefusedClip {
  const char* name;
  const char* asset;
  // Text the error must contain as the reason.
  const char* saying;
};

class UiClipRefused : public UiClip, public ::testing::WithParamInterface<RefusedClip> {};

TEST_P(UiClipRefused, ASceneNamingItIsRefusedSayingWhy) {
  try {
    engine_.LoadSceneFromText("Clips", ClipScene(GetParam().asset));
    FAIL() << "the scene was accepted";
  } catch (const platform::SceneError& e) {
    std::string message = e.what();
    // The message has to lead to the mistake in the scene text, so it is searched for the object's
    // path, the component, the field and the reason, in no set order.
    for (const char* part :
         {"object 'Canvas/Clip'", "component 'VectorClip'", "field 'clip'", GetParam().saying}) {
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
    }
  }
}

TEST_P(UiClipRefused, LoadingItByNameGivesNoClipAndALogLine) {
  EXPECT_EQ(platform::ui::LoadClip(GetParam().asset), nullptr);
  // An assertion that ends the test, since calling back on an empty vector is undefined.
  ASSERT_FALSE(log_.Lines().empty());
  EXPECT_NE(log_.Lines().back().find(GetParam().asset), std::string::npos);
  // This clip belongs to no object. Giving it a name that fails to load leaves it empty, and Play
  // then does not start it.
  VectorClip clip;
  clip.SetClip(GetParam().asset);
  clip.Play();
  EXPECT_FALSE(clip.IsPlaying()) << "nothing to play";
  EXPECT_EQ(clip.FrameCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiClipRefused,
    ::testing::Values(RefusedClip{"Missing", "clips/none.json", "cannot be read"},
                      RefusedClip{"NotAClip", "clips/broken.json", "not a Lottie clip"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the screen shows at a pixel, as 0xRRGGBB.
uint32_t RgbAt(video::Display& display, int x, int y) {
  // Pixels come row by row from the top, so pixel (x, y) is at y * width + x: at 540 x 960 the
  // centre (270, 480) is entry 259470. The mask drops the byte above red.
  auto pixels = display.ReadFrame();
  return pixels.at(static_cast<size_t>(y) * static_cast<size_t>(display.pixelSize().x) +
                   static_cast<size_t>(x)) &
         0xFFFFFF;
}

// Shift 16 picks red, 8 green and 0 blue: 0xFF8000 gives 255, 128 and 0.
int Channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

TEST_F(UiClip, AFrameIsRenderedOnlyWhenItChangesAndNotWhileStoppedHiddenOrFrozen) {
  Open({540, 960});
  VectorClip& clip = Load();
  Run(1);
  EXPECT_EQ(display().clipRenders(), 1);
  int64_t drawn = display().framesDrawn();
  Run(10);
  EXPECT_EQ(display().clipRenders(), 1) << "stopped: nothing rendered";
  EXPECT_EQ(display().framesDrawn(), drawn) << "stopped: nothing drawn";

  clip.Play();
  Run(10);  // five clip frames
  // Frame 0 was rendered before Play, so only the five steps add to the count: 1 + 5 = 6.
  EXPECT_EQ(display().clipRenders(), 6) << "one render per clip frame, not per engine frame";

  engine_.SetTimeScale(0.0f);
  drawn = display().framesDrawn();
  Run(30);
  EXPECT_EQ(display().clipRenders(), 6) << "frozen";
  EXPECT_EQ(display().framesDrawn(), drawn);
  // Time runs again before the clip is hidden, so that hiding alone has to keep the count at 6.
  engine_.SetTimeScale(1.0f);

  clip.gameObject().SetActive(false);
  Run(30);
  EXPECT_EQ(display().clipRenders(), 6) << "hidden";
}

TEST_F(UiClip, IsRenderedAtTheDrawnSizeWithItsTintAndStraightAlpha) {
  for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
    Open(size);
    Load(R"("color": {"color": "#ff8000"})");
    Run(1);
    // The clip covers 200 units, that is 100 pixels at 540 x 960 and 200 at 1080 x 1920; its
    // veil is white at half opacity, tinted orange, over black.
    const int side = size.x * 200 / 1080;
    // At 540 x 960 the side is 100, so the clip starts at (220, 430); at 1080 x 1920 the side is
    // 200 and it starts at (440, 860).
    const int left = (size.x - side) / 2;
    const int top = (size.y - side) / 2;
    uint32_t veil = RgbAt(display(), size.x / 2, size.y / 2);
    // Half of the tint (255, 128, 0) over black is about (128, 64, 0); the 3 leaves room for
    // rounding.
    EXPECT_NEAR(Channel(veil, 16), 128, 3) << std::hex << veil;
    EXPECT_NEAR(Channel(veil, 8), 64, 3) << std::hex << veil;
    EXPECT_NEAR(Channel(veil, 0), 0, 3) << std::hex << veil;
    EXPECT_EQ(RgbAt(display(), left - 2, top + side / 2), 0u) << "nothing outside the rectangle";
    EXPECT_NE(RgbAt(display(), left + 1, top + side / 2), 0u) << "the veil reaches its edge";
    // The blue mover (tinted, a dark olive) sits in the top left tenth on frame 0.
    uint32_t mover = RgbAt(display(), left + side / 20, top + side / 20);
    // The sample lies in the middle of that tenth, 5 pixels in when the side is 100. Red below 100
    // tells the mover from the veil, whose red is near 128.
    EXPECT_LT(Channel(mover, 16), 100) << std::hex << mover;
    engine_.Find("Canvas/Clip")->GetComponent<VectorClip>()->SetCurrentFrame(9);
    Run(1);
    // By frame 9 the mover has left this corner, so the pixel must equal the veil measured at the
    // centre on frame 0.
    EXPECT_EQ(RgbAt(display(), left + side / 20, top + side / 20), veil)
        << "a new frame leaves nothing of the last one";
    // The old display is closed and the screen reset before the next size is opened.
    ui_.reset();
    platform::screen::Reset();
  }
}

}  // namespace

// The game's own clips, as the match uses them.
struct GameClip {
  const char* asset;
  double frameRate;
  // A count, so the last frame's index is one less: 36 frames end on 35.
  int frames;
};

class UiGameClip : public UiClip, public ::testing::WithParamInterface<GameClip> {};

TEST_P(UiGameClip, LoadsWithItsRateAndLength) {
  // Replaces the test data root that the fixture set, so that the game's own assets are loaded.
  platform::assets::SetRoot("");
  auto clip = platform::ui::LoadClip(GetParam().asset);
  ASSERT_TRUE(clip) << GetParam().asset;
  EXPECT_DOUBLE_EQ(clip->frameRate(), GetParam().frameRate);
  EXPECT_EQ(clip->frameCount(), GetParam().frames);
}

// Stars end on frame 35, where the result sequence parks them; the transition covers the
// screen within the result sequence's 0.75 s wait.
INSTANTIATE_TEST_SUITE_P(Cases, UiGameClip,
                         ::testing::Values(GameClip{"clips/stars.json", 30, 36},
                                           GameClip{"clips/win.json", 30, 60},
                                           GameClip{"clips/lost.json", 30, 75},
                                           GameClip{"clips/tie.json", 30, 60},
                                           GameClip{"clips/win_ribbon.json", 30, 36},
                                           GameClip{"clips/transition.json", 60, 45}));

TEST_F(UiClip, TheTransitionsLastFrameCoversTheWholeScreen) {
  platform::assets::SetRoot("");
  Open({108, 192});
  engine_.LoadSceneFromText("Cover", R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
    "children": [{"name": "Clip", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "components": [{"type": "VectorClip", "fields": {"clip": {"asset": "clips/transition.json"},
        "loopMode": 1}}]}]}]})");
  auto* clip = engine_.Find("Canvas/Clip")->GetComponent<VectorClip>();
  clip->Play();
  // This clip runs at 60 frames a second, one clip frame per engine frame, so 44 steps lead from
  // frame 0 to 44 and the 45 frames are enough.
  Run(45);  // 0.75 s
  ASSERT_FALSE(clip->IsPlaying());
  ASSERT_EQ(clip->CurrentFrame(), 44);
  Run(1);
  auto pixels = display().ReadFrame();
  // Checked first, because the loop below would pass on an empty picture.
  ASSERT_EQ(pixels.size(), 108u * 192u);
  for (uint32_t pixel : pixels) ASSERT_NE(pixel & 0xFFFFFF, 0u) << "the black screen shows";
}

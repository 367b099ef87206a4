// Drawing the interface offscreen: the demo scene at two screen sizes (saved as PNG files
// beside the test program, to look at), frames drawn only when something changed, the layout
// following a resize, pictures rasterised at the size they are drawn, quads that later ones hide
// left out, and pictures upside down drawn as they would be turned.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"
#include "support/scratch_dir.h"

namespace {

using platform::Engine;
using platform::SceneObject;
namespace video = platform::video;

std::filesystem::path OutputDir() {
  return std::filesystem::canonical("/proc/self/exe").parent_path();
}

class UiRender : public ::testing::Test {
 protected:
  UiRender() {
    platform::input::Reset();
    platform::assets::SetRoot(FENZO_TEST_DATA "/ui");
    platform::ui::RegisterUiComponents(engine_.Registry());
  }
  ~UiRender() override {
    ui_.reset();
    platform::assets::SetRoot("");
    platform::screen::Reset();
  }
  void Open(glm::ivec2 size, std::filesystem::path rasterFolder = {}, int rasterThreads = 0) {
    auto display = video::Display::Open({.backend = video::Backend::Offscreen,
                                         .size = size,
                                         .rasterCacheFolder = rasterFolder,
                                         .rasterThreads = rasterThreads});
    ASSERT_TRUE(display);
    ui_ = std::make_unique<platform::ui::UiSystem>(engine_, std::move(display));
  }
  video::Display& display() { return *ui_->display(); }
  int64_t drawn() { return display().framesDrawn(); }

  platform::log::Capture log_;
  Engine engine_;
  std::unique_ptr<platform::ui::UiSystem> ui_;
};

TEST_F(UiRender, TheDemoSceneIsDrawnAtBothScreenSizes) {
  for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
    Open(size);
    engine_.LoadSceneNow("UiDemo");
    engine_.RunFrame();
    EXPECT_EQ(display().pixelSize(), size);
    EXPECT_EQ(drawn(), 1);
    std::string name = "ui_demo_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    std::filesystem::path file = OutputDir() / name;
    std::filesystem::remove(file);
    ASSERT_TRUE(display().SaveFrame(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 10'000u) << file;
    ui_.reset();
  }
  for (const auto& line : log_.Lines()) {
    EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
}

TEST_F(UiRender, AStillFrameDrawsNothingAndAChangeDrawsOneFrame) {
  Open({540, 960});
  engine_.LoadSceneNow("UiDemo");
  engine_.RunFrame();
  ASSERT_EQ(drawn(), 1);
  for (int i = 0; i < 5; ++i) engine_.RunFrame();
  EXPECT_EQ(drawn(), 1) << "nothing moved";

  // A press on the table changes nothing on screen.
  platform::input::InjectPress({20, 500});
  platform::input::InjectRelease({20, 500});
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 1) << "input that changes nothing";

  auto* score = engine_.Find("Canvas/Score")->GetComponent<platform::TextLabel>();
  score->SetText("Cards left: 26");
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 2) << "a new text";
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 2);

  SceneObject* card = engine_.Find("Canvas/Hand/Card1");
  card->transform().rect->anchoredPosition.y += 4.0f;  // two pixels
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 3) << "a card moved";

  score->SetColor({1, 0, 0, 1});
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 4) << "a new colour";

  card->SetActive(false);
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 5) << "a card hidden";
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 5);
}

TEST_F(UiRender, TheLayoutFollowsAResize) {
  Open({540, 960});
  engine_.LoadSceneNow("UiDemo");
  engine_.RunFrame();
  auto* canvas = engine_.Find("Canvas")->GetComponent<platform::ui::Canvas>();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);

  display().Resize({600, 1200});
  engine_.RunFrame();
  EXPECT_EQ(platform::screen::Current().pixels, glm::ivec2(600, 1200));
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1200.0f / 1920.0f);
  EXPECT_EQ(drawn(), 2);
}

TEST_F(UiRender, PicturesAreRasterisedAtTheirSizeAndInStepsWhileScaled) {
  Open({1080, 1920});
  SceneObject& root = engine_.CreateObject("Root");
  root.AddComponent<platform::ui::Canvas>();
  SceneObject& star = engine_.CreateObject("Star", &root);
  star.transform().EnsureRect().sizeDelta = {100, 100};
  star.AddComponent<platform::ui::Image>().SetSprite("pictures/star.svg");
  auto frameAtScale = [&](float scale) {
    star.transform().localScale = {scale, scale, 1.0f};
    engine_.RunFrame();
    return display().spriteRasterisations();
  };
  EXPECT_EQ(frameAtScale(1.0f), 1) << "100 pixels";
  // Growing frame by frame: one raster of 112 pixels serves 101 to 112.
  EXPECT_EQ(frameAtScale(1.01f), 2);
  EXPECT_EQ(frameAtScale(1.05f), 2);
  EXPECT_EQ(frameAtScale(1.10f), 2);
  // Still for a frame: a raster of its own size.
  EXPECT_EQ(frameAtScale(1.10f), 3) << "110 pixels";
  EXPECT_EQ(frameAtScale(1.10f), 3);
  // Back to where it was: the earlier rasters are still held.
  EXPECT_EQ(frameAtScale(1.0f), 3);
  EXPECT_EQ(frameAtScale(1.0f), 3);
  EXPECT_EQ(drawn(), 7) << "all but the second still frame at 110 pixels";
  EXPECT_LT(display().spriteRasterBytes(), 200'000u);
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(UiRender, LargeRastersAreReadBackAtTheNextStartAndPaintTheSame) {
  test_support::ScratchDir scratch;
  const auto folder = scratch / "rasters";
  auto start = [&] {
    Open({540, 960}, folder);
    engine_.LoadSceneNow("UiDemo");
    engine_.RunFrame();
  };
  start();
  const int64_t firstRasterisations = display().spriteRasterisations();
  const std::vector<uint32_t> firstFrame = display().ReadFrame();
  ui_.reset();
  ASSERT_FALSE(FileNames(folder).empty());

  start();
  EXPECT_GT(display().spriteFileLoads(), 0);
  EXPECT_EQ(display().spriteRasterisations() + display().spriteFileLoads(), firstRasterisations);
  EXPECT_EQ(display().ReadFrame(), firstFrame);
}

TEST_F(UiRender, AScreenPassingThroughSizesKeepsOnlyTheRastersOfTheLastOne) {
  test_support::ScratchDir scratch;
  auto run = [&](const std::filesystem::path& folder, std::vector<glm::ivec2> sizes) {
    Open(sizes.front(), folder);
    engine_.LoadSceneNow("UiDemo");
    for (glm::ivec2 size : sizes) {
      display().Resize(size);
      engine_.RunFrame();
      engine_.RunFrame();  // a frame at the same size: the pictures' sizes settled
    }
    ui_.reset();
    return FileNames(folder);
  };
  auto resized = run(scratch / "resized", {{540, 960}, {600, 1000}, {700, 1100}});
  auto direct = run(scratch / "direct", {{700, 1100}});
  EXPECT_FALSE(direct.empty());
  EXPECT_EQ(resized, direct);
}

TEST_F(UiRender, PicturesRasterisedInBandsOnThreadsPaintAsInOneGo) {
  auto frame = [&](int threads) {
    Open({1080, 1920}, {}, threads);
    engine_.LoadSceneNow("UiDemo");
    engine_.RunFrame();
    auto pixels = display().ReadFrame();
    ui_.reset();
    return pixels;
  };
  const std::vector<uint32_t> whole = frame(1);
  for (int threads : {3, 8}) {
    const std::vector<uint32_t> banded = frame(threads);
    ASSERT_EQ(banded.size(), whole.size());
    int worst = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>(whole[i] >> shift & 0xFF);
        int b = static_cast<int>(banded[i] >> shift & 0xFF);
        worst = std::max(worst, std::abs(a - b));
      }
    }
    // The same rasteriser at the same scale: at most a rounding step apart. (These pictures have
    // no long slanted edges: along those the rasteriser's fixed-point stepping drifts by a
    // fraction of a pixel, and a band, starting afresh at its first row, drifts less.)
    EXPECT_LE(worst, 1) << threads << " threads";
  }
}

class UiRenderPictures : public UiRender {
 protected:
  UiRenderPictures() {
    Open({1080, 1920});
    root_ = &engine_.CreateObject("Root");
    root_->AddComponent<platform::ui::Canvas>();
  }
  // A picture of this size (pixels at this screen size) about the screen's centre.
  SceneObject& Picture(const std::string& name, glm::vec2 size, glm::vec2 offset = {0, 0}) {
    SceneObject& object = engine_.CreateObject(name, root_);
    auto& rect = object.transform().EnsureRect();
    rect.sizeDelta = size;
    rect.anchoredPosition = offset;
    object.AddComponent<platform::ui::Image>().SetSprite("pictures/" + name + ".svg");
    return object;
  }
  size_t quads() { return display().lastFrameQuads(); }

  SceneObject* root_ = nullptr;
};

TEST_F(UiRenderPictures, AQuadUnderTheOpaquePartOfALaterOneIsLeftOut) {
  SceneObject& star = Picture("star", {100, 100});
  Picture("card_face", {250, 350});
  engine_.RunFrame();
  EXPECT_EQ(quads(), 1u) << "the star lies under the card";
  std::vector<uint32_t> withStar = display().ReadFrame();
  ASSERT_FALSE(withStar.empty());
  star.SetActive(false);
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 1) << "hiding the star changes nothing on screen";
  // Inside the card's rounded corner it stays hidden; past the curve, or the edge, it shows.
  struct Case {
    glm::vec2 offset;
    size_t quads;
  };
  for (Case c : {Case{{-60, 110}, 1u}, Case{{-73, 123}, 2u}, Case{{0, 140}, 2u}}) {
    star.SetActive(true);
    star.transform().rect->anchoredPosition = c.offset;
    engine_.RunFrame();
    EXPECT_EQ(quads(), c.quads) << c.offset.x << ", " << c.offset.y;
  }
  EXPECT_EQ(display().ReadFrame().size(), withStar.size());
}

TEST_F(UiRenderPictures, ACardStackedUnderOneOfItsOutlineIsLeftOut) {
  Picture("card_face", {250, 350});
  SceneObject& back = Picture("card_back", {250, 350});
  SceneObject& top = Picture("card_face", {250, 350});
  engine_.RunFrame();
  EXPECT_EQ(quads(), 1u);
  // A card half transparent on top leaves the ones below to be seen.
  top.GetComponent<platform::ui::Image>()->SetColor({1, 1, 1, 0.5f});
  engine_.RunFrame();
  EXPECT_EQ(quads(), 2u) << "the back under the faint face; the face under the back is hidden";
  back.transform().rect->anchoredPosition.x += 1.0f;
  engine_.RunFrame();
  EXPECT_EQ(quads(), 3u) << "a pixel apart, the outlines differ";
}

// The far seat is turned half round: its pictures come from rasters turned once, and must
// paint what turning the upright picture paints.
TEST_F(UiRenderPictures, APictureUpsideDownPaintsTheUprightOneTurned) {
  SceneObject& drop = Picture("drop", {80, 100});  // not symmetric top to bottom
  engine_.RunFrame();
  std::vector<uint32_t> upright = display().ReadFrame();
  ASSERT_FALSE(upright.empty());
  drop.transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 2);
  EXPECT_EQ(display().spriteRasterisations(), 2) << "one upright raster, one turned";
  std::vector<uint32_t> turned = display().ReadFrame();
  ASSERT_EQ(turned.size(), upright.size());
  // Centred on the screen, the whole frame turns with the picture.
  EXPECT_TRUE(std::equal(turned.begin(), turned.end(), upright.rbegin()));
  EXPECT_FALSE(std::equal(turned.begin(), turned.end(), upright.begin()));
}

// The first frame does not make what a plain fill of the whole screen hides (the splash over
// the home screen); the next makes it, presenting nothing new, so it is ready when uncovered.
TEST_F(UiRenderPictures, TheFirstFrameMakesNothingThatAScreenFillHides) {
  Picture("star", {100, 100});
  SceneObject& cover = engine_.CreateObject("Cover", root_);
  cover.transform().EnsureRect().sizeDelta = {1080, 1920};
  cover.AddComponent<platform::ui::Graphic>().SetColor({0.1f, 0.4f, 0.3f, 1.0f});
  Picture("drop", {200, 200});
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 1);
  EXPECT_EQ(quads(), 2u) << "the fill and the drop over it";
  EXPECT_EQ(display().spriteRasterisations(), 1) << "the drop only";
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 1) << "the same list";
  EXPECT_EQ(display().spriteRasterisations(), 2) << "the star, made while hidden";
  cover.SetActive(false);
  engine_.RunFrame();
  EXPECT_EQ(drawn(), 2);
  EXPECT_EQ(display().spriteRasterisations(), 2) << "ready when uncovered";
  EXPECT_EQ(quads(), 2u) << "the star and the drop";
}

// Plain colour is filled rather than copied from a stretched texture when upright: it must
// paint what the turned (copied) one paints, translucent or not.
TEST_F(UiRenderPictures, APlainColourPaintsTheSameFilledOrCopied) {
  for (platform::Color colour :
       {platform::Color{1.0f, 0.5f, 0.0f, 0.5f}, platform::Color{0.2f, 0.6f, 1.0f, 1.0f}}) {
    SceneObject& square = engine_.CreateObject("Square", root_);
    square.transform().EnsureRect().sizeDelta = {200, 200};
    square.AddComponent<platform::ui::Graphic>().SetColor(colour);
    engine_.RunFrame();
    const uint32_t filled = display().ReadFrame().at(960 * 1080 + 540);
    square.transform().localRotation = glm::angleAxis(glm::pi<float>() / 2, glm::vec3(0, 0, 1));
    engine_.RunFrame();
    const uint32_t copied = display().ReadFrame().at(960 * 1080 + 540);
    for (int shift : {0, 8, 16}) {
      int expected = static_cast<int>(std::lround(255.0f * colour.a *
                                                  (shift == 16  ? colour.r
                                                   : shift == 8 ? colour.g
                                                                : colour.b)));
      EXPECT_NEAR(static_cast<int>(filled >> shift & 0xFF), expected, 2) << std::hex << filled;
      EXPECT_NEAR(static_cast<int>(copied >> shift & 0xFF), expected, 2) << std::hex << copied;
    }
    engine_.Destroy(square);
    engine_.RunFrame();
  }
}

// A settled tint is baked into the raster; a changing one is laid on as the picture is drawn.
// Both paint the same colours (up to the blenders' rounding).
TEST_F(UiRenderPictures, ATintedPicturePaintsTheSameBakedOrLaidOn) {
  SceneObject& star = Picture("star", {100, 100});
  auto* image = star.GetComponent<platform::ui::Image>();
  image->SetColor({1, 0, 0, 1});
  engine_.RunFrame();
  EXPECT_EQ(display().spriteRasterisations(), 1);
  image->SetColor({0.2f, 0.6f, 1.0f, 1});
  engine_.RunFrame();
  EXPECT_EQ(display().spriteRasterisations(), 2) << "changing: a plain raster, tinted as drawn";
  std::vector<uint32_t> laidOn = display().ReadFrame();
  engine_.RunFrame();
  EXPECT_EQ(display().spriteRasterisations(), 3) << "settled: a raster in its colour";
  std::vector<uint32_t> baked = display().ReadFrame();
  ASSERT_EQ(baked.size(), laidOn.size());
  int worst = 0;
  size_t coloured = 0;
  for (size_t i = 0; i < baked.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      int a = static_cast<int>(baked[i] >> shift & 0xFF);
      int b = static_cast<int>(laidOn[i] >> shift & 0xFF);
      worst = std::max(worst, std::abs(a - b));
    }
    if ((baked[i] & 0xFF) > 200) ++coloured;
  }
  EXPECT_LE(worst, 2);
  EXPECT_GT(coloured, 2000u) << "the star is there, in blue";
}

}  // namespace

// A first start (nothing kept from an earlier one) makes its first frame's pictures while the
// window opens, guessed from the scene file: at both phone sizes the home screen's first frame
// takes every one of them and rasterises none itself.

#include <gtest/gtest.h>

#include <string>

#include "app/game_session.h"
#include "platform/audio/audio.h"
#include "platform/video/display.h"
#include "support/fresh_game_state.h"
#include "support/scratch_dir.h"

namespace Fenzo {
namespace {

class FirstStartPictures : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  platform::audio::ScopedBackend silent_{platform::audio::MakeSilentBackend()};
  test_support::FreshGameState fresh_;
};

TEST_P(FirstStartPictures, TheFirstFrameTakesEveryPictureMadeAheadAndMakesNoneItself) {
  test_support::ScratchDir rasters;
  SessionOptions options;
  options.display = SessionDisplay::Offscreen;
  options.size = GetParam();
  options.rasterCacheFolder = rasters.Path();
  options.firstScene = "scenes/HomeScene.json";
  options.buildAhead = "HomeScene";
  GameSession session(options);
  ASSERT_TRUE(session.Load("HomeScene"));
  platform::video::Display& display = *session.display();
  while (display.framesDrawn() == 0) session.engine().RunFrame();

  EXPECT_GE(display.spritesTakenAhead(), 3) << "the felt, the glow and the emblem";
  EXPECT_EQ(display.spritesUnusedAhead(), 0);
  EXPECT_EQ(display.spriteRasterisations(), display.spritesTakenAhead());
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, FirstStartPictures,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const auto& size) {
                           return std::to_string(size.param.x) + "x" + std::to_string(size.param.y);
                         });

}  // namespace
}  // namespace Fenzo

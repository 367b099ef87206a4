// The house ads drawn offscreen at both phone sizes: the banner, an interstitial and a
// rewarded video half way through. Every picture loads, the "Ad" mark is never cut, and the
// frames are saved beside the test program (ads_<kind>_<w>x<h>.png) to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ads/desktop_ad_service.h"
#include "platform/engine.h"
#include "platform/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"

namespace {

namespace ads = platform::ads;
namespace video = platform::video;

class AdsRenderTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  AdsRenderTest() {
    // The timings fit the test below: 0.6 s of running passes the 0.5 s load, and 2.0 s is half of
    // the 4.0 s video.
    ads::DesktopAdOptions options;
    options.loadSeconds = 0.5;
    options.videoSeconds = 4.0;
    options.seed = 1;
    service_ = ads::DesktopAdService::Create(options);
  }

  // Runs a frame, saves it and then checks the overlay's pictures and labels. A failed ASSERT here
  // leaves only this helper; the test that called it carries on.
  void Look(const std::string& kind) {
    engine_.RunFrame();
    const glm::ivec2 size = GetParam();
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string name =
        "ads_" + kind + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    ASSERT_TRUE(ui_.display()->SaveFrame((folder / name).string()));
    auto* overlay = engine_.Find("AdsOverlay");
    ASSERT_NE(overlay, nullptr);
    for (auto* image : overlay->GetComponentsInChildren<platform::ui::Image>(true)) {
      EXPECT_TRUE(image->sprite())
          << kind << ": " << image->gameObject().name() << " has no picture";
    }
    for (auto* label : overlay->GetComponentsInChildren<platform::TextLabel>(true)) {
      // Missing stats end the check at once, as there is nothing to read from them; a cut label is
      // noted and the loop goes on.
      auto stats = ui_.display()->TextStatsOf(*label);
      ASSERT_TRUE(stats) << kind << ": the mark was not drawn";
      EXPECT_FALSE(stats->truncated) << kind << ": the mark is cut";
    }
  }

  // ui_ is built from engine_ and so must follow it. The service is created in the constructor's
  // body, once both exist.
  platform::Engine engine_;
  platform::ui::UiSystem ui_{
      engine_, video::Display::Open({.backend = video::Backend::Offscreen, .size = GetParam()})};
  std::shared_ptr<ads::DesktopAdService> service_;
};

TEST_P(AdsRenderTest, BannerInterstitialAndRewardedVideo) {
  auto banner = service_->CreateBanner("unit", ads::AdSize::Banner(), ads::AdPosition::Bottom);
  auto interstitial = service_->CreateInterstitial("unit");
  auto video = service_->RewardBasedVideo();
  // All three load together, so one wait covers them; the banner is asked to show before its load
  // has finished.
  banner->LoadAd({});
  banner->Show();
  interstitial->LoadAd({});
  video->LoadAd({}, "unit");
  engine_.RunFor(0.6);
  Look("banner");
  interstitial->Show();
  Look("interstitial");
  // Closed through its close control, as a person would.
  const auto onCloseAt = ads::AdCloseControlScreenPoint(engine_);
  ASSERT_TRUE(onCloseAt);
  const glm::vec2 onClose = *onCloseAt;
  // Press and release land on the same point in separate frames, so the interface sees a full
  // click.
  platform::input::InjectPress(onClose);
  engine_.RunFrame();
  platform::input::InjectRelease(onClose);
  engine_.RunFrame();
  // Makes sure the interstitial is gone, so the last picture shows the video and not a leftover.
  ASSERT_FALSE(service_->FullScreenAdUp());
  video->Show();
  engine_.RunFor(2.0);
  Look("rewarded");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, AdsRenderTest,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}));

}  // namespace

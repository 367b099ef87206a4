// The desktop's house ads on the virtual clock: loads that take their time or fail, the
// banner along the bottom edge, full-screen ads that take every press and close through their
// close control, the rewarded video's reward, and the same outcomes for the same seed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/desktop_ad_service.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raycast.h"
#include "platform/ui/ui_system.h"
#include "support/scratch_dir.h"

namespace {

namespace ads = platform::ads;
namespace input = platform::input;

// Service() hands this delay to each service it makes. The tests stop the clock 0.05 s before or
// after it, at 0.95 s or 1.05 s, so no check depends on the exact frame a load lands in.
constexpr double kLoad = 1.0;
constexpr double kVideo = 3.0;
// The close control's centre on a 1080 x 1920 screen at density 1: 8 units in from the top
// right corner, 44 units square.
constexpr glm::vec2 kOnClose{1080 - 8 - 22, 1920 - 8 - 22};
// Half of 1080 and half of 1920: over a full-screen ad but away from its close control, and over
// the game's button once no ad is up.
constexpr glm::vec2 kMidScreen{540, 960};

// Stands for a button of the game. Its count rises only when the UI delivers a click to it, so it
// shows whether a tap got past an ad.
class ClickCounter : public platform::Component, public platform::ui::IPointerClickHandler {
 public:
  void OnPointerClick(platform::ui::PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

// What the game's own code hears of the frame's input.
class InputListener : public platform::Component {
 public:
  int backKeys = 0;
  int presses = 0;

 protected:
  // Reads the shared input state once a frame, as game code would. The counts stay at zero under
  // an ad only if the ad has taken the press or key before this runs.
  void Update() override {
    backKeys += input::BackKeyDown() ? 1 : 0;
    presses += input::PrimaryButtonDown() ? 1 : 0;
  }
};

class DesktopAdsTest : public ::testing::Test {
 protected:
  // The input state is shared by the whole process, so it is cleared here and again in the
  // destructor to keep one test's presses out of the next. The button is stretched over the whole
  // canvas: wherever no ad lies, a raycast finds "Button".
  DesktopAdsTest() {
    input::Reset();
    auto& game = engine_.CreateObject("Game");
    game.AddComponent<platform::ui::Canvas>();
    auto& button = engine_.CreateObject("Button", &game);
    button.transform().rect =
        platform::ui::RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    button.AddComponent<platform::ui::Graphic>();
    gameButton_ = &button.AddComponent<ClickCounter>();
    listener_ = &game.AddComponent<InputListener>();
  }
  ~DesktopAdsTest() override { input::Reset(); }

  // A failure chance of 0 lets loads through and 1 fails them all. The fixed default seed keeps
  // runs alike, and onFull, when given, hears true as a full-screen ad goes up and false as it
  // goes away.
  static std::shared_ptr<ads::DesktopAdService> Service(double failureChance = 0.0,
                                                        uint64_t seed = 7,
                                                        std::function<void(bool)> onFull = {}) {
    ads::DesktopAdOptions options;
    options.loadSeconds = kLoad;
    options.videoSeconds = kVideo;
    options.failureChance = failureChance;
    options.seed = seed;
    options.onFullScreen = std::move(onFull);
    return ads::DesktopAdService::Create(options);
  }
  // Press and release go into separate frames, so the UI sees each as a change of its own. Both
  // frames have run on return, so the caller can check the outcome at once.
  void Tap(glm::vec2 point) {
    input::InjectPress(point);
    engine_.RunFrame();
    input::InjectRelease(point);
    engine_.RunFrame();
  }
  // Asks the raycast directly, with no input and no frame, so it reports what covers the point at
  // this very moment.
  std::string TopmostAt(glm::vec2 point) {
    auto hit = platform::ui::Raycast(engine_, point);
    return hit ? hit->object->name() : "nothing";
  }

  // The engine must be declared before ui_, which is built on it: members are made in this order
  // and destroyed in reverse. The two pointers below refer to components made in the constructor
  // and own nothing.
  platform::Engine engine_;
  platform::ui::UiSystem ui_{engine_, {1080, 1920}};
  ClickCounter* gameButton_ = nullptr;
  InputListener* listener_ = nullptr;
};

TEST_F(DesktopAdsTest, TheBannerLoadsAfterItsTimeAndLiesAlongTheBottomEdge) {
  auto service = Service();
  auto banner = service->CreateBanner("unit", ads::AdSize::Banner(), ads::AdPosition::Bottom);
  int loaded = 0;
  std::thread::id raisedOn;
  banner->OnAdLoaded += [&] {
    ++loaded;
    raisedOn = std::this_thread::get_id();
  };
  banner->LoadAd({});
  // Show comes before the load is done and is not repeated: the banner keeps the wish and appears
  // by itself once loaded.
  banner->Show();
  engine_.RunFor(kLoad - 0.05);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(TopmostAt({540, 10}), "Button");
  // Brings the total to 0.95 + 0.1 = 1.05 s, just past the load time.
  engine_.RunFor(0.1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
  // 320 x 50 units, centred on the bottom edge.
  EXPECT_EQ(TopmostAt({540, 10}), "Banner");
  // The banner spans x from 540 - 160 = 380 to 540 + 160 = 700, so 382 is inside and 378 outside.
  // Its top edge is at y = 50, so 48 is inside and 52 is above it.
  EXPECT_EQ(TopmostAt({540 - 158, 48}), "Banner");
  EXPECT_EQ(TopmostAt({540 - 162, 10}), "Button");
  EXPECT_EQ(TopmostAt({540, 52}), "Button");
  // Hiding takes effect at once: the next check runs no frame in between.
  banner->Hide();
  EXPECT_EQ(TopmostAt({540, 10}), "Button");
}

TEST_F(DesktopAdsTest, AnInterstitialTakesEveryPressUntilItsCloseControlIsPressed) {
  std::vector<bool> fullScreen;
  auto service = Service(0.0, 7, [&](bool up) { fullScreen.push_back(up); });
  auto ad = service->CreateInterstitial("unit");
  int closed = 0;
  ad->OnAdClosed += [&] { ++closed; };
  ad->LoadAd({});
  ad->Show();  // not loaded yet: nothing
  EXPECT_EQ(ads::FindAdCloseControl(engine_), nullptr);
  engine_.RunFor(kLoad + 0.05);
  ASSERT_TRUE(ad->IsLoaded());
  // Unlike a banner's, the Show made before the load was not kept, so the loaded ad has to be
  // shown again.
  ad->Show();
  EXPECT_TRUE(service->FullScreenAdUp());
  ASSERT_NE(ads::FindAdCloseControl(engine_), nullptr);
  EXPECT_EQ(ads::AdCloseControlScreenPoint(engine_), kOnClose);
  // Lands on the ad, which swallows the tap and stays open.
  Tap(kMidScreen);
  EXPECT_EQ(gameButton_->clicks, 0);
  Tap(kOnClose);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(listener_->presses, 0);  // neither press reached the game
  EXPECT_FALSE(service->FullScreenAdUp());
  EXPECT_EQ(ads::FindAdCloseControl(engine_), nullptr);
  EXPECT_FALSE(ads::AdCloseControlScreenPoint(engine_));
  // One true and one false: the early Show that did nothing raised no call.
  EXPECT_EQ(fullScreen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ad->IsLoaded());  // used up by its showing
  // The same tap as before now reaches the button, which proves that it was the ad that held it
  // back.
  Tap(kMidScreen);
  EXPECT_EQ(gameButton_->clicks, 1);
}

TEST_F(DesktopAdsTest, TheRewardedVideoRewardsWhenItsBarIsFullAndClosesAfter) {
  auto service = Service();
  auto video = service->RewardBasedVideo();
  // The service has a single rewarded video and hands out the same object each time, so handlers
  // added through one pointer serve them all.
  EXPECT_EQ(video, service->RewardBasedVideo());
  std::vector<std::string> events;
  video->OnAdLoaded += [&] { events.push_back("loaded"); };
  video->OnAdRewarded += [&](const ads::Reward&) { events.push_back("rewarded"); };
  video->OnAdClosed += [&] { events.push_back("closed"); };
  video->LoadAd({}, "unit");
  engine_.RunFor(kLoad + 0.05);
  video->Show();
  // Stops at 2.9 s of the 3 s video, and the next run goes on to 3.1 s. The reward comes with time
  // alone, while closing waits for the tap.
  engine_.RunFor(kVideo - 0.1);
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
  engine_.RunFor(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "rewarded"}));
  Tap(kOnClose);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "rewarded", "closed"}));
}

TEST_F(DesktopAdsTest, TheBackKeyClosesAFullScreenAdAndTheGameNeverHearsIt) {
  auto service = Service();
  auto ad = service->CreateInterstitial("unit");
  int closed = 0;
  ad->OnAdClosed += [&] { ++closed; };
  ad->LoadAd({});
  engine_.RunFor(kLoad + 0.05);
  ad->Show();
  input::InjectBackKey();
  engine_.RunFrame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(listener_->backKeys, 0);
  // With the ad gone the key goes through to the game, so the zero above was the ad's doing and
  // not a deaf listener.
  input::InjectBackKey();
  engine_.RunFrame();
  EXPECT_EQ(listener_->backKeys, 1);
}

TEST_F(DesktopAdsTest, AVideoClosedEarlyEarnsNothing) {
  auto service = Service();
  auto video = service->RewardBasedVideo();
  std::vector<std::string> events;
  video->OnAdRewarded += [&](const ads::Reward&) { events.push_back("rewarded"); };
  video->OnAdClosed += [&] { events.push_back("closed"); };
  video->LoadAd({}, "unit");
  engine_.RunFor(kLoad + 0.05);
  video->Show();
  engine_.RunFor(1.0);
  Tap(kOnClose);
  // Runs well past the moment the reward would have been due, to show that closing after 1 s of 3
  // also cancels it.
  engine_.RunFor(kVideo);
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(DesktopAdsTest, LoadsSetToFailReportTheFailure) {
  auto service = Service(1.0);
  auto banner = service->CreateBanner("unit", ads::AdSize::IABBanner(), ads::AdPosition::Bottom);
  auto video = service->RewardBasedVideo();
  auto interstitial = service->CreateInterstitial("unit");
  int failures = 0;
  banner->OnAdFailedToLoad += [&](const std::string&) { ++failures; };
  video->OnAdFailedToLoad += [&](const std::string&) { ++failures; };
  banner->LoadAd({});
  banner->Show();
  video->LoadAd({}, "unit");
  interstitial->LoadAd({});
  engine_.RunFor(kLoad + 0.05);
  // Only the banner and the video have failure handlers, hence two. The interstitial's failure
  // shows in IsLoaded alone.
  EXPECT_EQ(failures, 2);
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_EQ(TopmostAt({540, 10}), "Button");
}

// A creative whose file cannot be read fails the load, as no fill would, however often it was
// found before under another asset folder.
TEST_F(DesktopAdsTest, ACreativeThatCannotBeReadFailsEveryLoad) {
  auto service = Service();
  auto ad = service->CreateInterstitial("unit");
  // Starts a new load on the same ad and answers whether it succeeded. Each call asks afresh, so
  // an earlier success must not carry over.
  auto loadsNow = [&] {
    ad->LoadAd({});
    engine_.RunFor(kLoad + 0.05);
    return ad->IsLoaded();
  };
  EXPECT_TRUE(loadsNow());
  EXPECT_TRUE(loadsNow());
  test_support::ScratchDir empty;
  platform::assets::SetRoot(empty.Path().string());
  EXPECT_FALSE(loadsNow());
  // The asset root is not part of the fixture, so it is put back here, which also lets the last
  // load find its file again.
  platform::assets::SetRoot("");
  EXPECT_TRUE(loadsNow());
}

// Which of twenty loads fail, for a seed.
std::vector<bool> Outcomes(platform::Engine& engine, uint64_t seed) {
  // A new service for each call starts the seed's sequence from its beginning. The loads are
  // started in the same order each time, and 0.6 s covers their 0.5 s delay.
  ads::DesktopAdOptions options;
  options.loadSeconds = 0.5;
  options.failureChance = 0.5;
  options.seed = seed;
  auto service = ads::DesktopAdService::Create(options);
  std::vector<std::shared_ptr<ads::InterstitialAd>> loads;
  for (int i = 0; i < 20; ++i) {
    loads.push_back(service->CreateInterstitial("unit"));
    loads.back()->LoadAd({});
  }
  engine.RunFor(0.6);
  std::vector<bool> loaded;
  for (auto& ad : loads) loaded.push_back(ad->IsLoaded());
  return loaded;
}

TEST_F(DesktopAdsTest, TheSameSeedFailsTheSameLoads) {
  const std::vector<bool> first = Outcomes(engine_, 11);
  EXPECT_EQ(Outcomes(engine_, 11), first);
  EXPECT_NE(Outcomes(engine_, 12), first);
  // Both outcomes must occur among the twenty, or equal lists would prove nothing about the seed.
  EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

// On the real clock the loads and events go by way of the service's own thread, as an ad
// network's library calls back, and still reach the game on the frame thread.
TEST(DesktopAdsOnTheRealClock, EventsComeBackOnTheFrameThread) {
  input::Reset();
  platform::Engine engine(platform::EngineOptions{.virtualClock = false});
  platform::ui::UiSystem ui{engine, {1080, 1920}};
  ads::DesktopAdOptions options;
  // No delay is simulated here, so what remains is the trip through the other thread.
  options.loadSeconds = 0.0;
  options.seed = 7;
  auto service = ads::DesktopAdService::Create(options);
  auto banner = service->CreateBanner("unit", ads::AdSize::Banner(), ads::AdPosition::Bottom);
  auto interstitial = service->CreateInterstitial("unit");
  std::vector<std::thread::id> raisedOn;
  banner->OnAdLoaded += [&] { raisedOn.push_back(std::this_thread::get_id()); };
  interstitial->OnAdClosed += [&] { raisedOn.push_back(std::this_thread::get_id()); };
  banner->LoadAd({});
  interstitial->LoadAd({});
  // Not time that is waited for here, but the other thread: the bound only stops a hang.
  ASSERT_TRUE(engine.RunUntil([&] { return !raisedOn.empty() && interstitial->IsLoaded(); }, 30.0));
  interstitial->Show();
  ASSERT_NE(ads::FindAdCloseControl(engine), nullptr);
  input::InjectPress(kOnClose);
  engine.RunFrame();
  input::InjectRelease(kOnClose);
  // Two entries are expected: the banner's load and the interstitial's close. These frames also
  // process the release injected just before.
  ASSERT_TRUE(engine.RunUntil([&] { return raisedOn.size() == 2; }, 30.0));
  EXPECT_EQ(raisedOn, std::vector<std::thread::id>(2, std::this_thread::get_id()));
  input::Reset();
}

}  // namespace

// The advertising manager against the hand-driven service: start-up and its order, removed
// ads, the singleton across scene loads, the interstitial's renewal, the banner's size by
// screen diagonal and the rewarded video's hand-back after its delay.

#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/game.h"
#include "core/game_components.h"
#include "platform/ads/test_ad_service.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/screen.h"

// Reads what the manager holds, as the tests need to.
class AdsManagerProbe {
 public:
  static bool AdsEnabled(const AdsManager& m) { return m.adsEnabled; }
  static bool BannerLoaded(const AdsManager& m) { return m.kiteBannerLoaded; }
  static void DestroyAll(AdsManager& m) { m.DestoyAllAds(); }
};

namespace {

using Fenzo::Game;
using platform::ads::TestAdService;
using Calls = std::vector<std::string>;

constexpr const char* kScene = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "AdsManager", "fields": {
    "testingAds": false,
    "androidBannerID": "unit-banner",
    "androidInterstitialID": "unit-interstitial",
    "androidExitInterstitialID": "unit-exit",
    "androidRewardID": "unit-reward"}}]}
]})";

constexpr double kFrame = 1.0 / 60.0;

class AdsManagerTest : public ::testing::Test {
 protected:
  // Game and AdsManager keep static state that outlives a test, so both are reset before a scene
  // loads. The members are already built when this body runs: the service is installed and the
  // engine exists. The screen is set here because the banner's size is settled during start-up.
  AdsManagerTest() {
    Game::ResetForTests();
    AdsManager::ResetForTests();
    platform::screen::Set({{1080, 1920}, 2.75f});  // a 5-inch phone
    Fenzo::RegisterGameComponents(engine_->Registry());
  }
  // The engine goes first, taking its scene with it while the service is still installed; the
  // static state and the screen are reset after that, with no scene left to use them.
  ~AdsManagerTest() override {
    engine_.reset();
    AdsManager::ResetForTests();
    Game::ResetForTests();
    platform::screen::Reset();
  }

  // Runs one frame after loading, so that on return the start-up requests are already in the
  // service's call log. The name tells scenes apart; the content is the same for each.
  void LoadScene(const std::string& name = "Game") {
    engine_->LoadSceneFromText(name, kScene);
    engine_->RunFrame();
  }
  static AdsManager& manager() { return *AdsManager::instance; }
  // The rewarded video is loaded and shown with a callback that records its outcomes.
  void ShowLoadedVideo() {
    // The load event has to come first: without a loaded video ShowRewardVideo keeps the callback
    // and reports the video unavailable.
    service_->VideoLoaded();
    manager().ShowRewardVideo(
        [this](bool completed, int amount) { outcomes_.emplace_back(completed, amount); });
  }

  // Declaration order matters: installed_ takes service_, and the engine is built after both.
  // Destruction runs the other way, so the service is still held while the rest goes.
  std::shared_ptr<TestAdService> service_ = std::make_shared<TestAdService>();
  platform::ads::ScopedService installed_{service_};
  platform::log::Capture log_;
  std::unique_ptr<platform::Engine> engine_ = std::make_unique<platform::Engine>();
  std::vector<std::pair<bool, int>> outcomes_;
};

// The unit requests do not wait for initialisation to finish: the whole list is there before
// CompleteInitialization is called, which then brings the status line to the log. BannerSizeTest
// depends on this order too, as it reads the banner's creation at index 3.
TEST_F(AdsManagerTest, StartUpConfiguresInitialisesAndRequestsEveryUnitOnceInOrder) {
  LoadScene();
  EXPECT_EQ(service_->Calls(), (Calls{"configure G", "initialize", "pause app while up on",
                                      "banner 0 create unit-banner 320x50 bottom", "banner 0 load",
                                      "banner 0 show", "interstitial 0 create unit-interstitial",
                                      "interstitial 0 load", "interstitial 1 create unit-exit",
                                      "interstitial 1 load", "video load unit-reward"}));
  service_->CompleteInitialization("ready");
  EXPECT_TRUE(log_.Contains("Initialize status ready"));
}

TEST_F(AdsManagerTest, TestingAdsUsesTheTestUnits) {
  // The exit unit is given an ID of its own to prove that testingAds overrides it: both
  // interstitials, regular and exit, end up with the same test unit.
  engine_->LoadSceneFromText("Game", R"({"objects": [{"name": "AdsManager", "components": [
    {"type": "AdsManager", "fields": {"testingAds": true, "androidExitInterstitialID": "x"}}]}]})");
  engine_->RunFrame();
  EXPECT_EQ(service_->banner()->unit, AdsManager::androidBannerIDTest);
  EXPECT_EQ(service_->interstitials().at(0)->unit, AdsManager::androidInterstitialIDTest);
  EXPECT_EQ(service_->interstitials().at(1)->unit, AdsManager::androidInterstitialIDTest);
  EXPECT_EQ(service_->video().unit, AdsManager::androidRewardIDTest);
}

TEST_F(AdsManagerTest, WithAdsRemovedOnlyTheRewardedVideoIsRequestedAndShown) {
  Game::adsRemoved = true;
  LoadScene();
  EXPECT_EQ(service_->CountCalls("banner"), 0);
  EXPECT_EQ(service_->CountCalls("interstitial"), 0);
  EXPECT_EQ(service_->CountCalls("video load"), 1);
  manager().ShowInterstitial(false);
  manager().ShowAndroidExitInterstitial();
  manager().ShowBanner();
  EXPECT_FALSE(manager().showingBannerAd());
  EXPECT_EQ(service_->CountCalls("interstitial"), 0);
  ShowLoadedVideo();
  EXPECT_EQ(service_->video().shows, 1);
}

TEST_F(AdsManagerTest, ASecondManagerInALaterSceneRemovesItselfAndRequestsNothing) {
  LoadScene("HomeScene");
  AdsManager* first = &manager();
  // Cleared after the first scene, so the empty log below speaks for the second scene alone.
  service_->ClearCalls();
  LoadScene("Game");
  engine_->RunFrame();
  EXPECT_EQ(&manager(), first);
  EXPECT_TRUE(service_->Calls().empty());
  int managers = 0;
  for (auto* object : engine_->RootObjects())
    managers += object->GetComponent<AdsManager>() ? 1 : 0;
  EXPECT_EQ(managers, 1);
  // The first keeps its units: its interstitial still shows.
  service_->InterstitialLoaded(0);
  manager().ShowInterstitial(false);
  EXPECT_EQ(service_->interstitials().at(0)->shows, 1);
}

TEST_F(AdsManagerTest, ForcingTheSecondServiceDoesNothingAndLogsNothing) {
  LoadScene();
  // An interstitial is loaded and ready, so the silence below comes from the argument true and not
  // from having nothing to show.
  service_->InterstitialLoaded(0);
  service_->ClearCalls();
  log_.Clear();
  manager().ShowInterstitial(true);
  EXPECT_TRUE(service_->Calls().empty());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AdsManagerTest, ALoadedInterstitialIsShownAndAFreshOneLoadsAfterItCloses) {
  LoadScene();
  log_.Clear();
  manager().ShowInterstitial(false);  // nothing loaded yet: nothing shown
  EXPECT_EQ(log_.Lines(),
            (Calls{"kite Interstitial loaded False", "WrenInterstitialAdReady False"}));
  service_->InterstitialLoaded(0);
  manager().ShowInterstitial(false);
  EXPECT_EQ(service_->interstitials().at(0)->shows, 1);
  service_->CloseInterstitial();
  // Units 0 and 1 are the regular and exit interstitials from start-up; closing unit 0 adds unit 2
  // with the regular ID. It has been requested but not loaded, hence not ready.
  ASSERT_EQ(service_->interstitials().size(), 3u);
  EXPECT_EQ(service_->interstitials().at(2)->unit, "unit-interstitial");
  EXPECT_FALSE(manager().interstitialAdReady());
}

TEST_F(AdsManagerTest, TheExitInterstitialStandsAsideForTheRegularOneAtPriorityZero) {
  LoadScene();
  service_->InterstitialLoaded(0);
  service_->InterstitialLoaded(1);
  log_.Clear();
  // Both interstitials are loaded, so availability does not decide: the call shows unit 0 and
  // leaves unit 1 unshown.
  manager().ShowAndroidExitInterstitial();
  EXPECT_EQ(log_.Lines(),
            (Calls{"exitInterstitialAndroid loaded: True", "WrenInterstitialAdReady : False"}));
  EXPECT_EQ(service_->interstitials().at(0)->shows, 1);
  EXPECT_EQ(service_->interstitials().at(1)->shows, 0);
}

TEST_F(AdsManagerTest, TheBannerShowsOnlyOnceLoadedAndDestroyingAdsHidesItForGood) {
  LoadScene();
  service_->ClearCalls();
  manager().ShowBanner();
  // showingBannerAd tells what was asked for, not what is on screen: it is true though the banner
  // is not loaded and the service gets no call.
  EXPECT_TRUE(manager().showingBannerAd());
  EXPECT_TRUE(service_->Calls().empty());  // not loaded: nothing to show
  service_->BannerLoaded();
  EXPECT_TRUE(AdsManagerProbe::BannerLoaded(manager()));
  manager().ShowBanner();
  EXPECT_EQ(service_->Calls(), Calls{"banner 0 show"});
  AdsManagerProbe::DestroyAll(manager());
  EXPECT_FALSE(manager().showingBannerAd());
  EXPECT_FALSE(service_->banner()->shown);
  manager().ShowBanner();
  EXPECT_FALSE(service_->banner()->shown);
  service_->BannerFailed();
  EXPECT_FALSE(AdsManagerProbe::BannerLoaded(manager()));
}

// The banner's size follows the screen diagonal: 6.0 inches exactly is still a phone.
struct DiagonalCase {
  glm::ivec2 pixels;
  float density;  // pixels per unit; a unit is 1/160 inch
  // The pixel diagonal divided by density times 160. For 1080 x 1920 at 2.75 that is 2202.9 / 440
  // = 5.007; for 1536 x 2048 at 2.0 it is 2560 / 320 = 8.
  float inches;
  const char* banner;
};

class BannerSizeTest : public AdsManagerTest, public ::testing::WithParamInterface<DiagonalCase> {};

TEST_P(BannerSizeTest, TheIabBannerNeedsMoreThanSixInches) {
  platform::screen::Set({GetParam().pixels, GetParam().density});
  EXPECT_FLOAT_EQ(AdsManager::DeviceDiagonalSizeInInches(), GetParam().inches);
  LoadScene();
  EXPECT_EQ(service_->Calls().at(3),
            std::string("banner 0 create unit-banner ") + GetParam().banner + " bottom");
}

// 600 x 800 pixels make a 1000-pixel diagonal: 6.0 inches at 166.67 dpi, 6.01 at 166.39.
INSTANTIATE_TEST_SUITE_P(
    Diagonals, BannerSizeTest,
    ::testing::Values(DiagonalCase{{600, 800}, 1000.0f / 6.0f / 160.0f, 6.0f, "320x50"},
                      DiagonalCase{{600, 800}, 1000.0f / 6.01f / 160.0f, 6.01f, "468x60"},
                      DiagonalCase{{1080, 1920}, 2.75f, 5.006607f, "320x50"},
                      DiagonalCase{{1536, 2048}, 2.0f, 8.0f, "468x60"},
                      // A screen that reports no density measures as infinitely large.
                      DiagonalCase{
                          {1080, 1920}, 0.0f, std::numeric_limits<float>::infinity(), "468x60"}));

TEST_F(AdsManagerTest, ExactlySixInchesIsNotMoreThanSix) {
  platform::screen::Set({{600, 800}, 1000.0f / 6.0f / 160.0f});
  // EXPECT_FLOAT_EQ in the parameterised test accepts a few units in the last place, so a result a
  // hair above 6 would pass there. This comparison is exact and would catch it.
  EXPECT_FALSE(AdsManager::DeviceDiagonalSizeInInches() > 6.0f);
}

TEST_F(AdsManagerTest, TheAdaptiveBannerTakesTheScreenWidthInUnits) {
  Game::useAdaptiveBanner = true;
  service_->deviceScale = 2.75f;
  LoadScene();
  // 1080 / 2.75 = 392.7, cut to 392.
  EXPECT_EQ(service_->banner()->size, (platform::ads::AdSize{392, 50, true}));
}

TEST_F(AdsManagerTest, RewardedThenClosedHandsBackOnceWithTheRewardAfterTheDelay) {
  LoadScene();
  ShowLoadedVideo();
  EXPECT_EQ(service_->video().shows, 1);
  service_->VideoRewarded();
  engine_->RunFrame();
  service_->VideoClosed();
  // The delay counts from the reward, and one frame of it has passed already: this stops at 0.8 -
  // 1/60 = 0.783 s, and the three frames below end at 0.833 s.
  engine_->RunFor(0.8 - 2 * kFrame);
  EXPECT_TRUE(outcomes_.empty());
  engine_->RunFor(3 * kFrame);
  EXPECT_EQ(outcomes_, (std::vector<std::pair<bool, int>>{{true, 100}}));
  // Closing came one frame after the reward and has a hand-back of its own. The extra time lets it
  // run; by then the first has emptied the callback, so it logs null and adds no second outcome.
  engine_->RunFor(0.1);
  EXPECT_EQ(outcomes_.size(), 1u);
  EXPECT_TRUE(log_.Contains("HandleReward True amount 100 rewardAdCallback == null? False"));
  EXPECT_TRUE(log_.Contains("HandleReward False amount 0 rewardAdCallback == null? True"));
}

TEST_F(AdsManagerTest, ClosingWithoutTheRewardHandsBackNothingEarned) {
  LoadScene();
  ShowLoadedVideo();
  service_->VideoClosed();
  engine_->RunFor(0.85);
  EXPECT_EQ(outcomes_, (std::vector<std::pair<bool, int>>{{false, 0}}));
}

TEST_F(AdsManagerTest, AVideoNotLoadedTellsTheListenerAndKeepsTheCallbackForALaterViewing) {
  LoadScene();
  std::vector<bool> availability;
  AdsManager::OnRewardAdLoadedEvent = [&](bool ready) { availability.push_back(ready); };
  bool firstCalled = false;
  manager().ShowRewardVideo([&](bool, int) { firstCalled = true; });
  EXPECT_EQ(availability, std::vector<bool>{false});
  EXPECT_TRUE(static_cast<bool>(AdsManager::rewardAdCallback));
  ShowLoadedVideo();  // replaces the stored callback
  EXPECT_EQ(availability, (std::vector<bool>{false, true}));
  service_->VideoRewarded();
  engine_->RunFor(0.85);
  EXPECT_FALSE(firstCalled);
  EXPECT_EQ(outcomes_.size(), 1u);
}

TEST_F(AdsManagerTest, EventsRaisedOnAnotherThreadReachTheManagerOnTheFrameThread) {
  LoadScene();
  ShowLoadedVideo();
  const std::thread::id frameThread = std::this_thread::get_id();
  std::thread::id calledOn;
  AdsManager::rewardAdCallback = [&](bool completed, int amount) {
    calledOn = std::this_thread::get_id();
    outcomes_.emplace_back(completed, amount);
  };
  // The queue is fetched on the frame thread, and the other thread's lambdas hold their own shared
  // pointers to queue and service.
  auto queue = engine_->FromOtherThreads();
  std::thread serviceThread(
      [queue, service = service_] { queue->Post([service] { service->VideoRewarded(); }); });
  // Joined first, so the post is certain to be in the queue when it is counted. One pending entry
  // shows the event has not run yet; it runs when the engine does.
  serviceThread.join();
  EXPECT_EQ(queue->PendingCount(), 1u);
  engine_->RunFor(0.85);
  EXPECT_EQ(outcomes_, (std::vector<std::pair<bool, int>>{{true, 100}}));
  EXPECT_EQ(calledOn, frameThread);
}

}  // namespace

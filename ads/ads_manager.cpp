/*
 * Requests the game's ad units and shows them on demand, all through the one manager held in
 * `instance`. Awake leads to StartAdManager, which sets up the service before the first unit is
 * requested. The units are held in shared pointers, which the show calls test before use. Service
 * events return through weak references and set a flag, report availability, request a new unit or
 * start HandleReward, which passes the outcome to the static rewardAdCallback. `adsEnabled` gates
 * banners and interstitials but not rewarded videos.
 */
#include "ads/ads_manager.h"

#include <cmath>

#include "core/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/screen.h"

using Fenzo::Game;
namespace ads = platform::ads;
namespace plog = platform::log;

void AdsManager::DeclareFields(platform::Fields<AdsManager>& f) {
  f.Add("testingAds", &AdsManager::testingAds)
      .Add("androidBannerID", &AdsManager::androidBannerID)
      .Add("androidInterstitialID", &AdsManager::androidInterstitialID)
      .Add("androidExitInterstitialID", &AdsManager::androidExitInterstitialID)
      .Add("androidRewardID", &AdsManager::androidRewardID)
      .Add("_androidAppID", &AdsManager::_androidAppID)
      .Add("_iOsAppID", &AdsManager::_iOsAppID)
      .Add("_wrenAndroidAppID", &AdsManager::_wrenAndroidAppID)
      .Add("_wrenIosAppID", &AdsManager::_wrenIosAppID)
      .Add("iosBannerID", &AdsManager::iosBannerID)
      .Add("iosInterstitialID", &AdsManager::iosInterstitialID)
      .Add("iosRewardID", &AdsManager::iosRewardID)
      .Add("androidNativeAdID", &AdsManager::androidNativeAdID)
      .Add("iosNativeAdID", &AdsManager::iosNativeAdID);
}

void AdsManager::ResetForTests() {
  instance = {};
  OnRewardAdLoadedEvent = nullptr;
  rewardAdCallback = nullptr;
}

template <typename... Args>
std::function<void(Args...)> AdsManager::Listener(void (AdsManager::*action)(Args...)) {
  // A strong pointer here would keep the manager alive for as long as the service holds the
  // handler. With the weak one, an event that arrives after the manager is gone does nothing.
  std::weak_ptr<Component> self = weak_from_this();
  return [self, action](Args... args) {
    if (auto alive = self.lock()) (static_cast<AdsManager*>(alive.get())->*action)(args...);
  };
}

void AdsManager::Awake() {
  if (!instance) {
    instance = platform::Ref<AdsManager>(std::static_pointer_cast<AdsManager>(shared_from_this()));
    gameObject().DontDestroyOnLoad();
    StartAdManager();
  } else if (instance.get() != this) {
    // Every scene carries a copy so that a run may start in either; the first stays in charge.
    platform::Engine::Current().Destroy(gameObject());
  }
}

void AdsManager::StartAdManager() {
  adsEnabled = !Game::adsRemoved;
  // A repeated call only refreshes adsEnabled from Game::adsRemoved; without this return the
  // interstitials and the video would be requested again.
  if (didInitializeAdsManager) return;
  didInitializeAdsManager = true;
  Init();
  RequestBanner();
  StartSequence(RequestWrenBannerAd());
  RequestInterstitial();
  RequestAndroidExitInterstitial();
  RequestRewardBasedVideo();
}

void AdsManager::Init() {
  ads::AdService& service = ads::Current();
  // Set ahead of Initialize, so the rating limit is in place when the first ad is requested.
  service.SetRequestConfiguration({.maxAdContentRating = "G"});
  service.Initialize(
      [](const std::string& status) { plog::Format("Initialize status {0}", status); });
  service.SetiOSAppPauseOnBackground(true);
}

float AdsManager::DeviceDiagonalSizeInInches() {
  // For 1080 by 1920 pixels at 400 dots per inch the sides are 2.7 and 4.8 inches and the diagonal
  // about 5.5.
  const float dpi = platform::screen::DotsPerInch();
  const float width = static_cast<float>(platform::screen::Width()) / dpi;
  const float height = static_cast<float>(platform::screen::Height()) / dpi;
  return std::sqrt(width * width + height * height);
}

void AdsManager::RequestBanner() {
  if (!adsEnabled || bannerView) return;
  ads::AdService& service = ads::Current();
  const std::string unit = testingAds ? androidBannerIDTest : androidBannerID;
  ads::AdSize size =
      DeviceDiagonalSizeInInches() > 6.0f ? ads::AdSize::IABBanner() : ads::AdSize::Banner();
  if (Game::useAdaptiveBanner) {
    // The screen has no separate safe area on the platforms built so far: its whole width.
    const float pixels = static_cast<float>(platform::screen::Width());
    // The width is passed with the device scale divided out: 1080 pixels at a scale of 2.75 give
    // 392.7, cut to 392.
    size = service.AnchoredAdaptiveBannerSize(static_cast<int>(pixels / service.DeviceScale()));
  }
  bannerView = service.CreateBanner(unit, size, ads::AdPosition::Bottom);
  bannerView->LoadAd({});
  bannerView->Show();
  std::weak_ptr<Component> self = weak_from_this();
  // The two handlers keep kiteBannerLoaded at the latest result, which ShowBanner reads; the
  // banner is created once, so they are attached once.
  bannerView->OnAdFailedToLoad += [self](const std::string&) {
    if (auto alive = self.lock()) static_cast<AdsManager*>(alive.get())->kiteBannerLoaded = false;
  };
  bannerView->OnAdLoaded += [self] {
    if (auto alive = self.lock()) static_cast<AdsManager*>(alive.get())->kiteBannerLoaded = true;
  };
}

// The wait makes this a coroutine that StartSequence can run; it ends after one frame and requests
// nothing.
platform::Sequence AdsManager::RequestWrenBannerAd() {
  co_await platform::WaitForNextFrame{};
}

void AdsManager::ShowBanner() {
  if (!adsEnabled || !Game::showBanner) return;
  showingBannerAd_ = true;
  if (Game::kiteBannerPriority == 1) {
    if (kiteBannerLoaded) {
      if (bannerView) bannerView->Show();
    } else {
      if (bannerView) bannerView->Hide();
      ShowWrenBannerAd();
    }
    return;
  }
  // At other priorities the second service is asked first; as it answers false, a loaded banner of
  // the first is shown after all.
  if (WrenBannerLoaded()) {
    if (bannerView) bannerView->Hide();
    ShowWrenBannerAd();
  } else if (kiteBannerLoaded && bannerView) {
    bannerView->Show();
  }
}

void AdsManager::HideBanner() {
  if (!adsEnabled || !bannerView) return;
  bannerView->Hide();
  showingBannerAd_ = false;
}

void AdsManager::DestoyAllAds() {
  // Hiding has to come first, because HideBanner returns at once when adsEnabled is false.
  HideBanner();
  adsEnabled = false;
}

void AdsManager::RequestInterstitial() {
  if (!adsEnabled) return;
  const std::string unit = testingAds ? androidInterstitialIDTest : androidInterstitialID;
  // Assigning drops this manager's hold on the previous unit. Each new one gets its own close
  // handler, so closing leads back here until adsEnabled turns false.
  interstitial = ads::Current().CreateInterstitial(unit);
  interstitial->LoadAd({});
  interstitial->OnAdClosed += Listener(&AdsManager::OnInterstitialAdClosed);
}

void AdsManager::OnInterstitialAdClosed() {
  RequestInterstitial();
}

// No close handler is attached, so closing an exit interstitial does not request another. In
// testing it shares the ordinary interstitial's test unit.
void AdsManager::RequestAndroidExitInterstitial() {
  if (!adsEnabled) return;
  const std::string unit = testingAds ? androidInterstitialIDTest : androidExitInterstitialID;
  exitInterstitialAndroid = ads::Current().CreateInterstitial(unit);
  exitInterstitialAndroid->LoadAd({});
}

// There is no adsEnabled test here or in ShowRewardVideo, so rewarded videos can still be
// requested and shown when ads are removed.
void AdsManager::RequestRewardBasedVideo() {
  const std::string unit = testingAds ? androidRewardIDTest : androidRewardID;
  rewardBasedVideo = ads::Current().RewardBasedVideo();
  rewardBasedVideo->LoadAd({}, unit);
  // The service shares one rewarded object, so attaching handlers on every request would pile them
  // up and report one viewing several times.
  if (rewardBasedEventHandlersSet) return;
  rewardBasedVideo->OnAdLoaded += Listener(&AdsManager::HandleRewardBasedVideoLoaded);
  rewardBasedVideo->OnAdFailedToLoad += Listener(&AdsManager::HandleRewardBasedVideoFailedToLoad);
  rewardBasedVideo->OnAdRewarded += Listener(&AdsManager::HandleRewardBasedVideoRewarded);
  rewardBasedVideo->OnAdClosed += Listener(&AdsManager::HandleRewardBasedAdClosed);
  rewardBasedEventHandlersSet = true;
}

void AdsManager::ShowInterstitial(bool forceLoadWrenAd) {
  if (!adsEnabled || !Game::showInterstial || forceLoadWrenAd) return;
  if (interstitial) plog::Format("kite Interstitial loaded {0}", interstitial->IsLoaded());
  plog::Format("WrenInterstitialAdReady {0}", WrenInterstitialAdReady());
  const bool loaded = interstitial && interstitial->IsLoaded();
  // A loaded interstitial is shown at any priority: with kitePriority 2 the first test fails, the
  // second service answers false, and the last branch shows it.
  if (Game::kitePriority == 1 && loaded) {
    interstitial->Show();
  } else if (WrenInterstitialAdReady()) {
    ShowWrenInterstitial();
  } else if (loaded) {
    interstitial->Show();
  }
}

void AdsManager::ShowAndroidExitInterstitial() {
  if (!adsEnabled || !Game::showInterstial) return;
  plog::Format("exitInterstitialAndroid loaded: {0}",
               exitInterstitialAndroid ? plog::ToLogText(exitInterstitialAndroid->IsLoaded()) : "");
  plog::Format("WrenInterstitialAdReady : {0}", WrenInterstitialAdReady());
  if (Game::kitePriority == 1 && androidExitInterstitialAdReady()) {
    exitInterstitialAndroid->Show();
  } else if (WrenInterstitialAdReady()) {
    ShowWrenInterstitial();
  } else if (interstitialAdReady()) {
    interstitial->Show();
  }
}

void AdsManager::ShowRewardVideo(RewardAdCallback callback) {
  // Stored before any Show, so the event handlers find it; a callback left from an earlier call is
  // replaced.
  rewardAdCallback = std::move(callback);
  if (rewardBasedVideo) {
    plog::Format("Show ShowRewardVideo rewardBasedVideo.IsLoaded {0}",
                 rewardBasedVideo->IsLoaded());
  }
  plog::Format("Wren Reward Ready ?  {0}", WrenRewardAdReady());
  plog::Format("Game.kitePriority ?   {0}", Game::kitePriority);
  if (Game::kitePriority == 1 && rewardVideoReady()) {
    rewardBasedVideo->Show();
  } else if (WrenRewardAdReady()) {
    ShowWrenReward();
  } else if (rewardVideoReady()) {
    rewardBasedVideo->Show();
  } else {
    TellRewardAvailability(false);
  }
}

void AdsManager::TellRewardAvailability(bool available) const {
  if (OnRewardAdLoadedEvent) OnRewardAdLoadedEvent(available);
}

void AdsManager::CheckForRewardAd() {
  TellRewardAvailability(rewardVideoReady());
}

void AdsManager::HandleRewardBasedVideoLoaded() {
  TellRewardAvailability(rewardVideoReady());
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string&) {
  TellRewardAvailability(rewardVideoReady());
}

// The service's own reward details are not read: a completed viewing is always worth 100.
void AdsManager::HandleRewardBasedVideoRewarded(const ads::Reward&) {
  plog::Write("HandleRewardBasedVideoRewarded ");
  StartSequence(HandleReward(true, 100));
}

void AdsManager::HandleRewardBasedAdClosed() {
  plog::Write("HandleRewardBasedAdClosed ");
  // If the reward came at 10.0 s and the closing at 10.5 s, the callback gets true and 100 at
  // about 10.8 s and is empty by 11.3 s. Without a reward, this call delivers false and 0.
  StartSequence(HandleReward(false, 0));
}

// Both events of one viewing wait the same delay, so they end in the order they arrived: the
// first hands its outcome over, the second finds no callback and only logs.
platform::Sequence AdsManager::HandleReward(bool completed, int amount) {
  co_await handleRewardDelay;
  plog::Format("HandleReward {0} amount {1} rewardAdCallback == null? {2}", completed, amount,
               rewardAdCallback == nullptr);
  if (rewardAdCallback) rewardAdCallback(completed, amount);
  rewardAdCallback = nullptr;
}

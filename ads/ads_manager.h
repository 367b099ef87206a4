#pragma once
// The game's one gateway to the advertising service. The first manager created registers
// itself in `instance`, survives every scene load, initialises the service once and requests
// its units: a banner along the bottom edge (shown as soon as it loads), an interstitial
// (renewed after every closing), an exit interstitial and the shared rewarded video. Copies
// that later scenes bring remove themselves and request nothing.
//
// A second advertising service is declared behind a priority switch; it is inert: its
// readiness answers false and its show calls do nothing, so every choice ends with the first.
//
// Scene fields: "testingAds" (every request uses the service's test unit of its kind), and the
// unit identifiers "androidBannerID", "androidInterstitialID", "androidExitInterstitialID",
// "androidRewardID".

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/sequence.h"

class AdsManager : public platform::Component {
 public:
  using RewardAdCallback = std::function<void(bool completed, int amount)>;
  using RewardAdLoaded = std::function<void(bool succes)>;

  // The live manager, or none.
  static inline platform::Ref<AdsManager> instance;
  // Told whether a rewarded video is available; nothing in the game listens.
  static inline RewardAdLoaded OnRewardAdLoadedEvent;
  // The hand-back of the rewarded video being shown; at most one at a time.
  static inline RewardAdCallback rewardAdCallback;

  // The second service's placements.
  static constexpr const char* WRENBANNER = "banner";
  static constexpr const char* WRENVIDEO = "video";
  static constexpr const char* WRENREWARDVIDEO = "rewardedVideo";

  // The service's test units; ours, as the service is.
  static constexpr const char* androidBannerIDTest = "fenzo-test-android-banner";
  static constexpr const char* androidInterstitialIDTest = "fenzo-test-android-interstitial";
  static constexpr const char* androidRewardIDTest = "fenzo-test-android-rewarded";
  static constexpr const char* androidNativeAdIDTest = "fenzo-test-android-native";
  static constexpr const char* iosBannerIDTest = "fenzo-test-ios-banner";
  static constexpr const char* iosInterstitialIDTest = "fenzo-test-ios-interstitial";
  static constexpr const char* iosRewardIDTest = "fenzo-test-ios-rewarded";
  static constexpr const char* iosNativeAdIDTest = "fenzo-test-ios-native";

  static void DeclareFields(platform::Fields<AdsManager>& f);

  // Screen diagonal from its pixels and density, in single precision; infinite for a density
  // of 0.
  static float DeviceDiagonalSizeInInches();

  void StartAdManager();
  // With forceLoadWrenAd true nothing happens (that case belongs to the second service).
  void ShowInterstitial(bool forceLoadWrenAd);
  void ShowBanner();
  void HideBanner();
  void ShowAndroidExitInterstitial();
  // The outcome reaches `callback` 0.8 s after the service reports it, on the frame loop.
  void ShowRewardVideo(RewardAdCallback callback);
  // Do nothing: the game shows no native ads.
  void ShowNativeAd() {}
  void HideNativeAd() {}

  bool rewardVideoReady() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }
  bool interstitialAdReady() const { return interstitial && interstitial->IsLoaded(); }
  bool androidExitInterstitialAdReady() const {
    return exitInterstitialAndroid && exitInterstitialAndroid->IsLoaded();
  }
  bool showingBannerAd() const { return showingBannerAd_; }

  // The second service.
  bool WrenRewardAdReady() const { return false; }
  bool WrenInterstitialAdReady() const { return false; }
  void ShowWrenInterstitial() {}
  void ShowWrenReward() {}
  void ShowWrenBannerAd() {}
  void HideWrenBannerAd() {}

  // Forgets the singleton and the static listeners (tests).
  static void ResetForTests();

 protected:
  void Awake() override;

 private:
  friend class AdsManagerProbe;  // tests read the held units

  void Init();
  void RequestBanner();
  platform::Sequence RequestWrenBannerAd();
  void RequestInterstitial();
  void RequestAndroidExitInterstitial();
  void RequestRewardBasedVideo();
  void OnInterstitialAdClosed();
  void CheckForRewardAd();
  void DestoyAllAds();
  void RequestNativeAd() {}
  bool WrenBannerLoaded() const { return false; }

  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& error);
  void HandleRewardBasedVideoRewarded(const platform::ads::Reward& reward);
  void HandleRewardBasedAdClosed();
  platform::Sequence HandleReward(bool completed, int amount);
  void TellRewardAvailability(bool available) const;
  // Runs `action` on this manager if it is still there when a service event arrives.
  template <typename... Args>
  std::function<void(Args...)> Listener(void (AdsManager::*action)(Args...));

  bool adsEnabled = true;
  bool testingAds = false;
  platform::WaitForSeconds handleRewardDelay{0.8};
  std::string androidBannerID;
  std::string androidInterstitialID;
  std::string androidExitInterstitialID;
  std::string androidRewardID;
  std::shared_ptr<platform::ads::InterstitialAd> interstitial;
  std::shared_ptr<platform::ads::InterstitialAd> exitInterstitialAndroid;
  std::shared_ptr<platform::ads::BannerView> bannerView;
  std::shared_ptr<platform::ads::RewardBasedVideoAd> rewardBasedVideo;
  bool showingBannerAd_ = false;
  bool rewardBasedEventHandlersSet = false;
  bool didInitializeAdsManager = false;
  bool kiteBannerLoaded = false;

  // Declared for the other platforms and the second service; nothing reads them.
  std::string _androidAppID;
  std::string _iOsAppID;
  std::string _wrenAndroidAppID;
  std::string _wrenIosAppID;
  std::string iosBannerID;
  std::string iosInterstitialID;
  std::string iosRewardID;
  std::string androidNativeAdID;
  std::string iosNativeAdID;
};

#include "platform/ads/ad_service.h"

namespace platform::ads {
namespace {

// Stands in where no service was installed: everything is accepted, nothing ever loads.
class NoBanner : public BannerView {
 public:
  void LoadAd(const AdRequest&) override {}
  void Show() override {}
  void Hide() override {}
};

class NoInterstitial : public InterstitialAd {
 public:
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NoRewardedVideo : public RewardBasedVideoAd {
 public:
  void LoadAd(const AdRequest&, const std::string&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NoService : public AdService {
 public:
  void SetRequestConfiguration(const RequestConfiguration&) override {}
  void Initialize(std::function<void(const std::string&)> onComplete) override {
    // Called before Initialize returns, so a caller must have its own state ready first.
    if (onComplete) onComplete("no advertising service");
  }
  void SetiOSAppPauseOnBackground(bool) override {}
  float DeviceScale() const override { return 1.0f; }
  std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
    return std::make_shared<NoBanner>();
  }
  AdSize AnchoredAdaptiveBannerSize(int width) const override { return {width, 50, true}; }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
    return std::make_shared<NoInterstitial>();
  }
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override { return video_; }

 private:
  // Made once with the service, so repeated calls return the same object.
  std::shared_ptr<RewardBasedVideoAd> video_ = std::make_shared<NoRewardedVideo>();
};

// The slot is built on first use, so it exists whenever Install or Current is called.
std::shared_ptr<AdService>& Installed() {
  static std::shared_ptr<AdService> service;
  return service;
}

}  // namespace

AdService& Current() {
  static NoService none;
  auto& installed = Installed();
  return installed ? *installed : none;
}

void Install(std::shared_ptr<AdService> service) {
  Installed() = std::move(service);
}

// previous_ copies the slot before the body overwrites it, which also keeps the old service alive.
ScopedService::ScopedService(std::shared_ptr<AdService> service) : previous_(Installed()) {
  Install(std::move(service));
}

ScopedService::~ScopedService() {
  // Nested scopes must end in reverse order, or an older service would replace a newer one.
  Install(std::move(previous_));
}

}  // namespace platform::ads

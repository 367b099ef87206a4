#pragma once
// An advertising service that tests drive by hand. It records every call the game makes, as
// lines ("banner 0 create unit-id 320x50"), and raises the service's events only when the test
// says so: loaded, failed, rewarded, closed, at the moments the test chooses.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace platform::ads {

class TestAdService : public AdService {
 public:
  struct Banner : BannerView {
    Banner(TestAdService& owner, int id, std::string unit, AdSize size);
    void LoadAd(const AdRequest&) override;
    void Show() override;
    void Hide() override;
    TestAdService& owner;
    int id;
    std::string unit;
    AdSize size;
    bool shown = false;
  };
  struct Interstitial : InterstitialAd {
    Interstitial(TestAdService& owner, int id, std::string unit);
    void LoadAd(const AdRequest&) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;
    TestAdService& owner;
    int id;
    std::string unit;
    bool loaded = false;
    int shows = 0;
  };
  struct Video : RewardBasedVideoAd {
    explicit Video(TestAdService& owner) : owner(owner) {}
    void LoadAd(const AdRequest&, const std::string& unitId) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;
    TestAdService& owner;
    std::string unit;
    bool loaded = false;
    int shows = 0;
  };

  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  void Initialize(std::function<void(const std::string&)> onComplete) override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  float DeviceScale() const override { return deviceScale; }
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  AdSize AnchoredAdaptiveBannerSize(int width) const override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override { return video_; }

  // What the game asked for, in order.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // How many recorded calls begin with `prefix`.
  int CountCalls(const std::string& prefix) const;

  // The test's hand on the service.
  void CompleteInitialization(const std::string& status);
  void BannerLoaded();
  void BannerFailed(const std::string& error = "no fill");
  // Marks the newest interstitial loaded (or the one with this id).
  void InterstitialLoaded(int id = -1);
  // The viewer closes the interstitial that is up.
  void CloseInterstitial();
  void VideoLoaded();
  void VideoFailed(const std::string& error = "no fill");
  void VideoRewarded(const Reward& reward = {"coins", 5});
  void VideoClosed();

  float deviceScale = 1.0f;
  Banner* banner() const { return banner_.get(); }
  const std::vector<std::shared_ptr<Interstitial>>& interstitials() const { return interstitials_; }
  Video& video() const { return *video_; }

 private:
  void Record(std::string line) { calls_.push_back(std::move(line)); }

  std::vector<std::string> calls_;
  std::function<void(const std::string&)> onInitialized_;
  std::shared_ptr<Banner> banner_;
  std::vector<std::shared_ptr<Interstitial>> interstitials_;
  std::shared_ptr<Interstitial> showing_;
  std::shared_ptr<Video> video_ = std::make_shared<Video>(*this);
  int nextId_ = 0;
};

}  // namespace platform::ads

#pragma once
// The advertising service, as the game relies on it: a request configuration, initialisation,
// a banner, interstitials and the one shared rewarded video, each with its events.
//
// Every event is raised on the frame thread. A service whose events arrive on a thread of its
// own (as a mobile service's do) hands them over through the engine's FrameThreadQueue; the
// listeners may therefore touch game state freely.
//
// Which service is used is installed once by the program (Install); without one, a service that
// never loads anything stands in, so scenes with an advertising manager run anywhere.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ads {

// A list of listeners raised in the order they were added.
template <typename... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;
  AdEvent& operator+=(Listener listener) {
    listeners_.push_back(std::move(listener));
    return *this;
  }
  void Raise(Args... args) const {
    // A copy: a listener may add another without disturbing this raise.
    auto listeners = listeners_;
    for (auto& listener : listeners) listener(args...);
  }
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<Listener> listeners_;
};

// A banner's size in density-independent units.
struct AdSize {
  int width = 320;
  int height = 50;
  bool adaptive = false;
  bool operator==(const AdSize&) const = default;
  static AdSize Banner() { return {320, 50, false}; }
  static AdSize IABBanner() { return {468, 60, false}; }
};

enum class AdPosition { Bottom };

// No targeting, no extras.
struct AdRequest {};

struct RequestConfiguration {
  std::string maxAdContentRating;  // "G": general audiences
};

struct Reward {
  std::string type;
  double amount = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  // Shown as soon as it is loaded; hidden stays hidden until shown again.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Over the whole screen until the viewer closes it; nothing when it is not loaded.
  virtual void Show() = 0;
  AdEvent<> OnAdClosed;
};

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<const Reward&> OnAdRewarded;
  AdEvent<> OnAdClosed;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  // Calls back once the service is ready, with its status as text.
  virtual void Initialize(std::function<void(const std::string& status)> onComplete) = 0;
  // iOS: the app is paused while a full-screen ad is up.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  // Screen pixels per density-independent unit.
  virtual float DeviceScale() const = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  // The anchored adaptive banner for the current orientation and this width in units.
  virtual AdSize AnchoredAdaptiveBannerSize(int width) const = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  // The service's one rewarded video, the same object on every call.
  virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
};

// The installed service, or one that never loads anything.
AdService& Current();
// Installs `service` for the rest of the process (nullptr: back to none).
void Install(std::shared_ptr<AdService> service);

// Installs a service for as long as it lives, then puts the previous one back (tests).
class ScopedService {
 public:
  explicit ScopedService(std::shared_ptr<AdService> service);
  ~ScopedService();
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  std::shared_ptr<AdService> previous_;
};

}  // namespace platform::ads

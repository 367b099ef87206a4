#pragma once
// The advertising service of the desktop: house ads, drawn by the game itself from the
// creatives under assets/ads/, each clearly marked "Ad". No network.
//
// - The banner lies along the bottom edge at its size in density-independent units.
// - An interstitial covers the whole screen until its close control is pressed.
// - A rewarded video covers the whole screen with a progress bar; it rewards when the bar is
//   full, and closes through its close control.
// While a full-screen ad is up the game below takes no input (the ad's backdrop takes every
// press, and the frame's input queries are held), the back key closes the ad, and
// `onFullScreen` is told, so that the game's music can pause.
//
// Loading takes `loadSeconds` and fails with `failureChance`. A worker thread of the service's
// own reads the creative and raises each event, which reaches the frame thread through the
// engine's FrameThreadQueue, as a mobile service's events would. Timing follows the engine's
// clock: on the virtual clock the frame thread waits for the worker at each hand-over, so a run
// with the same seed logs the same lines at the same times.
//
// Everything drawn lives under one object kept across scene loads, "AdsOverlay": its children
// "Banner" and "FullScreen" (with "FullScreen/Close", tagged "AdClose").

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/component.h"

namespace platform {
class SceneObject;
class Engine;
}  // namespace platform

namespace platform::ads {

struct DesktopAdOptions {
  double loadSeconds = 1.5;
  double failureChance = 0.0;  // 0 to 1, for every load
  double videoSeconds = 5.0;   // until a rewarded video rewards
  // The seed of the failures; none: the run's seed, or a random one.
  std::optional<uint64_t> seed;
  std::function<void(bool fullScreenUp)> onFullScreen;

  // The defaults, changed by FENZO_ADS_FAILURE (a chance from 0 to 1) and FENZO_ADS_LOAD
  // (seconds) when they are set.
  static DesktopAdOptions FromEnvironment();
};

class DesktopAdService : public AdService, public std::enable_shared_from_this<DesktopAdService> {
 public:
  static std::shared_ptr<DesktopAdService> Create(DesktopAdOptions options);
  ~DesktopAdService() override;

  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  void Initialize(std::function<void(const std::string&)> onComplete) override;
  void SetiOSAppPauseOnBackground(bool) override {}
  float DeviceScale() const override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  AdSize AnchoredAdaptiveBannerSize(int width) const override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

  bool FullScreenAdUp() const;

  // The service's inner steps, for its ads and its overlay.
  struct Impl;

 private:
  explicit DesktopAdService(DesktopAdOptions options);
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<RewardBasedVideoAd> video_;
};

// The close control of the full-screen ad on screen (an interstitial or a rewarded video), or
// nullptr when none is up. A click on it closes the ad, as a person's tap would.
SceneObject* FindAdCloseControl(const Engine& engine);
// Where to tap to close the full-screen ad on screen: the centre of its close control in screen
// pixels (origin bottom left), or nothing when none is up.
std::optional<glm::vec2> AdCloseControlScreenPoint(const Engine& engine);

}  // namespace platform::ads

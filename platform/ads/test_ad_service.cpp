/*
 * Stands in for an ad network in tests: the game's requests become lines in one shared call list,
 * and no ad loads or closes by itself. Banners, interstitials and the video hold a reference to
 * the service and record through it, so the service must outlive their use. The test then plays
 * the network's part through the service's own methods, which set the loaded flags and raise the
 * ad objects' events in whatever order it picks.
 */
#include "platform/ads/test_ad_service.h"

namespace platform::ads {
namespace {
std::string SizeText(AdSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height) +
         (size.adaptive ? " adaptive" : "");
}
}  // namespace

TestAdService::Banner::Banner(TestAdService& owner, int id, std::string unit, AdSize size)
    : owner(owner), id(id), unit(std::move(unit)), size(size) {}

void TestAdService::Banner::LoadAd(const AdRequest&) {
  owner.Record("banner " + std::to_string(id) + " load");
}
void TestAdService::Banner::Show() {
  shown = true;
  owner.Record("banner " + std::to_string(id) + " show");
}
void TestAdService::Banner::Hide() {
  shown = false;
  owner.Record("banner " + std::to_string(id) + " hide");
}

TestAdService::Interstitial::Interstitial(TestAdService& owner, int id, std::string unit)
    : owner(owner), id(id), unit(std::move(unit)) {}

void TestAdService::Interstitial::LoadAd(const AdRequest&) {
  owner.Record("interstitial " + std::to_string(id) + " load");
}
void TestAdService::Interstitial::Show() {
  // Recorded even when the ad is not loaded, so a test can see a show that came too early; only a
  // loaded ad is counted and becomes the one on screen.
  owner.Record("interstitial " + std::to_string(id) + " show");
  if (!loaded) return;
  ++shows;
  // The id is this ad's index in the list, which gives the shared pointer that CloseInterstitial
  // takes later.
  owner.showing_ = owner.interstitials_.at(static_cast<size_t>(id));
}

void TestAdService::Video::LoadAd(const AdRequest&, const std::string& unitId) {
  unit = unitId;
  owner.Record("video load " + unitId);
}
void TestAdService::Video::Show() {
  owner.Record("video show");
  if (loaded) ++shows;
}

void TestAdService::SetRequestConfiguration(const RequestConfiguration& configuration) {
  Record("configure " + configuration.maxAdContentRating);
}

void TestAdService::Initialize(std::function<void(const std::string&)> onComplete) {
  Record("initialize");
  onInitialized_ = std::move(onComplete);
}

void TestAdService::SetiOSAppPauseOnBackground(bool pause) {
  Record(std::string("pause app while up ") + (pause ? "on" : "off"));
}

std::shared_ptr<BannerView> TestAdService::CreateBanner(const std::string& unitId, AdSize size,
                                                        AdPosition) {
  // Only the newest banner is kept here, so BannerLoaded and BannerFailed reach that one alone.
  banner_ = std::make_shared<Banner>(*this, nextId_++, unitId, size);
  Record("banner " + std::to_string(banner_->id) + " create " + unitId + " " + SizeText(size) +
         " bottom");
  return banner_;
}

AdSize TestAdService::AnchoredAdaptiveBannerSize(int width) const {
  // Width 400 still gives height 50; 401 gives 90.
  return {width, width <= 400 ? 50 : 90, true};
}

std::shared_ptr<InterstitialAd> TestAdService::CreateInterstitial(const std::string& unitId) {
  // Ids index interstitials_, so banners take none of them.
  int id = static_cast<int>(interstitials_.size());
  auto ad = std::make_shared<Interstitial>(*this, id, unitId);
  interstitials_.push_back(ad);
  Record("interstitial " + std::to_string(id) + " create " + unitId);
  return ad;
}

int TestAdService::CountCalls(const std::string& prefix) const {
  int count = 0;
  // Searching backwards from position 0 can match only at the start of the line. The prefix
  // "banner 1" also counts "banner 10 show".
  for (auto& call : calls_) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

void TestAdService::CompleteInitialization(const std::string& status) {
  // Moved out before it runs, so the callback may call Initialize again without replacing the
  // function being executed.
  if (auto done = std::move(onInitialized_)) done(status);
}

void TestAdService::BannerLoaded() {
  if (banner_) banner_->OnAdLoaded.Raise();
}

void TestAdService::BannerFailed(const std::string& error) {
  if (banner_) banner_->OnAdFailedToLoad.Raise(error);
}

void TestAdService::InterstitialLoaded(int id) {
  if (interstitials_.empty()) return;
  // Any negative id picks the newest ad; an id past the end makes at() throw.
  size_t index = id < 0 ? interstitials_.size() - 1 : static_cast<size_t>(id);
  interstitials_.at(index)->loaded = true;
}

void TestAdService::CloseInterstitial() {
  // Taking the pointer empties showing_, so a second close does nothing and a handler may show
  // another interstitial.
  auto closing = std::move(showing_);
  if (!closing) return;
  // A shown interstitial is used up, as a real one is.
  closing->loaded = false;
  closing->OnAdClosed.Raise();
}

void TestAdService::VideoLoaded() {
  video_->loaded = true;
  video_->OnAdLoaded.Raise();
}

void TestAdService::VideoFailed(const std::string& error) {
  // Cleared before the event, so a handler that asks IsLoaded already gets false.
  video_->loaded = false;
  video_->OnAdFailedToLoad.Raise(error);
}

void TestAdService::VideoRewarded(const Reward& reward) {
  video_->OnAdRewarded.Raise(reward);
}

void TestAdService::VideoClosed() {
  video_->loaded = false;
  video_->OnAdClosed.Raise();
}

}  // namespace platform::ads

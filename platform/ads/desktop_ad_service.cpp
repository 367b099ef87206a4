/*
 * Plays the part of an ad network with picture files under ads/, drawn on an overlay canvas above
 * the game. The ad objects queue their loads in a shared Impl and ask it to show or open things.
 * AdOverlayDriver calls Impl::Step from the frame loop; Step hands loads that have come due to the
 * service's thread, and the outcome returns through the engine's frame-thread queue. One
 * full-screen ad can be up at a time, and the game's input is held while it is. Without a current
 * engine no overlay is made and no event is raised.
 */
#include "platform/ads/desktop_ad_service.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_tree.h"

namespace platform::ads {
namespace {

constexpr int32_t kOverlaySortingOrder = 1000;  // above every scene's canvases
constexpr float kCloseSize = 44.0f;             // units; a comfortable finger target
constexpr float kProgressHeight = 8.0f;
const char* kCloseTag = "AdClose";

// The service's own thread: takes jobs in order and runs them one by one.
class Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  // The flag is set under the mutex so that the thread cannot miss it between testing its
  // condition and going to sleep. Jobs still queued are run before the thread ends, so join waits
  // for them too.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Hand(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      // The condition is tested before sleeping and after each wake, so a job handed over before
      // the wait began is still found.
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, with nothing left
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      // The mutex is free while the job runs, so Hand can queue more meanwhile, even from inside
      // the job, where holding it would deadlock.
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

SceneObject& AddChild(Engine& engine, SceneObject& parent, const char* name,
                      const ui::RectLayout& rect) {
  SceneObject& child = engine.CreateObject(name, &parent);
  child.transform().rect = rect;
  return child;
}

// The anchors span the parent, and the negative size takes the inset off both sides: an inset of
// 24 gives -48, so an 800 by 600 parent leaves 752 by 552.
ui::RectLayout Stretch(float inset = 0.0f) {
  return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
}

// Width and font follow from the height: size 14 gives a badge 22.4 wide with 9.8 text. Neither
// part is a raycast target, so a press on the badge goes to what lies below it.
void AddBadge(Engine& engine, SceneObject& parent, float size) {
  SceneObject& badge =
      AddChild(engine, parent, "Badge", {{0, 1}, {0, 1}, {0, 1}, {4, -2}, {size * 1.6f, size}});
  auto& back = badge.AddComponent<ui::Graphic>();
  back.SetColor(Color{0.98f, 0.8f, 0.1f, 1.0f});
  back.SetRaycastTarget(false);
  SceneObject& text = AddChild(engine, badge, "Text", Stretch());
  auto& label = text.AddComponent<ui::TextLabel>();
  label.SetText("Ad");
  label.SetFont("fonts/DejaVuSans-Bold.ttf");
  label.SetFontSize(size * 0.7f);
  label.SetColor(Color{0.1f, 0.1f, 0.1f, 1.0f});
  label.SetRaycastTarget(false);
}

}  // namespace

struct DesktopAdService::Impl {
  enum class FullScreen { None, Interstitial, Video };
  struct PendingLoad {
    int64_t dueNanos;
    bool fails;
    std::string creative;
    std::function<void(bool loaded)> done;
  };

  explicit Impl(DesktopAdOptions o)
      : options(std::move(o)), failures(options.seed ? *options.seed : random::NewSeed()) {}

  static Engine* engine() { return Engine::CurrentOrNull(); }
  int64_t Now() const { return engine() ? engine()->Time().realNanos : 0; }

  // Runs `job` on the service's thread, as an ad network's library calls back from its own.
  // Under a virtual clock the frame would wait for the job anyway, to keep runs repeatable: it
  // runs here then, in the same order, with no thread to wake and wait for at every event.
  void OnServiceThread(Engine& host, std::function<void()> job) {
    if (host.HasVirtualClock()) {
      job();
      return;
    }
    if (!worker) worker.emplace();
    worker->Hand(std::move(job));
  }

  // Raises `event` on the frame thread, by way of the service's thread.
  void Raise(std::function<void()> event) {
    // Without an engine there is no frame thread to raise on, so the event is dropped. The job
    // carries the queue rather than the engine, so the service's thread never touches the engine
    // itself.
    Engine* host = engine();
    if (!host) return;
    auto queue = host->FromOtherThreads();
    OnServiceThread(*host, [queue, event = std::move(event)] { queue->Post(event); });
  }

  // The chance of failure is drawn when the load is requested, not when it comes due, so with a
  // fixed seed the results follow the order of requests and not thread timing. A request at 5 s
  // with loadSeconds at 2 comes due at 7 s.
  void Load(std::string creative, std::function<void(bool)> done) {
    const bool fails =
        std::uniform_real_distribution<double>(0.0, 1.0)(failures) < options.failureChance;
    pending.push_back(
        {Now() + SecondsToNanos(options.loadSeconds), fails, std::move(creative), std::move(done)});
    // The overlay carries the driver that calls Step; without it nothing would ever take the load
    // out of pending.
    EnsureOverlay();
  }

  // Whether the creative's file can be read; one found is not read again (a long headless run
  // loads the same interstitial after every match). On the service's thread.
  bool CreativeFound(const std::string& creative) {
    const std::string path = "ads/" + creative;
    // The key includes the assets root, so a creative found under one root is looked for again
    // under another.
    const std::string where = assets::Root() + path;
    {
      std::lock_guard lock(foundMutex);
      if (found.count(where)) return true;
    }
    // The file is read with the mutex released. Only a success is remembered, so a file that was
    // missing is tried again at the next load.
    if (!assets::Read(path)) return false;
    std::lock_guard lock(foundMutex);
    found.insert(where);
    return true;
  }

  void Step();
  // When Step next has anything to do by itself: a load coming due, or every frame of a video.
  int64_t IdleUntil() const;
  void EnsureOverlay();
  void ShowBanner(const std::string& creative, AdSize size, bool visible);
  void OpenFullScreen(FullScreen kind, const std::string& creative);
  void CloseFullScreen();

  DesktopAdOptions options;
  std::mt19937_64 failures;
  std::vector<PendingLoad> pending;
  std::mutex foundMutex;
  std::set<std::string> found;  // where creatives were read (CreativeFound)
  Ref<SceneObject> overlay;
  Ref<ui::Canvas> overlayCanvas;  // the overlay's own, made with it
  Ref<SceneObject> bannerObject;
  Ref<SceneObject> fullScreenObject;
  Ref<SceneObject> progressFill;
  // The gate for full-screen ads: both Show methods do nothing unless this is None, so the closing
  // and reward callbacks of a running ad are not overwritten.
  FullScreen up = FullScreen::None;
  std::function<void()> onClosed;    // the closing event of the ad that is up
  std::function<void()> onRewarded;  // the video's reward, until it is raised
  int64_t videoStart = 0;
  // Shared, because the release job that CloseFullScreen posts may run after the service is gone
  // and still has to read it.
  std::shared_ptr<bool> heldByAd = std::make_shared<bool>(false);  // a full-screen ad holds input
  std::optional<Worker> worker;  // made when first needed; last: its thread goes first
};

namespace {

// Drives the service from the frame loop: due loads, the video's progress, the overlay's size.
class AdOverlayDriver : public Component {
 public:
  explicit AdOverlayDriver(DesktopAdService::Impl* service) : service_(service) {}
  void Detach() { service_ = nullptr; }

 protected:
  void Update() override {
    if (service_) service_->Step();
  }
  int64_t UpdateIdleUntil() const override {
    return service_ ? service_->IdleUntil() : kUpdateFollowsState;
  }

 private:
  DesktopAdService::Impl* service_;
};

// The close button's click takes the same path as the back key in Step, so both ways of closing
// raise the same events.
class AdCloseControl : public Component, public ui::IPointerClickHandler {
 public:
  explicit AdCloseControl(DesktopAdService::Impl* service) : service_(service) {}
  void Detach() { service_ = nullptr; }
  void OnPointerClick(ui::PointerEventData&) override {
    if (service_) service_->CloseFullScreen();
  }

 private:
  DesktopAdService::Impl* service_;
};

// A banner is visible only while it is both wanted and loaded, so Show may come before or after
// the load finishes. Calling Show early simply makes it appear when the load succeeds.
class DesktopBanner : public BannerView {
 public:
  DesktopBanner(std::weak_ptr<DesktopAdService> service, DesktopAdService::Impl& impl, AdSize size)
      : service_(std::move(service)), impl_(impl), size_(size) {}
  void LoadAd(const AdRequest&) override {
    // Held weakly, so a load under way does not keep a discarded banner alive; its result is then
    // ignored.
    std::weak_ptr<DesktopBanner> self = self_;
    impl_.Load(Creative(), [self](bool loaded) {
      auto banner = self.lock();
      if (!banner) return;
      banner->loaded_ = loaded;
      // The picture is brought up to date before the events, so listeners find the banner in its
      // new state. A failed reload also hides a banner that was showing.
      banner->Refresh();
      if (loaded) {
        banner->OnAdLoaded.Raise();
      } else {
        banner->OnAdFailedToLoad.Raise("no fill");
      }
    });
  }
  void Show() override {
    wanted_ = true;
    Refresh();
  }
  void Hide() override {
    wanted_ = false;
    Refresh();
  }
  // Must be called right after construction, as CreateBanner does: an object cannot make a weak
  // pointer to itself in its constructor, and with self_ empty the results of LoadAd would be
  // ignored.
  void SetSelf(std::weak_ptr<DesktopBanner> self) { self_ = std::move(self); }

 private:
  std::string Creative() const {
    // A 468 by 60 banner gets the wide picture, and so does an adaptive one of 700 by 90; 400 by
    // 57 falls back to the small one.
    return size_.height >= 60 && size_.width >= 468 ? "banner_468x60.svg" : "banner_320x50.svg";
  }
  void Refresh() {
    // impl_ is a plain reference into the service, so it may be used only while the service lives.
    if (service_.expired()) return;
    impl_.ShowBanner(Creative(), size_, wanted_ && loaded_);
  }

  std::weak_ptr<DesktopAdService> service_;
  DesktopAdService::Impl& impl_;
  AdSize size_;
  bool wanted_ = false;
  bool loaded_ = false;
  std::weak_ptr<DesktopBanner> self_;
};

class DesktopInterstitial : public InterstitialAd,
                            public std::enable_shared_from_this<DesktopInterstitial> {
 public:
  DesktopInterstitial(std::weak_ptr<DesktopAdService> service, DesktopAdService::Impl& impl)
      : service_(std::move(service)), impl_(impl) {}
  void LoadAd(const AdRequest&) override {
    std::weak_ptr<DesktopInterstitial> self = weak_from_this();
    impl_.Load("interstitial.svg", [self](bool loaded) {
      // No event tells of the result; a caller learns it by asking IsLoaded.
      if (auto ad = self.lock()) ad->loaded_ = loaded;
    });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    // Returning before loaded_ is cleared keeps a loaded ad available when another one is in the
    // way.
    if (!loaded_ || service_.expired() || impl_.up != DesktopAdService::Impl::FullScreen::None) {
      return;
    }
    loaded_ = false;  // one showing per load
    std::weak_ptr<DesktopInterstitial> self = weak_from_this();
    impl_.onClosed = [self] {
      if (auto ad = self.lock()) ad->OnAdClosed.Raise();
    };
    impl_.OpenFullScreen(DesktopAdService::Impl::FullScreen::Interstitial, "interstitial.svg");
  }

 private:
  std::weak_ptr<DesktopAdService> service_;
  DesktopAdService::Impl& impl_;
  bool loaded_ = false;
};

class DesktopVideo : public RewardBasedVideoAd, public std::enable_shared_from_this<DesktopVideo> {
 public:
  DesktopVideo(std::weak_ptr<DesktopAdService> service, DesktopAdService::Impl& impl)
      : service_(std::move(service)), impl_(impl) {}
  void LoadAd(const AdRequest&, const std::string&) override {
    std::weak_ptr<DesktopVideo> self = weak_from_this();
    impl_.Load("rewarded.svg", [self](bool loaded) {
      auto video = self.lock();
      if (!video) return;
      video->loaded_ = loaded;
      if (loaded) {
        video->OnAdLoaded.Raise();
      } else {
        video->OnAdFailedToLoad.Raise("no fill");
      }
    });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_ || service_.expired() || impl_.up != DesktopAdService::Impl::FullScreen::None) {
      return;
    }
    loaded_ = false;
    std::weak_ptr<DesktopVideo> self = weak_from_this();
    // Reward and closing are kept apart: Step raises the reward when the bar is full, while the
    // video stays up, and CloseFullScreen raises the closing event. A viewer who watches to the
    // end therefore triggers the reward first.
    impl_.onRewarded = [self] {
      if (auto video = self.lock()) video->OnAdRewarded.Raise(Reward{"coins", 10});
    };
    impl_.onClosed = [self] {
      if (auto video = self.lock()) video->OnAdClosed.Raise();
    };
    impl_.OpenFullScreen(DesktopAdService::Impl::FullScreen::Video, "rewarded.svg");
  }

 private:
  std::weak_ptr<DesktopAdService> service_;
  DesktopAdService::Impl& impl_;
  bool loaded_ = false;
};

}  // namespace

void DesktopAdService::Impl::EnsureOverlay() {
  Engine* host = engine();
  // Once the overlay stands, later calls end here, so loads and showings can call this freely.
  if (!host || overlay) return;
  SceneObject& root = host->CreateObject("AdsOverlay");
  root.DontDestroyOnLoad();
  auto& canvas = root.AddComponent<ui::Canvas>();
  canvas.SetSortingOrder(kOverlaySortingOrder);
  overlayCanvas = Ref<ui::Canvas>(std::static_pointer_cast<ui::Canvas>(canvas.shared_from_this()));
  root.AddComponent<AdOverlayDriver>(this);
  overlay = Ref<SceneObject>(root.shared_from_this());

  SceneObject& banner =
      AddChild(*host, root, "Banner", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {320, 50}});
  banner.AddComponent<ui::Image>();
  AddBadge(*host, banner, 14.0f);
  banner.SetActive(false);
  bannerObject = Ref<SceneObject>(banner.shared_from_this());

  SceneObject& full = AddChild(*host, root, "FullScreen", Stretch());
  // The backdrop takes every press: nothing below it hears the pointer while an ad is up.
  full.AddComponent<ui::Graphic>().SetColor(Color{0.06f, 0.08f, 0.1f, 1.0f});
  SceneObject& creative = AddChild(*host, full, "Creative", Stretch(24.0f));
  auto& image = creative.AddComponent<ui::Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  AddBadge(*host, full, 22.0f);
  SceneObject& progress =
      AddChild(*host, full, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kProgressHeight}});
  auto& track = progress.AddComponent<ui::Graphic>();
  track.SetColor(Color{0.3f, 0.33f, 0.36f, 1.0f});
  track.SetRaycastTarget(false);
  // Both anchors start at x 0 and the size is 0, so the bar has no width of its own. Step widens
  // it by moving anchorMax.x: 0.25 fills a quarter of the track.
  SceneObject& fill =
      AddChild(*host, progress, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
  auto& bar = fill.AddComponent<ui::Graphic>();
  bar.SetColor(Color{0.98f, 0.8f, 0.1f, 1.0f});
  bar.SetRaycastTarget(false);
  progressFill = Ref<SceneObject>(fill.shared_from_this());
  SceneObject& close =
      AddChild(*host, full, "Close", {{1, 1}, {1, 1}, {1, 1}, {-8, -8}, {kCloseSize, kCloseSize}});
  close.SetTag(kCloseTag);
  close.AddComponent<ui::Image>().SetSprite("ads/close.svg");
  close.AddComponent<AdCloseControl>(this);
  full.SetActive(false);
  fullScreenObject = Ref<SceneObject>(full.shared_from_this());
  // Sets the canvas scale now instead of at the driver's first update. The overlay reference must
  // already be set, since Step skips the scaling without it.
  Step();
}

void DesktopAdService::Impl::Step() {
  if (overlay) {
    // One canvas unit is one density-independent unit, as the ads' sizes are given.
    auto* canvas = overlayCanvas.get();
    // A 1280 by 720 screen at density 2 gives a reference of 640 by 360 units.
    const float height = static_cast<float>(screen::Height()) / std::max(screen::Density(), 0.01f);
    if (canvas && canvas->referenceResolution().y != height) {
      canvas->SetReferenceResolution(
          {static_cast<float>(screen::Width()) / screen::Density(), height});
    }
  }
  const int64_t now = Now();
  std::vector<PendingLoad> due;
  // Loads not yet due move to the front and stay; the rest are taken out before they are handed
  // on, both groups in request order. At 5 s, loads due at 4, 7 and 5 leave 7 waiting and take 4
  // and 5.
  auto split =
      std::stable_partition(pending.begin(), pending.end(),
                            [now](const PendingLoad& load) { return load.dueNanos > now; });
  std::move(split, pending.end(), std::back_inserter(due));
  pending.erase(split, pending.end());
  Engine* host = engine();
  for (PendingLoad& load : due) {
    if (!host) break;
    // The worker reads the creative itself: a missing file fails the load as no fill would.
    auto queue = host->FromOtherThreads();
    // The job uses this on the service's thread. That holds because worker is Impl's last member:
    // it is destroyed, and its thread joined, before the fields the job reads. The caller's
    // callback goes through the queue and so runs on the frame thread.
    OnServiceThread(*host, [this, queue, load = std::move(load)] {
      const bool loaded = !load.fails && CreativeFound(load.creative);
      queue->Post([done = load.done, loaded] { done(loaded); });
    });
  }

  // The back key closes a full-screen ad, as on a phone; the game below never hears it.
  if (up != FullScreen::None && input::BackKeyDownEvenIfHeld()) CloseFullScreen();
  if (up == FullScreen::Video && progressFill) {
    // Two seconds into a five-second video the bar stands at 0.4. The lower bound on the length
    // keeps a setting of 0 from dividing by zero.
    const double seconds = NanosToSeconds(now - videoStart);
    const float progress =
        static_cast<float>(std::clamp(seconds / std::max(options.videoSeconds, 0.01), 0.0, 1.0));
    progressFill->transform().EnsureRect().anchorMax.x = progress;
    // The exchange empties onRewarded, so the reward is raised once although later frames also
    // find the bar full.
    if (progress >= 1.0f && onRewarded) Raise(std::exchange(onRewarded, nullptr));
  }
}

int64_t DesktopAdService::Impl::IdleUntil() const {
  // Zero is a time already past, which asks for an update on every frame so that the bar keeps
  // moving.
  if (up == FullScreen::Video) return 0;
  int64_t due = Component::kUpdateFollowsState;
  for (const PendingLoad& load : pending) due = std::min(due, load.dueNanos);
  return due;
}

// The overlay has a single banner object, shared by all banners of this service: the last call
// decides its size, picture and visibility, even when another banner made it.
void DesktopAdService::Impl::ShowBanner(const std::string& creative, AdSize size, bool visible) {
  EnsureOverlay();
  if (!bannerObject) return;
  bannerObject->transform().EnsureRect().sizeDelta = {static_cast<float>(size.width),
                                                      static_cast<float>(size.height)};
  bannerObject->GetComponent<ui::Image>()->SetSprite("ads/" + creative);
  bannerObject->SetActive(visible);
}

void DesktopAdService::Impl::OpenFullScreen(FullScreen kind, const std::string& creative) {
  EnsureOverlay();
  // Nothing has changed yet at this point, so without an overlay up stays None and input is not
  // held.
  if (!fullScreenObject) return;
  up = kind;
  videoStart = Now();
  fullScreenObject->Find("Creative")->GetComponent<ui::Image>()->SetSprite("ads/" + creative);
  fullScreenObject->Find("Progress")->SetActive(kind == FullScreen::Video);
  // The bar keeps the width it had when the previous video closed, so it goes back to empty before
  // the ad is shown.
  if (progressFill) progressFill->transform().EnsureRect().anchorMax.x = 0.0f;
  fullScreenObject->SetActive(true);
  *heldByAd = true;
  input::SetHeld(true);
  if (options.onFullScreen) options.onFullScreen(true);
}

void DesktopAdService::Impl::CloseFullScreen() {
  // A second close, such as a click and the back key in the same frame, ends here, so the closing
  // event is raised once.
  if (up == FullScreen::None) return;
  up = FullScreen::None;
  onRewarded = nullptr;  // closed early: no reward
  if (fullScreenObject) fullScreenObject->SetActive(false);
  *heldByAd = false;
  // Released once this frame's updates are over: the press or key that closed the ad is not
  // heard by the game, and a new ad opened meanwhile keeps the hold.
  if (Engine* host = engine()) {
    host->Realtime().Post([held = heldByAd] {
      if (!*held) input::SetHeld(false);
    });
  } else {
    input::SetHeld(false);
  }
  if (options.onFullScreen) options.onFullScreen(false);
  // The callback is taken out before it is raised, so a listener that shows the next ad can set a
  // new onClosed without it being cleared.
  if (onClosed) Raise(std::exchange(onClosed, nullptr));
}

DesktopAdOptions DesktopAdOptions::FromEnvironment() {
  DesktopAdOptions options;
  if (const char* failure = std::getenv("FENZO_ADS_FAILURE")) {
    // atof gives 0 for text that is not a number, so such a value means no chance failures; 1.5 is
    // cut to 1.
    options.failureChance = std::clamp(std::atof(failure), 0.0, 1.0);
  }
  if (const char* load = std::getenv("FENZO_ADS_LOAD")) {
    // A negative delay becomes 0, which makes a load due at once.
    options.loadSeconds = std::max(std::atof(load), 0.0);
  }
  options.seed = random::RunSeed();
  return options;
}

// The service must be owned by a shared_ptr: the ads receive weak_from_this(), which would
// otherwise be empty, and they would take the service for gone and show nothing.
std::shared_ptr<DesktopAdService> DesktopAdService::Create(DesktopAdOptions options) {
  return std::shared_ptr<DesktopAdService>(new DesktopAdService(std::move(options)));
}

DesktopAdService::DesktopAdService(DesktopAdOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

DesktopAdService::~DesktopAdService() {
  // An ad still up can no longer be closed through the service, so the hold is released here at
  // once; no closing event is raised.
  if (impl_->up != Impl::FullScreen::None) input::SetHeld(false);
  // The overlay may outlive the service: its components stop calling in.
  if (impl_->overlay) {
    if (auto* driver = impl_->overlay->GetComponent<AdOverlayDriver>()) driver->Detach();
    // The path must match the object names given in EnsureOverlay, or the button would keep its
    // pointer to the destroyed Impl.
    if (auto* close = impl_->overlay->Find("FullScreen/Close")) {
      if (auto* control = close->GetComponent<AdCloseControl>()) control->Detach();
    }
  }
}

void DesktopAdService::SetRequestConfiguration(const RequestConfiguration&) {
  // House ads are all for general audiences.
}

void DesktopAdService::Initialize(std::function<void(const std::string&)> onComplete) {
  if (!onComplete) return;
  // The answer goes through Raise, so it reaches the caller on the frame thread, like the ads'
  // events.
  impl_->Raise([onComplete] { onComplete("ready (house ads)"); });
}

float DesktopAdService::DeviceScale() const {
  return screen::Density();
}

std::shared_ptr<BannerView> DesktopAdService::CreateBanner(const std::string&, AdSize size,
                                                           AdPosition) {
  auto banner = std::make_shared<DesktopBanner>(weak_from_this(), *impl_, size);
  banner->SetSelf(banner);
  return banner;
}

// The division drops the remainder: 320 gives 45, raised to 50; 468 gives 66; 700 gives 100, cut
// to 90.
AdSize DesktopAdService::AnchoredAdaptiveBannerSize(int width) const {
  // As mobile services do: about a seventh of the width, between 50 and 90 units.
  return {width, std::clamp(width / 7, 50, 90), true};
}

std::shared_ptr<InterstitialAd> DesktopAdService::CreateInterstitial(const std::string&) {
  return std::make_shared<DesktopInterstitial>(weak_from_this(), *impl_);
}

std::shared_ptr<RewardBasedVideoAd> DesktopAdService::RewardBasedVideo() {
  // Made on the first call and not in the constructor, where weak_from_this() is still empty.
  // Keeping it lets listeners added through one call hear ads shown through another.
  if (!video_) video_ = std::make_shared<DesktopVideo>(weak_from_this(), *impl_);
  return video_;
}

bool DesktopAdService::FullScreenAdUp() const {
  return impl_->up != Impl::FullScreen::None;
}

// The button's parent is inactive while no full-screen ad is up, so the result is then nullptr
// although the button exists.
SceneObject* FindAdCloseControl(const Engine& engine) {
  for (SceneObject* close : engine.FindObjectsWithTag(kCloseTag)) {
    if (close->activeInHierarchy()) return close;
  }
  return nullptr;
}

std::optional<glm::vec2> AdCloseControlScreenPoint(const Engine& engine) {
  const SceneObject* close = FindAdCloseControl(engine);
  if (!close) return std::nullopt;
  // Where the drawing walk (WalkCanvases) would place it, worked out down its own branch only:
  // from its root, which must carry a canvas that is drawn, through shown objects.
  std::vector<const SceneObject*> branch;
  // Collects the button first and its root last. One hidden object, or one marked for destruction,
  // anywhere on the way up means that there is no point to press.
  for (const SceneObject* at = close; at; at = at->parent()) {
    if (!at->activeSelf() || at->destroyRequested()) return std::nullopt;
    branch.push_back(at);
  }
  const std::vector<ui::Canvas*> canvases = ui::RootCanvases(engine);
  if (std::none_of(canvases.begin(), canvases.end(), [&](const ui::Canvas* canvas) {
        return &canvas->gameObject() == branch.back();
      })) {
    return std::nullopt;
  }
  glm::mat4 world(1.0f);
  ui::Rect rect{};
  // Goes from the root down, because an object's matrix and rectangle are both worked out from its
  // parent's rectangle. The matrix has to be taken first, before rect is replaced by the object's
  // own.
  for (auto it = branch.rbegin(); it != branch.rend(); ++it) {
    const Transform& transform = (*it)->transform();
    world = world * transform.LocalMatrixIn(rect);
    rect = transform.LocalRectIn(rect);
  }
  // The middle is in the button's own coordinates; the accumulated matrix carries it to the
  // screen.
  const glm::vec2 middle = (rect.min + rect.max) * 0.5f;
  return glm::vec2(world * glm::vec4(middle, 0.0f, 1.0f));
}

}  // namespace platform::ads

/*
 * Fits the canvas to the screen by changing its reference height. Init runs on enable and again
 * whenever the screen's pixel size differs from the one last fitted; it reads the camera's aspect
 * ratio, looks up a height, writes it to the canvas and switches the landscape layouts. A list of
 * exactly five landscape heights turns on the choice of orientation by window shape; any other
 * length counts as no list.
 */
#include "table/ui_root_scaler.h"

#include <cmath>

#include "core/game.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/screen.h"
#include "table/landscape_layout.h"
#include "util/extension_utils.h"

namespace Fenzo {
namespace {

// A ratio of whole pixels that is exactly two decimals (1080 / 2400 = 0.45) lands a hair below
// them in single precision (0.44999999); this lifts it back before the cut. It is far smaller
// than the hundredth that separates table rows.
constexpr float kSinglePrecisionGuard = 1e-5f;

constexpr int32_t kSafeAreaAddition = 200;

}  // namespace

void UIRootScaler::DeclareFields(platform::Fields<UIRootScaler>& f) {
  f.Add("uiCam", &UIRootScaler::uiCam)
      .Add("orientation", &UIRootScaler::orientation)
      .Add("Eighteen_X_Nine", &UIRootScaler::Eighteen_X_Nine)
      .Add("Sixteen_X_Nine", &UIRootScaler::Sixteen_X_Nine)
      .Add("Sixteen_X_Ten", &UIRootScaler::Sixteen_X_Ten)
      .Add("Four_X_Three", &UIRootScaler::Four_X_Three)
      .Add("Three_X_Two", &UIRootScaler::Three_X_Two)
      .Add("canvasScaler", &UIRootScaler::canvasScaler)
      .Add("addSafeAreaMultiplier", &UIRootScaler::addSafeAreaMultiplier)
      .Add("landscapeHeights", &UIRootScaler::landscapeHeights);
}

void UIRootScaler::Start() {
  Game::DisableDebugLog(Game::DISABLE_LOG, Game::ENABLE_EDITORLOG);
}

// The canvas fallback must precede Init, since ChangeUIRootSize does nothing without a canvas.
void UIRootScaler::OnEnable() {
  if (!canvasScaler) canvasScaler = gameObject().GetComponentRef<platform::ui::Canvas>();
  Init();
}

void UIRootScaler::Update() {
  if (platform::screen::Current().pixels != fittedPixels_) Init();
}

// A square window, aspect exactly 1, counts as portrait.
UIRootScaler::Orientation UIRootScaler::OrientationFor(float aspect) const {
  if (landscapeHeights.size() == 5)
    return aspect > 1.0f ? Orientation::Landscape : Orientation::portrait;
  return orientation;
}

// The ratio becomes whole hundredths so that it can be switched on: 1080 x 2400 gives 0.45, then
// 45, and takes the 18:9 height. Rounding after the cut matters, because 0.45 times 100 may fall
// just under 45 in floating point. A 1920 x 1080 window gives 1.777, cut to 177, which matches no
// case and gets the 16:9 height through the default.
int32_t UIRootScaler::ReferenceHeightFor(float aspect) const {
  const float truncated = ExtensionUtils::TruncateDecimal(aspect + kSinglePrecisionGuard, 2);
  const int hundredths = static_cast<int>(std::lround(truncated * 100.0f));
  if (OrientationFor(aspect) == Orientation::Landscape) {
    const bool ownTable = landscapeHeights.size() == 5;
    const int32_t e18x9 = ownTable ? landscapeHeights[0] : Eighteen_X_Nine;
    const int32_t e16x9 = ownTable ? landscapeHeights[1] : Sixteen_X_Nine;
    const int32_t e16x10 = ownTable ? landscapeHeights[2] : Sixteen_X_Ten;
    const int32_t e4x3 = ownTable ? landscapeHeights[3] : Four_X_Three;
    const int32_t e3x2 = ownTable ? landscapeHeights[4] : Three_X_Two;
    switch (hundredths) {
      case 200:
        return e18x9;
      case 178:
        return e16x9;
      case 160:
        return e16x10;
      case 133:
        return e4x3;
      case 150:
        return e3x2;
      default:
        return e16x9;
    }
  }
  // Portrait ratios are width over height, so 3:2 appears as 0.666, cut to 66, and 4:3 as 75.
  // Neighbouring values share a height to cover screens close to a listed shape.
  switch (hundredths) {
    case 42:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 52:
      return Eighteen_X_Nine;
    case 56:
      return Sixteen_X_Nine;
    case 61:
    case 62:
    case 63:
      return Sixteen_X_Ten;
    case 66:
      return Three_X_Two;
    case 74:
    case 75:
      return Four_X_Three;
    default:
      return Sixteen_X_Nine;
  }
}

// The size is recorded before the camera check, so a missing camera is logged once per screen size
// and not on every Update.
void UIRootScaler::Init() {
  fittedPixels_ = platform::screen::Current().pixels;
  if (!uiCam) {
    platform::log::Write("Assign the UI Camera to uiCam field");
    return;
  }
  const float aspect = uiCam->aspect();
  const float truncated = ExtensionUtils::TruncateDecimal(aspect + kSinglePrecisionGuard, 2);
  platform::log::Format("cam.aspect : {0} aspect {1} width {2} height {3}", aspect, truncated,
                        platform::screen::Width(), platform::screen::Height());
  ChangeUIRootSize(ReferenceHeightFor(aspect));
  ApplyLayouts(OrientationFor(aspect));
}

void UIRootScaler::ApplyLayouts(Orientation picked) {
  if (landscapeHeights.size() != 5) return;
  for (LandscapeLayout* layout : gameObject().GetComponentsInChildren<LandscapeLayout>(false)) {
    layout->Apply(picked == Orientation::Landscape);
  }
}

// Only the height changes; the authored width is kept. The height is set from the table value, not
// from the current one, so repeated fits do not pile up the addition: 1920 gives 2120 every time.
void UIRootScaler::ChangeUIRootSize(int32_t size) {
  if (!canvasScaler) return;
  const int32_t height = addSafeAreaMultiplier ? size + kSafeAreaAddition : size;
  const glm::vec2 reference = canvasScaler->referenceResolution();
  canvasScaler->SetReferenceResolution({reference.x, static_cast<float>(height)});
}

}  // namespace Fenzo

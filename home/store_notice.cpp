/*
 * Decides on enable whether the panel stays hidden or shows for SHOWSECONDS; shownThisRun is set
 * before showing, so a later enable finds the notice spent and hides it.
 */
#include "home/store_notice.h"

#include "home/player_preferences.h"
#include "platform/scene_object.h"

namespace Fenzo {

void StoreNotice::OnEnable() {
  platform::SceneObject* panel = _panel.get();
  if (!panel) return;
  if (shownThisRun || !(owed || PlayerPreferences::ProgressWillNotBeKept())) {
    panel->SetActive(false);
    return;
  }
  shownThisRun = true;
  panel->SetActive(true);
  StartSequence(HideLater());
}

platform::Sequence StoreNotice::HideLater() {
  co_await platform::WaitForSeconds{SHOWSECONDS};
  if (auto* panel = _panel.get()) panel->SetActive(false);
}

}  // namespace Fenzo

#pragma once
// A short notice, shown once per run when the stored preferences cannot be written (a full
// disk, a locked or read-only file): the player learns that this run's progress will not be
// kept. It hides itself after a few seconds and never blocks a touch.

#include "platform/component.h"
#include "platform/component_registry.h"

namespace Fenzo {

class StoreNotice : public platform::Component {
 public:
  static constexpr double SHOWSECONDS = 4.0;

  static void DeclareFields(platform::Fields<StoreNotice>& f) {
    f.Add("_panel", &StoreNotice::_panel);
  }
  // The store was found unwritable before the run chose to play from memory anyway (the
  // stand-in profile of a first start): the notice is still owed.
  static void Owe() { owed = true; }
  // For tests: the notice may show again.
  static void ResetForTests() { shownThisRun = owed = false; }

 protected:
  void OnEnable() override;

 private:
  platform::Sequence HideLater();

  static inline bool shownThisRun = false;
  static inline bool owed = false;
  platform::Ref<platform::SceneObject> _panel;
};

}  // namespace Fenzo

#pragma once
// The home screen's controller. For now it holds only the way into a match; the profile,
// the dialogs and the start-up sequence come with the full home screen.

#include "platform/component.h"
#include "platform/component_registry.h"

namespace Fenzo {

class MainMenu : public platform::Component {
 public:
  // Starts a match: the match scene replaces the home scene.
  void PlayGame();

  static void DeclareFields(platform::Fields<MainMenu>& f) {
    f.Operation("PlayGame", &MainMenu::PlayGame);
  }

 protected:
  void OnEnable() override;
};

}  // namespace Fenzo

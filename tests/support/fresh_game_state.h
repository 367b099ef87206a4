#pragma once
// A test's game as a fresh process starts it: the game's statics reset, the preferences in
// memory with no snapshot of them, no input queued. When it ends, the same again and the
// screen's size forgotten, for the next test.

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/kv_store.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace test_support {

class FreshGameState {
 public:
  FreshGameState() {
    Fenzo::Game::ResetForTests();
    platform::UseInMemoryPreferences();
    Fenzo::PlayerPreferences::ForgetSnapshot();
    platform::input::Reset();
  }
  ~FreshGameState() {
    platform::input::Reset();
    platform::screen::Reset();
    Fenzo::PlayerPreferences::ForgetSnapshot();
    platform::UseInMemoryPreferences();
    Fenzo::Game::ResetForTests();
  }
  FreshGameState(const FreshGameState&) = delete;
  FreshGameState& operator=(const FreshGameState&) = delete;
};

}  // namespace test_support

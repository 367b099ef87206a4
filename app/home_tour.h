#pragma once
// A walk over the home screen as a new player takes it, for headless runs: only pointer, text
// and back-key events, each step checked against what the screen then shows (the controller's
// open dialog, the objects shown, the labels). The first launch types a refused name (its alert
// closed once by OK and once by the back key), then a valid one from a table of names in many
// scripts, picks an avatar from the list (dragging it first when the frame is out of view) and a
// difficulty. The dialog tour opens and closes every dialog of the home screen and presses the
// back key in every dialog state it can reach. The run's choices follow the run's seed.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "players/player_types.h"

namespace Fenzo {

// A name the tour types, and what the home screen should make of it.
struct TourName {
  const char* typed;
  const char* saved;  // nullptr: refused as too short
};
// Refused names, then valid ones; a run picks one of each by its seed.
const std::vector<TourName>& RefusedTourNames();
const std::vector<TourName>& ValidTourNames();

class HomeTour {
 public:
  // `frame` runs one frame and whatever the run does after each (closing ads, screenshots);
  // `pick` chooses the names, the avatar and the difficulty.
  HomeTour(platform::Engine& engine, std::function<void()> frame, std::function<double()> now,
           uint64_t pick, std::optional<AIdifficulty> difficulty = std::nullopt);
  ~HomeTour();

  // Each step answers whether everything went as expected; what did not is in problems().
  // From the home scene's first frame to the difficulty saved after the first profile.
  bool FirstLaunch();
  // Every dialog of the home screen, opened and closed, from the home screen with none open.
  bool VisitDialogs();
  // Presses Play and waits until the match scene's controller runs.
  bool PressPlay();
  // Presses the result panel's home control and waits until the home screen is back.
  bool ReturnHome();
  // Walks to one of HomeScreens() (command_line.h) and stops there, as the screen is shown.
  bool WalkTo(const std::string& screen);

  const std::vector<std::string>& problems() const { return problems_; }
  // What the walk did, a line each: the names and how they were saved, the avatar, the
  // difficulty, the opponents met, the dialogs visited and the back-key states covered.
  std::vector<std::string> Summary() const;
  bool visitedDialogs() const { return visitedDialogs_; }

 private:
  // The run stops here when this is the screen asked for (or when something went wrong).
  bool At(const char* screen);
  bool Expect(bool condition, const std::string& problem);
  void Frame() { frame_(); }
  void Wait(double seconds);
  bool WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what);
  // A person reads the screen a moment before the next touch, and waits for an ad to go.
  void Settle();

  bool Shown(const char* path) const;
  std::string TextOf(const char* path) const;
  bool Tap(const char* path);
  void BackKey();
  void Type(const std::string& text);
  // A finger pressed at `from`, moved to `to` over a few frames, held there, lifted.
  void Drag(glm::vec2 from, glm::vec2 to, double holdSeconds = 0.0);

  std::optional<int> State() const;  // the controller's open dialog, while a home screen runs
  bool InState(int state, const char* what);
  // Taps `path` and expects `state` with `shown` shown.
  bool Open(const char* path, int state, const char* shown, const char* what);
  // Closes by the back key, or by tapping `path`, and expects `state` with `hidden` hidden.
  bool CloseByBack(int state, const char* hidden, const char* what);
  bool CloseByTap(const char* path, int state, const char* hidden, const char* what);

  bool EnterName(const TourName& name, bool firstLaunch);
  bool RefuseName(const TourName& name);
  bool ChooseAvatar(int index);
  bool ChooseDifficulty(AIdifficulty difficulty);
  bool VisitSettings();
  bool VisitHelp();
  bool VisitRateUs();
  void NoteOpponent(const char* when);

  platform::Engine& engine_;
  std::function<void()> frame_;
  std::function<double()> now_;
  uint64_t pick_;
  std::optional<AIdifficulty> difficulty_;
  std::optional<std::string> stopAt_;
  bool stopped_ = false;
  bool visitedDialogs_ = false;
  int nameChanges_ = 0;
  std::vector<std::string> problems_;
  std::vector<std::string> names_;
  std::vector<std::string> choices_;
  std::vector<std::string> opponents_;
  std::vector<std::string> dialogsVisited_;
  std::set<int> backKeyStates_;
  std::vector<std::string> urlsOpened_;
};

}  // namespace Fenzo

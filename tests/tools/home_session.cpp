// Starts the game's home screen as the game does, on the virtual clock and without a display,
// over the preferences in the per-user data folder (tests pick it with XDG_DATA_HOME), and
// prints what the screen shows once the start-up is over, one "key=value" line each.
//
// Usage: fenzo_home_session look
//          prints what the start-up shows, then "end", and exits.
//        fenzo_home_session first-launch NAME AVATAR DIFFICULTY
//          goes through the first launch as a finger would: taps the name field and types NAME,
//          taps avatar frame AVATAR, saves, taps DIFFICULTY ("Easy", "Medium", "Hard") and saves;
//          then prints what the screen shows and "saved", and waits to be killed with the store
//          still open (the parent ends it without an orderly shutdown).
// Exit codes: 0 done, 2 a control the first launch needs is missing or hidden, 64 usage.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "app/game_session.h"
#include "core/game.h"
#include "home/main_menu.h"
#include "home/player_preferences.h"
#include "platform/audio/audio.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_camera.h"

namespace {

using Fenzo::GameSession;
using platform::SceneObject;

// The splash covers the screen for its first second.
constexpr double kStartUpSeconds = 1.5;

bool Shown(GameSession& session, std::string_view path) {
  SceneObject* object = session.engine().Find(path);
  return object && object->activeInHierarchy();
}

// A finger taps the middle of the object at `path`; the frame that handles it runs.
bool Tap(GameSession& session, std::string_view path) {
  SceneObject* object = session.engine().Find(path);
  if (!object || !object->activeInHierarchy()) {
    std::fprintf(stderr, "fenzo_home_session: %.*s is not shown\n", static_cast<int>(path.size()),
                 path.data());
    return false;
  }
  const glm::vec2 at = platform::ui::LocalPointToScreenPoint(*object, {}, nullptr);
  platform::input::InjectPress(at);
  platform::input::InjectRelease(at);
  session.engine().RunFrame();
  return true;
}

// The horizontal screen span of the object at `path`.
std::pair<float, float> ScreenSpan(const SceneObject& object) {
  const platform::ui::Rect rect = object.transform().LocalRect();
  return {platform::ui::LocalPointToScreenPoint(object, rect.min, nullptr).x,
          platform::ui::LocalPointToScreenPoint(object, rect.max, nullptr).x};
}

// A finger drags the sideways list at `listPath` until the object at `path` lies wholly inside
// it, as a player scrolls to a frame before tapping it: frames outside the list
// are clipped and take no taps. False when it cannot be brought there.
bool ScrollIntoView(GameSession& session, const std::string& listPath, const std::string& path) {
  SceneObject* list = session.engine().Find(listPath);
  SceneObject* object = session.engine().Find(path);
  if (!list || !object) return false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto [left, right] = ScreenSpan(*list);
    const float width = right - left;
    const float middle = (left + right) / 2;
    const auto [objectLeft, objectRight] = ScreenSpan(*object);
    if (objectLeft >= left && objectRight <= right) return true;
    const float at = (objectLeft + objectRight) / 2;
    const float distance = std::clamp(at - middle, -0.6f * width, 0.6f * width);
    const glm::vec2 from{middle + distance / 2,
                         platform::ui::LocalPointToScreenPoint(*list, {}, nullptr).y};
    const glm::vec2 to = from - glm::vec2(distance, 0.0f);
    constexpr int kSteps = 8;
    platform::input::InjectPress(from);
    session.engine().RunFrame();
    for (int step = 1; step <= kSteps; ++step) {
      platform::input::InjectMove(from + (to - from) * (static_cast<float>(step) / kSteps));
      session.engine().RunFrame();
    }
    // Held still a moment before the release, so the list does not coast on.
    for (int still = 0; still < 10; ++still) session.engine().RunFrame();
    platform::input::InjectRelease(to);
    const double settled = session.Now() + 1.0;
    while (session.Now() < settled) session.engine().RunFrame();
  }
  return false;
}

template <typename T>
T* ComponentAt(GameSession& session, std::string_view path) {
  SceneObject* object = session.engine().Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

std::string SpriteName(const platform::ui::Sprite* sprite) {
  return sprite ? sprite->name() : "none";
}

void Print(std::string_view key, const std::string& value) {
  std::printf("%.*s=%s\n", static_cast<int>(key.size()), key.data(), value.c_str());
}

void Print(std::string_view key, bool value) {
  Print(key, std::string(value ? "1" : "0"));
}

void Print(std::string_view key, int value) {
  Print(key, std::to_string(value));
}

// What the run has logged so far, as "log=" lines: the store's word on the file among them.
void PrintLog(const platform::log::Capture& log) {
  for (const std::string& line : log.Lines()) Print("log", line);
}

void Report(GameSession& session) {
  auto* menu = Fenzo::MainMenu::Current();
  Print("dialog", std::string(menu ? Fenzo::ToString(menu->activeDialog()) : "no controller"));
  Print("profileDialog", Shown(session, "Dialogs/ProfileDialog"));
  Print("difficultyDialog", Shown(session, "Dialogs/DifficultyDialog"));
  // The first-launch form of the profile dialog: no way out, no profile button.
  Print("profileBack", Shown(session, "Dialogs/ProfileDialog/Back"));
  Print("profileButton", Shown(session, "Home/Screen/Profile"));
  if (SceneObject* save = session.engine().Find("Dialogs/ProfileDialog/Save")) {
    Print("profileSaveX", std::to_string(save->transform().EnsureRect().anchoredPosition.x));
  }
  auto* field = ComponentAt<platform::ui::InputField>(session, "Dialogs/ProfileDialog/NameField");
  Print("nameField", field ? field->text() : std::string("none"));
  auto* name = ComponentAt<platform::TextLabel>(session, "Home/Screen/Profile/Name");
  Print("name", name ? name->text() : std::string("none"));
  Print("nameShown", Shown(session, "Home/Screen/Profile/Name"));
  auto* avatar = ComponentAt<platform::ui::Image>(session, "Home/Screen/Profile/Avatar");
  Print("avatar", SpriteName(avatar ? avatar->picture() : nullptr));
  auto* preview = ComponentAt<platform::ui::Image>(session, "Dialogs/ProfileDialog/Preview");
  Print("preview", SpriteName(preview ? preview->picture() : nullptr));

  Print("freshLaunch", Fenzo::Game::FreshLaunch);
  Print("difficulty", std::string(Fenzo::ToString(Fenzo::Game::AIdifficulty)));
  Print("opponentAvatar", SpriteName(Fenzo::Game::AIAvatar.get()));
  const auto stored = Fenzo::PlayerPreferences::PlayerStats();
  Print("storedName", stored.LocalPlayerName);
  Print("storedPic", stored.PlayerPictureIndex);
  Print("storedDifficulty", static_cast<int>(stored.AIdifficulty));
  Print("storedOpponentName", stored.AIName);
  Print("storedOpponentGender", stored.AIGender);
  Print("storedOpponentPic", stored.AIPictureIndex);
  Print("progressKept", !Fenzo::PlayerPreferences::ProgressWillNotBeKept());
  Print("storeFile", platform::PreferencesStore().File().string());
}

int FirstLaunch(GameSession& session, const platform::log::Capture& log, const std::string& typed,
                const std::string& frame, const std::string& difficulty) {
  const std::string dialog = "Dialogs/ProfileDialog/";
  if (!Tap(session, dialog + "NameField")) return 2;
  platform::input::InjectText(typed);
  session.engine().RunFrame();
  const std::string framePath = dialog + "AvatarList/Content/Frame" + frame;
  if (!ScrollIntoView(session, dialog + "AvatarList", framePath)) {
    std::fprintf(stderr, "fenzo_home_session: %s cannot be scrolled into view\n",
                 framePath.c_str());
    return 2;
  }
  if (!Tap(session, framePath)) return 2;
  if (!Tap(session, dialog + "Save")) return 2;
  if (!Tap(session, "Dialogs/DifficultyDialog/" + difficulty)) return 2;
  if (!Tap(session, "Dialogs/DifficultyDialog/Save")) return 2;
  Report(session);
  PrintLog(log);
  std::printf("saved\n");
  std::fflush(stdout);
  // Killed here, the store still open: nothing is closed or flushed on the way out.
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "look" && argc == 2) || (mode == "first-launch" && argc == 5))) return 64;
  platform::log::Capture log;
  platform::audio::Install(platform::audio::MakeSilentBackend());
  GameSession session(Fenzo::SessionOptions{});
  if (!session.Load("HomeScene")) return 1;
  while (session.Now() < kStartUpSeconds) session.engine().RunFrame();
  if (mode == "first-launch") return FirstLaunch(session, log, argv[2], argv[3], argv[4]);
  Report(session);
  PrintLog(log);
  std::printf("end\n");
  return 0;
}

/*
 * Walks the home screen as a person would, through injected touches, keys and text, and checks
 * after the steps that the open dialog, the scene objects and the stored preferences agree. A
 * failed check adds a line to the problem list and returns false, so the long || chains break off
 * at the first failure. The first launch has to come before the dialogs, which expect the plain
 * home screen; pressing Play and returning from the result panel follow the same pattern. Time
 * passes only by running frames, and the caller supplies both the frame and the clock. The notes
 * gathered on the way become the summary.
 */
#include "app/home_tour.h"

#include <algorithm>
#include <cstdio>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/main_menu.h"
#include "home/player_preferences.h"
#include "platform/ads/desktop_ad_service.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_tree.h"
#include "platform/unicode.h"

namespace Fenzo {
namespace {

using Dialog = MainMenu::DialogState;

// What a person reads and touches on the home screen.
constexpr const char* kSplash = "Splash/Splash";
constexpr const char* kPlay = "Home/Screen/Play";
constexpr const char* kDifficultyButton = "Home/Screen/Difficulty";
constexpr const char* kSettingsButton = "Home/Screen/Settings";
constexpr const char* kProfileButton = "Home/Screen/Profile";
constexpr const char* kProfileName = "Home/Screen/Profile/Name";
constexpr const char* kProfile = "Dialogs/ProfileDialog";
constexpr const char* kProfileBack = "Dialogs/ProfileDialog/Back";
constexpr const char* kProfileSave = "Dialogs/ProfileDialog/Save";
constexpr const char* kNameField = "Dialogs/ProfileDialog/NameField";
constexpr const char* kAvatarList = "Dialogs/ProfileDialog/AvatarList";
// ChooseAvatar appends "/Frame" and the avatar's number to this path, so the frames in the scene
// have to keep that naming.
constexpr const char* kAvatarContent = "Dialogs/ProfileDialog/AvatarList/Content";
constexpr const char* kInvalidName = "Dialogs/InvalidNameAlert";
constexpr const char* kInvalidNameOk = "Dialogs/InvalidNameAlert/Ok";
// ChooseDifficulty builds the three buttons' paths from this one and DifficultyName.
constexpr const char* kDifficulty = "Dialogs/DifficultyDialog";
constexpr const char* kDifficultySave = "Dialogs/DifficultyDialog/Save";
constexpr const char* kDifficultyClose = "Dialogs/DifficultyDialog/Close";
constexpr const char* kSettings = "Dialogs/SettingsDialog";
constexpr const char* kSoundSwitch = "Dialogs/SettingsDialog/SoundSwitch";
constexpr const char* kHelp = "Dialogs/HelpDialog";
constexpr const char* kHelpScroll = "Dialogs/HelpDialog/Scroll";
constexpr const char* kHelpContent = "Dialogs/HelpDialog/Scroll/Content";
constexpr const char* kStats = "Dialogs/StatsDialog";
constexpr const char* kQuit = "Dialogs/QuitAlert";
constexpr const char* kReset = "Dialogs/ResetAlert";
constexpr const char* kChangeOpponent = "Dialogs/ChangeOpponentAlert";
constexpr const char* kRateUs = "Dialogs/RateUsAlert";
constexpr const char* kNoInternet = "Dialogs/NoInternetAlert";
constexpr const char* kResultPanel = "Dialogs/GameOver";
constexpr const char* kResultHome = "Dialogs/GameOver/Content/Home";

// A person looks this long at a screen before touching it again.
constexpr double kReading = 0.4;
// Longer than any step of the home screen takes (the splash, the transition, a full-screen ad).
constexpr double kStepLimit = 20.0;

// The result is part of a scene path as well as report text: changing a word here makes
// ChooseDifficulty look for another button. A value other than Hard or Medium comes out as "Easy".
const char* DifficultyName(AIdifficulty d) {
  return d == AIdifficulty::Hard ? "Hard" : d == AIdifficulty::Medium ? "Medium" : "Easy";
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Maps the object's local origin to the screen. Tap presses at this point, and ChooseAvatar
// watches it to tell whether the list still moves.
glm::vec2 CentreOf(const platform::SceneObject& object) {
  return platform::ui::LocalPointToScreenPoint(object, glm::vec2(0.0f), nullptr);
}

// World bounds are used as screen coordinates here: callers hand points of this rectangle straight
// to Drag as touch positions, which holds only while the two share the same units.
platform::ui::Rect ScreenBounds(const platform::SceneObject& object) {
  const auto& t = object.transform();
  return platform::ui::WorldBounds(t.WorldMatrix(), t.LocalRect());
}

}  // namespace

// The second member is null because a refused name has no saved form; RefuseName reads only the
// typed one. The Cyrillic entry is two characters but more than two bytes, so a length check that
// counts bytes would judge it differently from one that counts characters.
const std::vector<TourName>& RefusedTourNames() {
  // Two characters as a reader counts them, whatever their bytes.
  static const std::vector<TourName> names = {
      {"al", nullptr}, {"Йо", nullptr}, {"é\xCC\x81z", nullptr}, {"\xF0\x9F\x98\x80!", nullptr}};
  return names;
}

// The second member is compared exactly with the stored name. "mIXed" shows that only the first
// letter changes, "émile" that the letter need not be ASCII, and the Hebrew and Arabic names that
// text without case stays as typed. There are eight entries; FirstLaunch takes entry pick % 8 and
// VisitDialogs entry (pick + 3) % 8, so the two names differ. A list of one or three entries would
// make them the same.
const std::vector<TourName>& ValidTourNames() {
  // Typed in lower case where the script has case: the first letter is upper-cased on saving.
  // DejaVu has no CJK, so no such name is typed.
  static const std::vector<TourName> names = {
      {"zoë", "Zoë"},     {"łukasz", "Łukasz"},
      {"иван", "Иван"},   {"יעל", "יעל"},
      {"ناديا", "ناديا"}, {"sam \xE2\x98\xBA", "Sam \xE2\x98\xBA"},  // a smiling face
      {"émile", "Émile"}, {"mIXed", "MIXed"},
  };
  return names;
}

// An empty `difficulty` leaves the choice to `pick`, which also selects the names and the first
// avatar, so the same pick gives the same choices. The opener installed below captures `this`, so
// the destructor has to remove it before the object is gone.
HomeTour::HomeTour(platform::Engine& engine, std::function<void()> frame,
                   std::function<double()> now, uint64_t pick,
                   std::optional<AIdifficulty> difficulty)
    : engine_(engine),
      frame_(std::move(frame)),
      now_(std::move(now)),
      pick_(pick),
      difficulty_(difficulty) {
  // A headless run never opens a browser: the address is written down instead.
  platform::device::SetUrlOpener([this](const std::string& url) {
    platform::log::Format("Tour: the browser would open {0}", url);
    // VisitRateUs compares the length and the last entry of this list to see that exactly one
    // address was asked for.
    urlsOpened_.push_back(url);
    return true;
  });
}

// Clearing the network override here matters when VisitRateUs breaks off halfway: its early
// returns leave the override set.
HomeTour::~HomeTour() {
  platform::device::SetUrlOpener(nullptr);
  platform::device::SetNetworkReachableOverride(std::nullopt);
}

// --- Looking and touching -----------------------------------------------------------------------

bool HomeTour::At(const char* screen) {
  // False means either that the requested screen is reached or that a problem was recorded. Both
  // unwind the callers in the same way, and `stopped_` tells them apart afterwards. Once set it
  // stays set, so later calls return false too.
  if (stopAt_ && *stopAt_ == screen) stopped_ = true;
  return !stopped_ && problems_.empty();
}

// Hands the condition back so that checks can be chained. The problem text is an ordinary argument
// and is built even when the condition holds, so building it must work in both cases; InState, for
// one, has to allow for a missing state in its message.
bool HomeTour::Expect(bool condition, const std::string& problem) {
  if (!condition) problems_.push_back(problem);
  return condition;
}

// The clock has to advance through Frame(), or this loop would not end. A wait of 0 seconds runs
// no frame at all, and a quit request cuts the wait short.
void HomeTour::Wait(double seconds) {
  const double until = now_() + seconds;
  while (now_() < until && !engine_.QuitRequested()) Frame();
}

// The condition is tested before the first frame, so one that already holds costs no time and
// succeeds even if quitting was requested. After that it is called once a frame, which lets a
// condition keep state between calls, as the one in ChooseAvatar does.
bool HomeTour::WaitUntil(const std::function<bool()>& done, double seconds,
                         const std::string& what) {
  const double until = now_() + seconds;
  while (!done()) {
    if (now_() > until || engine_.QuitRequested()) {
      return Expect(false, what + " did not happen within " + std::to_string(int(seconds)) + " s");
    }
    Frame();
  }
  return true;
}

// Goes before a touch, so that the touch reaches the screen and not an ad. If the ad does not
// close in time the problem is recorded but not returned: the caller goes on, and the next At()
// stops the walk.
void HomeTour::Settle() {
  Wait(kReading);
  // A full-screen ad takes every touch until the run closes it.
  WaitUntil([this] { return !platform::ads::FindAdCloseControl(engine_); }, kStepLimit,
            "the full-screen ad closing");
}

// An object under an inactive parent counts as not shown, and so does a path that finds nothing. A
// check that something is hidden therefore proves little about the path itself; Open() checks the
// same path as shown first.
bool HomeTour::Shown(const char* path) const {
  platform::SceneObject* object = engine_.Find(path);
  return object && object->activeInHierarchy();
}

// A missing object or label gives an empty string, so a comparison with the expected text fails
// and the message shows an empty pair of quotes.
std::string HomeTour::TextOf(const char* path) const {
  platform::SceneObject* object = engine_.Find(path);
  auto* label = object ? object->GetComponent<platform::TextLabel>() : nullptr;
  return label ? label->text() : std::string();
}

// Press and release are injected before the same frame. Only the object's activity is checked, not
// whether something covers it: the touch goes to a point on the screen, as a finger's would. Many
// callers run one more frame before they look at the result.
bool HomeTour::Tap(const char* path) {
  platform::SceneObject* object = engine_.Find(path);
  if (!Expect(object && object->activeInHierarchy(), std::string(path) + " is not shown to tap"))
    return false;
  const glm::vec2 at = CentreOf(*object);
  platform::input::InjectPress(at, 0);
  platform::input::InjectRelease(at, 0);
  Frame();
  return true;
}

void HomeTour::BackKey() {
  // The state is noted before the key is sent, because the key may change it. Away from the home
  // screen there is no state and nothing is noted.
  if (auto state = State()) backKeyStates_.insert(*state);
  platform::input::InjectBackKey();
  Frame();
}

void HomeTour::Type(const std::string& text) {
  // One character a frame, as a keyboard sends them.
  const auto bounds = platform::unicode::GraphemeBoundaries(text);
  // The boundaries are taken to include both ends of the text, so n characters give n + 1 of them.
  // "łukasz" has 0, 2, 3, 4, 5, 6, 7 and is sent in six pieces, the first two bytes long.
  // Comparing i + 1 with the size keeps an empty list from underflowing.
  for (size_t i = 0; i + 1 < bounds.size(); ++i) {
    platform::input::InjectText(text.substr(bounds[i], bounds[i + 1] - bounds[i]));
    Frame();
  }
}

// The finger moves in eight equal steps, a frame for each. From x = 100 to x = 180 it passes 110,
// 120 and so on, and the last step lands on `to` itself, so the release adds no movement.
void HomeTour::Drag(glm::vec2 from, glm::vec2 to, double holdSeconds) {
  constexpr int kSteps = 8;
  platform::input::InjectPress(from, 0);
  Frame();
  for (int step = 1; step <= kSteps; ++step) {
    platform::input::InjectMove(from + (to - from) * (float(step) / float(kSteps)), 0);
    Frame();
  }
  // A finger held still before it lifts leaves the list where it is, without a flick.
  Wait(holdSeconds);
  platform::input::InjectRelease(to, 0);
  Frame();
}

// Empty while the home scene is not the active one. The first-launch profile form also reads as
// None, which is why the steps check the scene objects with Shown() as well as this state.
std::optional<int> HomeTour::State() const {
  MainMenu* menu = MainMenu::Current();
  if (!menu || engine_.ActiveSceneName() != "HomeScene") return std::nullopt;
  return static_cast<int>(menu->activeDialog());
}

bool HomeTour::InState(int state, const char* what) {
  // An empty state equals no number, so being away from the home screen fails the check instead of
  // passing by chance.
  const auto now = State();
  return Expect(now == state, std::string(what) + ": the open dialog is " +
                                  (now ? ToString(static_cast<Dialog>(*now)) : "(no home screen)") +
                                  ", not " + ToString(static_cast<Dialog>(state)));
}

// `state` and `shown` are two separate checks: the first asks the menu's controller, the second
// the scene. The extra frame after the tap gives the menu time to act on it.
bool HomeTour::Open(const char* path, int state, const char* shown, const char* what) {
  Settle();
  if (!Tap(path)) return false;
  Frame();
  if (!InState(state, what) ||
      !Expect(Shown(shown), std::string(what) + ": " + shown + " is not shown"))
    return false;
  const std::string name = ToString(static_cast<Dialog>(state));
  // A dialog opened twice is listed once. The first-launch entries carry a suffix, so they stand
  // beside the plain name and do not replace it.
  if (std::find(dialogsVisited_.begin(), dialogsVisited_.end(), name) == dialogsVisited_.end())
    dialogsVisited_.push_back(name);
  return true;
}

// `state` is the one expected after closing, not that of the dialog being closed: help closes to
// Settings, while settings closes to None.
bool HomeTour::CloseByBack(int state, const char* hidden, const char* what) {
  Settle();
  BackKey();
  Frame();
  return InState(state, what) &&
         Expect(!Shown(hidden), std::string(what) + ": " + hidden + " is still shown");
}

// Save, Confirm and Cancel controls go through here as well as plain close controls. Only the
// state and the hidden object are checked; what the control stored is for the caller to check.
bool HomeTour::CloseByTap(const char* path, int state, const char* hidden, const char* what) {
  Settle();
  if (!Tap(path)) return false;
  Frame();
  return InState(state, what) &&
         Expect(!Shown(hidden), std::string(what) + ": " + hidden + " is still shown");
}

// --- The first launch
// -----------------------------------------------------------------------------

bool HomeTour::RefuseName(const TourName& name) {
  // Expects the profile dialog to be open. The refused text is saved twice without typing it
  // again, so the second pass also needs the field to have kept it after the alert closed. The
  // text is still there at the end, and EnterName clears it.
  Settle();
  if (!Tap(kNameField)) return false;
  Type(name.typed);
  // The keyboard's done key puts it away, uncovering the save control.
  platform::input::InjectEditKey(platform::input::EditKey::Enter);
  Frame();
  // Once closed by its OK control, once by the back key.
  for (int close = 0; close < 2; ++close) {
    Settle();
    if (!Tap(kProfileSave)) return false;
    Frame();
    if (!InState(int(Dialog::InvalidNameAlert), "a two-letter name saved") ||
        !Expect(Shown(kInvalidName), "the invalid-name alert is not shown"))
      return false;
    if (close == 0 && !At("invalid-name")) return false;
    bool closed = close == 0 ? CloseByTap(kInvalidNameOk, int(Dialog::ProfileSettings),
                                          kInvalidName, "the invalid-name alert's OK")
                             : CloseByBack(int(Dialog::ProfileSettings), kInvalidName,
                                           "the back key on the invalid-name alert");
    if (!closed || !Expect(Shown(kProfile), "the profile dialog closed with the alert"))
      return false;
  }
  // Noted by hand, since the alert comes from the save control and not through Open().
  if (std::find(dialogsVisited_.begin(), dialogsVisited_.end(), "InvalidNameAlert") ==
      dialogsVisited_.end())
    dialogsVisited_.push_back("InvalidNameAlert");
  names_.push_back(Quoted(name.typed) + " refused (the alert closed by OK, then by the back key)");
  // Before the first successful save the stored name has to be empty. Once VisitDialogs has raised
  // `nameChanges_` a stored name is expected, and this check no longer applies.
  return Expect(PlayerPreferences::PlayerStats().LocalPlayerName.empty() || nameChanges_ > 0,
                "a refused name was stored");
}

// `firstLaunch` only decides whether the walk may stop at the "profile-keyboard" screen. Saving is
// left to the caller.
bool HomeTour::EnterName(const TourName& name, bool firstLaunch) {
  Settle();
  if (!Tap(kNameField)) return false;
  // Tap() has just found this object, so the result of Find needs no check of its own; the
  // component still does.
  auto* field = engine_.Find(kNameField)->GetComponent<platform::ui::InputField>();
  if (!Expect(field && field->isFocused(), "the name field took no focus")) return false;
  // Clear what is there, a character at a time.
  for (int i = 0; i < 40 && !field->text().empty(); ++i) {
    // The tap may leave the caret anywhere in the text. Going to the end before each Backspace
    // makes sure there is a character in front of it to delete.
    platform::input::InjectEditKey(platform::input::EditKey::End);
    platform::input::InjectEditKey(platform::input::EditKey::Backspace);
    Frame();
  }
  Type(name.typed);
  Frame();
  if (firstLaunch && !At("profile-keyboard")) return false;
  // The keyboard's done key ends the editing and puts the keyboard away.
  platform::input::InjectEditKey(platform::input::EditKey::Enter);
  Frame();
  // Compared with the typed form, not the saved one: the first letter is upper-cased only on
  // saving. Text left over from a name longer than the 40 deletions would be caught here too.
  if (!Expect(field->text() == name.typed, "the name field holds " + Quoted(field->text()) +
                                               " after typing " + Quoted(name.typed)))
    return false;
  return Expect(!field->isFocused(), "the name field kept the focus after the done key");
}

// Expects the profile dialog to be open. The list is dragged at most four times; if the frame is
// still out of view the tap is tried anyway, and the colour check below decides.
bool HomeTour::ChooseAvatar(int index) {
  const std::string framePath = std::string(kAvatarContent) + "/Frame" + std::to_string(index);
  platform::SceneObject* list = engine_.Find(kAvatarList);
  platform::SceneObject* frame = engine_.Find(framePath);
  if (!Expect(list && frame, framePath + " is missing")) return false;
  bool dragged = false;
  // Drag the list until the whole frame is in view, as a finger would.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const auto view = ScreenBounds(*list);
    const auto box = ScreenBounds(*frame);
    // Only the horizontal extent counts, because the list is dragged sideways. One unit of slack
    // at either edge absorbs rounding.
    if (box.min.x >= view.min.x - 1 && box.max.x <= view.max.x + 1) break;
    const glm::vec2 start = view.center();
    // The finger travels the distance that brings the frame to the middle of the view. With the
    // view's centre at x = 500 and the frame's at 900, it goes from 500 to 100 and pulls the list
    // 400 to the left. The 0.6 s hold avoids a flick past the target.
    Drag(start, {start.x + (view.center().x - box.center().x), start.y}, 0.6);
    dragged = true;
    // Let the list coast to a stop.
    glm::vec2 last{-1e9f};
    WaitUntil(
        [&] {
          glm::vec2 at = CentreOf(*frame);
          // At rest means less than 0.01 of movement between two readings a frame apart. `last`
          // starts far off the screen, so the first reading cannot pass.
          bool still = glm::distance(at, last) < 0.01f;
          last = at;
          return still;
        },
        kStepLimit, "the avatar list coming to rest");
  }
  if (!Tap(framePath.c_str())) return false;
  Frame();
  auto* tint = frame->GetComponent<platform::ui::Graphic>();
  if (!Expect(tint && tint->color() == MainMenu::kChosenFrame,
              framePath + " is not marked chosen after a tap"))
    return false;
  choices_.push_back("avatar " + std::to_string(index) +
                     (dragged ? " (the list dragged to it first)" : ""));
  return true;
}

// The tap only highlights a choice. The difficulty in force changes with the Save control, and
// VisitDialogs relies on that when it drops a choice.
bool HomeTour::ChooseDifficulty(AIdifficulty difficulty) {
  const std::string button = std::string(kDifficulty) + "/" + DifficultyName(difficulty);
  Settle();
  if (!Tap(button.c_str())) return false;
  Frame();
  return Expect(MainMenu::highlightedDifficulty() == difficulty,
                button + " is not highlighted after a tap");
}

// Has to run from the very start of a run with no stored profile: the splash must show after the
// first frame, and the profile dialog must then open without a tap.
bool HomeTour::FirstLaunch() {
  Frame();
  if (!Expect(Shown(kSplash), "the splash is not shown at start") || !At("splash")) return false;
  if (!WaitUntil([this] { return !Shown(kSplash); }, kStepLimit, "the splash ending")) return false;
  if (!Expect(Shown(kProfile), "the first-launch profile dialog did not open by itself") ||
      !InState(int(Dialog::None), "the first-launch profile dialog") ||
      !Expect(!Shown(kProfileBack) && !Shown(kProfileButton),
              "the first-launch profile dialog shows a way out") ||
      !At("first-profile"))
    return false;
  // This dialog opened by itself, so Open() did not record it.
  dialogsVisited_.push_back("ProfileSettings (first launch)");

  // The back key with the first-launch form open asks to quit; once more stays.
  BackKey();
  Frame();
  if (!InState(int(Dialog::QuitAlert), "the back key during the first launch") ||
      !CloseByBack(int(Dialog::None), kQuit, "the back key on the quit alert") ||
      !Expect(Shown(kProfile), "the first-launch profile dialog closed with the quit alert"))
    return false;

  const auto& refused = RefusedTourNames();
  const auto& valid = ValidTourNames();
  if (!RefuseName(refused[pick_ % refused.size()])) return false;
  const TourName& name = valid[pick_ % valid.size()];
  if (!EnterName(name, true)) return false;
  // The integer division lets the avatar change at every third pick while the name changes at each
  // one: picks 0 to 2 give avatar 5, pick 3 gives 6, and pick 9 gives (3 + 5) % 8 = 0.
  const int avatar = static_cast<int>((pick_ / 3 + 5) % 8);
  if (!ChooseAvatar(avatar)) return false;
  Settle();
  if (!Tap(kProfileSave)) return false;
  Frame();
  const auto stored = PlayerPreferences::PlayerStats();
  if (!Expect(stored.LocalPlayerName == name.saved, "the name was stored as " +
                                                        Quoted(stored.LocalPlayerName) + ", not " +
                                                        Quoted(name.saved)) ||
      !Expect(stored.PlayerPictureIndex == avatar,
              "avatar " + std::to_string(stored.PlayerPictureIndex) + " was stored, not " +
                  std::to_string(avatar)))
    return false;
  names_.push_back(Quoted(name.typed) + " saved as " + Quoted(stored.LocalPlayerName) +
                   " (first launch)");
  // On the first launch, saving the profile leads on to the difficulty dialog. Later the same
  // control returns to the home screen, as VisitDialogs expects.
  if (!InState(int(Dialog::ModeSelection), "the first profile saved") ||
      !Expect(Shown(kDifficulty) && !Shown(kProfile),
              "the difficulty dialog did not follow the profile dialog") ||
      !At("difficulty"))
    return false;
  dialogsVisited_.push_back("ModeSelection (first launch)");

  // Relies on the three difficulties having the values 0, 1 and 2. Pick 0 gives 1 and pick 4 gives
  // 3 % 3 = 0; a difficulty handed to the constructor takes precedence.
  const AIdifficulty difficulty =
      difficulty_.value_or(static_cast<AIdifficulty>((pick_ / 2 + 1) % 3));
  if (!ChooseDifficulty(difficulty)) return false;
  if (!CloseByTap(kDifficultySave, int(Dialog::None), kDifficulty, "the difficulty saved"))
    return false;
  // The difficulty is checked both in the running game and in the store, since either could change
  // without the other.
  if (!Expect(!Game::FreshLaunch, "the first launch did not end with the difficulty saved") ||
      !Expect(Game::AIdifficulty == difficulty &&
                  PlayerPreferences::PlayerStats().AIdifficulty == difficulty,
              std::string("the difficulty in force is not ") + DifficultyName(difficulty)) ||
      !Expect(TextOf(kProfileName) == name.saved,
              "the home screen shows " + Quoted(TextOf(kProfileName)) + " as the name"))
    return false;
  choices_.push_back(std::string("difficulty ") + DifficultyName(difficulty));
  NoteOpponent("first launch");
  return At("home");
}

// For the summary only: the opponent is read from the store and not compared with the one before.
void HomeTour::NoteOpponent(const char* when) {
  const auto stored = PlayerPreferences::PlayerStats();
  opponents_.push_back(Quoted(stored.AIName) + " (" + stored.AIGender + ", picture " +
                       std::to_string(stored.AIPictureIndex) + ", " + when + ")");
}

// --- Every dialog once ------------------------------------------------------------------------

bool HomeTour::VisitHelp() {
  // Expects settings to be open. This is a copy of the position before help is opened, while
  // `content` below is a reference. After closing, the comparison therefore sets the live position
  // against the old one.
  const auto start = engine_.Find(kHelpContent)->transform().EnsureRect().anchoredPosition;
  if (!Open("Dialogs/SettingsDialog/Help", int(Dialog::Help), kHelp, "help") || !At("help"))
    return false;
  Settle();
  const auto view = ScreenBounds(*engine_.Find(kHelpScroll));
  // Forty per cent of the view's height keeps the finger inside the list: in a view 1000 high it
  // ends 400 from the centre, 100 short of the edge.
  Drag(view.center(), view.center() + glm::vec2(0.0f, view.size().y * 0.4f));
  // Gives the list a second to finish moving before its position is read.
  Wait(1.0);
  auto& content = engine_.Find(kHelpContent)->transform().EnsureRect();
  if (!Expect(content.anchoredPosition.y > start.y + 10.0f, "the help text did not scroll"))
    return false;
  if (!CloseByBack(int(Dialog::Settings), kHelp, "the back key on help") ||
      !Expect(content.anchoredPosition == start, "help did not scroll back when closed"))
    return false;
  // Help is opened a second time only to try its other way out, the close control.
  return Open("Dialogs/SettingsDialog/Help", int(Dialog::Help), kHelp, "help again") &&
         CloseByTap("Dialogs/HelpDialog/Close", int(Dialog::Settings), kHelp, "help's close");
}

// Expects settings to be open and leaves it open. The network is overridden in both directions, so
// the outcome does not depend on the machine the run is on.
bool HomeTour::VisitRateUs() {
  // Nothing in the home screen's controller shows the rate-us alert: its scene object is shown
  // as a control wired to it would.
  Settle();
  // Only the object is switched on, without going through the controller. Closing it is therefore
  // expected to leave the state at Settings.
  engine_.Find(kRateUs)->SetActive(true);
  Frame();
  if (!At("rate-us") ||
      !CloseByTap("Dialogs/RateUsAlert/Cancel", int(Dialog::Settings), kRateUs, "rate us later"))
    return false;
  dialogsVisited_.push_back("RateUsAlert (its object shown)");
  platform::device::SetNetworkReachableOverride(false);
  engine_.Find(kRateUs)->SetActive(true);
  Frame();
  Settle();
  // Without the network the no-internet alert replaces the rate-us alert.
  if (!Tap("Dialogs/RateUsAlert/Confirm") ||
      !InState(int(Dialog::NoInternetAlert), "rating without the network") ||
      !Expect(Shown(kNoInternet) && !Shown(kRateUs),
              "the no-internet alert did not replace rate us"))
    return false;
  if (!CloseByBack(int(Dialog::Settings), kNoInternet, "the back key on the no-internet alert"))
    return false;
  // The settings' own control must reach the same alert, but directly, without the rate-us alert
  // in between.
  if (!Open("Dialogs/SettingsDialog/RateUs", int(Dialog::NoInternetAlert), kNoInternet,
            "the settings' rate-us control without the network") ||
      !At("no-internet") ||
      !CloseByTap("Dialogs/NoInternetAlert/Ok", int(Dialog::Settings), kNoInternet,
                  "the no-internet alert's OK"))
    return false;
  platform::device::SetNetworkReachableOverride(true);
  Settle();
  // Counted just before the tap, so that addresses opened earlier do not matter and a control that
  // fires twice is noticed.
  const size_t opened = urlsOpened_.size();
  if (!Tap("Dialogs/SettingsDialog/RateUs")) return false;
  Frame();
  // Lifted only after the frames that handle the tap, and before the check, so it is lifted
  // whether the check passes or not.
  platform::device::SetNetworkReachableOverride(std::nullopt);
  return InState(int(Dialog::Settings), "rating with the network") &&
         Expect(
             urlsOpened_.size() == opened + 1 && urlsOpened_.back() == MainMenu::kStoreListingUrl,
             "rating with the network did not ask for the store listing");
}

// Starts and ends on the plain home screen; the visits in between return here with settings still
// open.
bool HomeTour::VisitSettings() {
  if (!Open(kSettingsButton, int(Dialog::Settings), kSettings, "settings") || !At("settings"))
    return false;
  // The effects switch, off and on again.
  const bool sound = PlayerPreferences::PlayerStats().PlaySound;
  Settle();
  // The new value has to be in the store after the single frame that Tap() runs. The second tap
  // puts the player's setting back as it was.
  if (!Tap(kSoundSwitch) || !Expect(PlayerPreferences::PlayerStats().PlaySound != sound,
                                    "the effects switch did not switch"))
    return false;
  Settle();
  if (!Tap(kSoundSwitch) || !Expect(PlayerPreferences::PlayerStats().PlaySound == sound,
                                    "the effects switch did not switch back"))
    return false;

  if (!VisitHelp()) return false;

  if (!Open("Dialogs/SettingsDialog/Statistics", int(Dialog::PlayerStats), kStats, "statistics") ||
      !At("stats"))
    return false;
  const auto stats = PlayerPreferences::PlayerStats();
  const std::string shown = TextOf("Dialogs/StatsDialog/EasyWinsRow/Value") + " " +
                            TextOf("Dialogs/StatsDialog/MediumWinsRow/Value") + " " +
                            TextOf("Dialogs/StatsDialog/HardWinsRow/Value") + " " +
                            TextOf("Dialogs/StatsDialog/TotalPlayedRow/Value");
  // The four numbers are joined so that one check covers them, as in "3 1 0 12". The labels
  // therefore have to show plain decimal numbers without separators.
  const std::string stored =
      std::to_string(stats.EasyWins) + " " + std::to_string(stats.MediumWins) + " " +
      std::to_string(stats.HardWins) + " " + std::to_string(stats.TotalPlayed);
  if (!Expect(shown == stored, "the statistics show " + shown + ", the store holds " + stored) ||
      !CloseByBack(int(Dialog::Settings), kStats, "the back key on statistics") ||
      !Open("Dialogs/SettingsDialog/Statistics", int(Dialog::PlayerStats), kStats,
            "statistics again") ||
      !CloseByTap("Dialogs/StatsDialog/Ok", int(Dialog::Settings), kStats, "statistics' OK"))
    return false;

  if (!Open("Dialogs/SettingsDialog/ChangeOpponent", int(Dialog::ChangeOpponentAlert),
            kChangeOpponent, "new opponent") ||
      !At("change-opponent") ||
      !CloseByBack(int(Dialog::Settings), kChangeOpponent, "the back key on new opponent") ||
      !Open("Dialogs/SettingsDialog/ChangeOpponent", int(Dialog::ChangeOpponentAlert),
            kChangeOpponent, "new opponent again") ||
      !CloseByTap("Dialogs/ChangeOpponentAlert/Confirm", int(Dialog::Settings), kChangeOpponent,
                  "new opponent confirmed"))
    return false;
  NoteOpponent("changed in the settings");

  if (!VisitRateUs()) return false;

  // Both ways of declining the reset are tried and the reset is not confirmed here, so the name
  // stored on the first launch must survive.
  const std::string name = PlayerPreferences::PlayerStats().LocalPlayerName;
  if (!Open("Dialogs/SettingsDialog/ResetProfile", int(Dialog::ResetAlert), kReset,
            "reset profile") ||
      !At("reset") ||
      !CloseByTap("Dialogs/ResetAlert/Cancel", int(Dialog::Settings), kReset, "reset cancelled") ||
      !Open("Dialogs/SettingsDialog/ResetProfile", int(Dialog::ResetAlert), kReset,
            "reset profile again") ||
      !CloseByBack(int(Dialog::Settings), kReset, "the back key on reset profile") ||
      !Expect(PlayerPreferences::PlayerStats().LocalPlayerName == name,
              "a cancelled reset changed the stored name"))
    return false;
  return CloseByBack(int(Dialog::None), kSettings, "the back key on settings");
}

// Needs the first launch finished and nothing open. `visitedDialogs_` is set before the first
// check, so it means the visit was begun, not that it succeeded.
bool HomeTour::VisitDialogs() {
  visitedDialogs_ = true;
  if (!InState(int(Dialog::None), "the home screen before the dialogs")) return false;
  // The back key with nothing open asks to quit; the back key or "Stay" keeps playing.
  Settle();
  BackKey();
  Frame();
  if (!InState(int(Dialog::QuitAlert), "the back key on the home screen") ||
      !Expect(Shown(kQuit), "the quit alert is not shown"))
    return false;
  dialogsVisited_.push_back("QuitAlert");
  Settle();
  if (!At("quit") || !CloseByBack(int(Dialog::None), kQuit, "the back key on the quit alert"))
    return false;
  Settle();
  // The quit alert is opened a second time to try its stay control.
  BackKey();
  Frame();
  if (!CloseByTap("Dialogs/QuitAlert/Cancel", int(Dialog::None), kQuit, "the quit alert's stay"))
    return false;

  if (!VisitSettings()) return false;

  // The difficulty dialog: a choice dropped by the back key, then closed by its control.
  const AIdifficulty inForce = Game::AIdifficulty;
  // The next difficulty in a circle, for example 2 then 0, so the dropped choice always differs
  // from the one in force and a wrongly applied one shows.
  const auto other = static_cast<AIdifficulty>((static_cast<int>(inForce) + 1) % 3);
  if (!Open(kDifficultyButton, int(Dialog::ModeSelection), kDifficulty, "difficulty") ||
      !ChooseDifficulty(other) ||
      !CloseByBack(int(Dialog::None), kDifficulty, "the back key on difficulty") ||
      !Expect(Game::AIdifficulty == inForce, "the back key on difficulty changed the difficulty") ||
      !Open(kDifficultyButton, int(Dialog::ModeSelection), kDifficulty, "difficulty again") ||
      !CloseByTap(kDifficultyClose, int(Dialog::None), kDifficulty, "difficulty's close"))
    return false;

  // The profile: closed by the back key without saving, then a new name and avatar saved.
  const auto before = PlayerPreferences::PlayerStats();
  if (!Open(kProfileButton, int(Dialog::ProfileSettings), kProfile, "profile") || !At("profile") ||
      !Expect(Shown(kProfileBack), "the profile dialog has no close control") ||
      !CloseByBack(int(Dialog::None), kProfile, "the back key on profile") ||
      !Open(kProfileButton, int(Dialog::ProfileSettings), kProfile, "profile again"))
    return false;
  const auto& valid = ValidTourNames();
  const TourName& name = valid[(pick_ + 3) % valid.size()];
  ++nameChanges_;
  // Half the list of eight further on, so the avatar has to change: 5 becomes 1.
  const int avatar = static_cast<int>((before.PlayerPictureIndex + 4) % 8);
  if (!EnterName(name, false) || !ChooseAvatar(avatar) ||
      !CloseByTap(kProfileSave, int(Dialog::None), kProfile, "the profile saved"))
    return false;
  const auto after = PlayerPreferences::PlayerStats();
  if (!Expect(after.LocalPlayerName == name.saved && after.PlayerPictureIndex == avatar,
              "the new profile was stored as " + Quoted(after.LocalPlayerName) + ", avatar " +
                  std::to_string(after.PlayerPictureIndex)) ||
      !Expect(TextOf(kProfileName) == name.saved, "the home screen still shows the old name"))
    return false;
  names_.push_back(Quoted(name.typed) + " saved as " + Quoted(after.LocalPlayerName) +
                   " (profile changed)");
  return problems_.empty();
}

// --- Into a match and back ----------------------------------------------------------------------

bool HomeTour::PressPlay() {
  Settle();
  // Remembered so that an instance left from an earlier match is not taken for the new one. Before
  // the first match this may be null, and then any instance counts.
  FenzoGame* before = FenzoGame::Instance();
  if (!InState(int(Dialog::None), "the home screen before Play") || !Tap(kPlay)) return false;
  return WaitUntil(
      [&] {
        FenzoGame* game = FenzoGame::Instance();
        return engine_.ActiveSceneName() == "Game" && game && game != before;
      },
      kStepLimit, "the match scene loading after Play");
}

bool HomeTour::ReturnHome() {
  // The caller has to play the match to its end first: this does not wait for the result panel.
  if (!Expect(Shown(kResultPanel), "the result panel is not shown")) return false;
  Settle();
  if (!Tap(kResultHome)) return false;
  // State() is empty until the home scene is the active one, so the wait lasts through the
  // loading.
  return WaitUntil([this] { return State() == int(Dialog::None) && Shown(kPlay); }, kStepLimit,
                   "the home screen after the result panel's home control");
}

// `screen` must match one of the names given to At() exactly; an unknown one walks through
// everything and then fails. The results of the two walks are ignored because they also return
// false on a wanted stop, so `stopped_` decides. A problem on the way is reported along with the
// screen not reached.
bool HomeTour::WalkTo(const std::string& screen) {
  stopAt_ = screen;
  FirstLaunch();
  if (!stopped_ && problems_.empty()) VisitDialogs();
  return Expect(stopped_, "the walk ended without reaching the screen " + screen);
}

std::vector<std::string> HomeTour::Summary() const {
  auto join = [](const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? std::string("none") : out;
  };
  std::vector<std::string> states;
  std::vector<std::string> missed;
  // Takes the dialog states to be numbered from 0 without gaps, with NoInternetAlert last. A state
  // added after it would be left out of both lists.
  for (int s = 0; s <= int(Dialog::NoInternetAlert); ++s) {
    (backKeyStates_.count(s) ? states : missed).push_back(ToString(static_cast<Dialog>(s)));
  }
  return {"names: " + join(names_),
          "chosen: " + join(choices_),
          "opponents: " + join(opponents_),
          "dialogs visited: " + join(dialogsVisited_),
          "back key in " + std::to_string(states.size()) + " states: " + join(states) +
              (missed.empty() ? "" : "; not covered: " + join(missed)) +
              (backKeyStates_.count(int(Dialog::RateUsAlert))
                   ? ""
                   : " (no control puts the home screen in RateUsAlert)"),
          "browser asked " + std::to_string(urlsOpened_.size()) + " time(s): " + join(urlsOpened_)};
}

}  // namespace Fenzo

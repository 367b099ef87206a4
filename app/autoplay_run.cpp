#include "app/autoplay_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/ad_reader.h"
#include "app/autoplay_bot.h"
#include "app/home_tour.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/ads/desktop_ad_service.h"
#include "platform/random.h"
#include "platform/text_label.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_camera.h"
#include "platform/video/display.h"
#include "table/card_audit.h"

namespace Fenzo {
namespace {

// What a person reads and touches on the match screen.
constexpr const char* kPauseButton = "Table/Controls/PauseButton";
constexpr const char* kPauseDialog = "Dialogs/PauseDialog";
constexpr const char* kResumeButton = "Dialogs/PauseDialog/Resume";
constexpr const char* kResultPanel = "Dialogs/GameOver";
constexpr const char* kResultTitle = "Dialogs/GameOver/Content/Title";
constexpr const char* kLocalScore = "Dialogs/GameOver/Content/LocalSide/Score";
constexpr const char* kOpponentScore = "Dialogs/GameOver/Content/OpponentSide/Score";
constexpr const char* kPlayAgain = "Dialogs/GameOver/Content/PlayAgain";
constexpr const char* kExtraCardPrompt = "Overlay/ExtraCardCountdown";
// A pile shows it is the target while a dragged card is over it.
constexpr const char* kPileTargetLooks[] = {"Table/CenterPileOne/Target",
                                            "Table/CenterPileTwo/Target"};

// A person reads the result for this long before playing again.
constexpr double kResultReading = 3.0;

bool Shown(platform::Engine& engine, const char* path) {
  platform::SceneObject* object = engine.Find(path);
  return object && object->activeInHierarchy();
}

std::string TextOf(platform::Engine& engine, const char* path) {
  platform::SceneObject* object = engine.Find(path);
  auto* label = object ? object->GetComponent<platform::TextLabel>() : nullptr;
  return label ? label->text() : std::string();
}

// A tap in the middle of the control, as a finger would: press and release in one frame.
bool Tap(platform::Engine& engine, const char* path) {
  platform::SceneObject* object = engine.Find(path);
  if (!object || !object->activeInHierarchy()) return false;
  glm::vec2 at = platform::ui::LocalPointToScreenPoint(*object, glm::vec2(0.0f), nullptr);
  platform::input::InjectPress(at, 0);
  platform::input::InjectRelease(at, 0);
  return true;
}

enum class Outcome { LocalWon, ComputerWon, Draw, Stalled };

// The screen the run waits for, as the outcome it needs (or none).
bool ScreenMatches(const std::string& screen, Outcome outcome) {
  return (screen == "win" && outcome == Outcome::LocalWon) ||
         (screen == "loss" && outcome == Outcome::ComputerWon) ||
         (screen == "draw" && outcome == Outcome::Draw);
}

class Run {
 public:
  Run(GameSession& session, const CommandLine& options)
      : session_(session), engine_(session.engine()), options_(options) {
    if (options.fromHome) {
      tour_.emplace(
          engine_, [this] { Frame(0.0); }, [this] { return session_.Now(); },
          platform::random::RunSeed().value_or(0), options.difficulty);
    }
  }

  int Go() {
    int counts[4] = {0, 0, 0, 0};
    int stalemates = 0;
    std::string stalledReason;
    const bool hunting = options_.screenshotOn.has_value();
    const int matches = hunting ? std::max(options_.matches, 200) : options_.matches;
    int played = 0;
    if (tour_ && (!tour_->FirstLaunch() || !tour_->PressPlay())) return TourFailed(0);
    for (int match = 1; match <= matches && !engine_.QuitRequested(); ++match) {
      played = match;
      const double start = session_.Now();
      Outcome outcome = PlayOneMatch(start);
      FenzoGame* game = FenzoGame::Instance();
      if (game) stalemates += game->stalematesBroken();
      ++counts[static_cast<int>(outcome)];
      std::printf("%s\n", Describe(match, outcome, session_.Now() - start).c_str());
      std::fflush(stdout);
      if (outcome == Outcome::Stalled) {
        stalledReason = fault_.value_or("the match did not end within the time limit");
        break;
      }
      const bool wanted = hunting && ScreenMatches(*options_.screenshotOn, outcome);
      ReadResultScreen(wanted);
      if (hunting && saved_) break;
      if (tour_) {
        // Home after every match; the dialogs once, with a match in the statistics.
        bool more = match < matches && !engine_.QuitRequested();
        bot_.Reset();
        if (!tour_->ReturnHome() || (!tour_->visitedDialogs() && !tour_->VisitDialogs()) ||
            (more && !tour_->PressPlay())) {
          return TourFailed(match);
        }
        if (!more) break;
        continue;
      }
      if (match == matches || engine_.QuitRequested()) break;
      if (!PlayAgain()) {
        stalledReason = "the play-again control did not start a new match";
        break;
      }
    }
    const auto stored = PlayerPreferences::PlayerStats();
    std::printf(
        "%d matches: You won %d, Computer won %d, draws %d, stalled %d; %d stalemates broken; "
        "%d drops made; %d pauses; %d ads closed\n"
        "stored statistics: EasyWins %d, MediumWins %d, HardWins %d, TotalPlayed %d\n",
        played, counts[0], counts[1], counts[2], counts[3], stalemates, bot_.dropsMade(), pauses_,
        ads_.closed(), stored.EasyWins, stored.MediumWins, stored.HardWins, stored.TotalPlayed);
    PrintTourSummary();
    std::fflush(stdout);
    if (!stalledReason.empty()) {
      std::fprintf(stderr, "fenzo: a match did not end: %s\n", stalledReason.c_str());
      return 1;
    }
    if (options_.screenshot && !saved_) {
      std::fprintf(stderr, "fenzo: the screenshot could not be saved%s\n",
                   hunting ? " (the screen did not appear)" : "");
      return 1;
    }
    return 0;
  }

 private:
  void PrintTourSummary() {
    if (!tour_) return;
    for (const auto& line : tour_->Summary()) std::printf("home: %s\n", line.c_str());
  }

  // The home screen did not do what the walk expected: what it saw, and exit code 1.
  int TourFailed(int played) {
    PrintTourSummary();
    std::fflush(stdout);
    for (const auto& problem : tour_->problems())
      std::fprintf(stderr, "fenzo: on the home screen after %d matches: %s\n", played,
                   problem.c_str());
    return 1;
  }

  // The frames up to `ownStep` (when the run itself next acts, in seconds) that would change
  // nothing are skipped, when the engine does that. True when that took in the frame the run
  // acts after: what it would see there is what the last frame run left.
  bool SkipIdleFrames(double ownStep) {
    if (!engine_.SkipsIdleFrames()) return false;
    ownStep = std::min(ownStep, ads_.NextStepAt());
    if (!std::isfinite(ownStep)) {
      engine_.SkipIdleFrames();
      return false;
    }
    // A nanosecond early: a frame landed on early changes nothing, one landed on late would.
    return engine_.SkipIdleFramesThrough(static_cast<int64_t>(std::floor(ownStep * 1e9)) - 1);
  }

  // One frame, then what a person would do after seeing it.
  void Frame(double ownStep) {
    if (!SkipIdleFrames(ownStep)) engine_.RunFrame();
    const double now = session_.Now();
    MaybeShoot(now);
    ads_.Step(engine_, now);
#ifndef NDEBUG
    if (!fault_) {
      if (auto* game = FenzoGame::Instance()) fault_ = FindCardConservationFault(*game);
    }
#endif
  }

  void MaybeShoot(double now) {
    if (!options_.screenshot || saved_) return;
    if (options_.screenshotOn) {
      if (!shootAt_) {
        const std::string& screen = *options_.screenshotOn;
        if ((screen == "pause" && Shown(engine_, kPauseDialog)) ||
            (screen == "extra-card" && Shown(engine_, kExtraCardPrompt) && Game::IsInGame()) ||
            (screen == "drag" &&
             (Shown(engine_, kPileTargetLooks[0]) || Shown(engine_, kPileTargetLooks[1]))) ||
            (wantedResultShown_ && Shown(engine_, kResultPanel))) {
          shootAt_ = now + options_.screenshotAt;
        }
      }
      if (!shootAt_ || now < *shootAt_) return;
    } else if (now < options_.screenshotAt) {
      return;
    }
    saved_ = session_.display() && session_.display()->SaveFrame(*options_.screenshot);
    if (saved_) std::printf("screenshot %s at %.3f s\n", options_.screenshot->c_str(), now);
  }

  Outcome PlayOneMatch(double start) {
    const double limit = options_.minutes * 60.0;
    std::optional<double> pauseAt = NextPauseTime(start);
    bool paused = false;
    double resumeAt = 0.0;
    while (!Shown(engine_, kResultPanel)) {
      if (session_.Now() - start > limit || fault_ || engine_.QuitRequested()) {
        return Outcome::Stalled;
      }
      Frame(std::min(start + limit, paused ? resumeAt : NextPlannedStep(pauseAt)));
      const double now = session_.Now();
      if (paused) {
        if (now >= resumeAt && Tap(engine_, kResumeButton)) {
          paused = false;
          pauseAt = NextPauseTime(now);
        }
        continue;  // nobody plays while the dialog is up
      }
      // With one finger counting, the pause control is touched between drags, not during one.
      if (pauseAt && now >= *pauseAt && bot_.Idle() && !Game::IsGameOver() &&
          Tap(engine_, kPauseButton)) {
        ++pauses_;
        pauseAt.reset();
        paused = true;
        resumeAt = now + 1.0 + random_.Next(0, 3001) / 1000.0;
        continue;
      }
      bot_.Step(now);
    }
    return ReadOutcome();
  }

  // When the run next acts by itself while the match is played: a pause, or the bot's own step.
  double NextPlannedStep(const std::optional<double>& pauseAt) const {
    double step = bot_.WakeAt();
    if (pauseAt.has_value()) step = std::min(step, *pauseAt);
    return step;
  }

  // Pauses come when asked for (--pauses), or once to be photographed.
  std::optional<double> NextPauseTime(double now) {
    if (options_.pauses) return now + 5.0 + random_.Next(0, 30001) / 1000.0;
    if (options_.screenshotOn == "pause" && pauses_ == 0) return now + 12.0;
    return std::nullopt;
  }

  // The result as the panel shows it.
  Outcome ReadOutcome() {
    const std::string title = TextOf(engine_, kResultTitle);
    if (title == "Draw") return Outcome::Draw;
    return title == "You win!" ? Outcome::LocalWon : Outcome::ComputerWon;
  }

  std::string Describe(int match, Outcome outcome, double seconds) {
    char text[256];
    const std::string local = TextOf(engine_, kLocalScore);
    const std::string computer = TextOf(engine_, kOpponentScore);
    switch (outcome) {
      case Outcome::Stalled:
        std::snprintf(text, sizeof text, "match %d: did not end after %.0f s%s%s", match, seconds,
                      fault_ ? ": " : "", fault_ ? fault_->c_str() : "");
        break;
      case Outcome::Draw:
        std::snprintf(text, sizeof text, "match %d: draw %s-%s in %.1f s", match, local.c_str(),
                      computer.c_str(), seconds);
        break;
      default:
        std::snprintf(text, sizeof text, "match %d: %s %s-%s in %.1f s", match,
                      outcome == Outcome::LocalWon ? "You won" : "Computer won", local.c_str(),
                      computer.c_str(), seconds);
    }
    return text;
  }

  void ReadResultScreen(bool wanted) {
    wantedResultShown_ = wanted;
    const double until = session_.Now() + std::max(kResultReading, options_.screenshotAt + 0.1);
    while (session_.Now() < until && !engine_.QuitRequested()) Frame(until);
    wantedResultShown_ = false;
    if (auto* game = FenzoGame::Instance(); game && !fault_)
      fault_ = FindCardConservationFault(*game);
  }

  // Presses the result panel's play-again control and waits for the new match's controller.
  bool PlayAgain() {
    FenzoGame* old = FenzoGame::Instance();
    bot_.Reset();
    if (!Tap(engine_, kPlayAgain)) return false;
    for (int frame = 0; frame < 10; ++frame) {
      Frame(0.0);  // frame by frame: the new match is counted in frames
      FenzoGame* now = FenzoGame::Instance();
      if (now && now != old) return true;
    }
    return false;
  }

  GameSession& session_;
  platform::Engine& engine_;
  const CommandLine& options_;
  AutoplayBot bot_;
  platform::random::Generator random_;
  std::optional<std::string> fault_;
  std::optional<double> shootAt_;
  AdReader ads_;
  std::optional<HomeTour> tour_;
  bool saved_ = false;
  bool wantedResultShown_ = false;
  int pauses_ = 0;
};

}  // namespace

int RunAutoplay(GameSession& session, const CommandLine& options) {
  return Run(session, options).Go();
}

}  // namespace Fenzo

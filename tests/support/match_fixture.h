#pragma once
// A match on the virtual clock (60 frames per second) for tests of the match: the process-wide
// state reset, the stored preferences in memory (effects switched on), an engine with the
// game's components, the interface without a window on a 1080 x 1920 screen, the tweens, a
// recording audio back end, and helpers to load the match scene, run it to a moment, make
// cards and press the screen.
//
// Times are real seconds since the engine started; the match is set up in the first frame
// (SetUpTime()). RunUntil(t) runs every frame whose time is at most t, so a move due at t has
// happened afterwards and one due a frame later has not.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card.h"
#include "core/cards_data.h"
#include "core/fenzo_game.h"
#include "platform/audio/recording_backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui/ui_system.h"
#include "players/player.h"
#include "support/scratch_dir.h"
#include "table/ui_player.h"

namespace test_support {

// "Red Three Star": colour, count, shape, as the names of the enumerations.
Fenzo::CardPtr MakeCard(std::string_view description);
Fenzo::CardList MakeCards(std::initializer_list<std::string_view> descriptions);
// The same three words back, for failure messages.
std::string Describe(const Fenzo::Card& card);
std::string Describe(const Fenzo::CardList& cards);

// The first `count` entries of the real catalogue (assets/cards.json), as catalogue JSON.
std::string CatalogueJson(size_t count);
// The real catalogue.
std::shared_ptr<const Fenzo::CardsData> RealCatalogue();

constexpr int kFramesPerSecond = 60;
constexpr glm::ivec2 kScreenPixels{1080, 1920};
// Within this of each other, two times fall in the same frame (frames are 1/60 s apart).
constexpr double kSameFrame = 1e-6;

struct TimedLine {
  double time;
  std::string line;
};

class MatchFixture : public ::testing::Test {
 protected:
  MatchFixture();
  ~MatchFixture() override;

  // The real match scene, assets/scenes/Game.json, with the real 180-card catalogue.
  void LoadMatch();
  // The same scene with the catalogue tests/data/<catalogue> (the asset folder is switched for
  // the rest of the test); throws SceneError when refused.
  void LoadMatchWithCatalogue(const std::string& catalogue);

  Fenzo::FenzoGame& game() const;
  Fenzo::Player& local() const { return *game().players()[0]; }
  Fenzo::Player& computer() const { return *game().players()[1]; }
  // The seat view bound to player `id`.
  Fenzo::UIPlayer& seat(int32_t id) const;

  double Now() const;
  // When the match was set up: the time of the first frame after the scene was loaded.
  double SetUpTime() const { return setUpTime_.value_or(-1); }

  void RunFrame();
  void RunUntil(double time);
  void RunFor(double seconds) { RunUntil(Now() + seconds); }
  // Runs frames until `done`; fails the test when `maxSeconds` pass first.
  void RunUntil(const std::function<bool()>& done, double maxSeconds);
  // Runs until both opening cards have landed; the countdown is then still running.
  void RunUntilOpeningCardsLanded();
  // Runs until the countdown has started play; answers the time it did (StartPlaying).
  double RunUntilInGame();
  // Play under way with the computer idle: the local hand is Red Four Moon, Yellow One Drop,
  // Red Two Bolt; pile 0 shows Blue Four Star (the first card fits it), pile 1 Green Three Veg
  // (nothing in the hand fits it).
  void StartPlayWhereTheFirstCardFitsPileZero();
  // Stops the countdown: the test starts play itself.
  void StopCountdown() { game().StopAllSequences(); }

  // Replaces a player's hand and draw pile (the end of each list is the top). The card views
  // already on the table are bound to the new cards in their places (hand slots in order, the
  // draw pile from its top down), so that the seat view animates the new cards' moves.
  void SetCards(Fenzo::Player& player, Fenzo::CardList hand, Fenzo::CardList drawPile);
  // Puts `card` on top of center pile `pile`.
  void SetTop(int32_t pile, const Fenzo::CardPtr& card) { game().AddCardToCenterPile(pile, card); }

  // Every log line with the time of the frame that wrote it (lines of the set-up included).
  const std::vector<TimedLine>& TimedLog() const { return timedLog_; }
  std::vector<double> TimesOf(std::string_view line) const;
  const platform::log::Capture& Log() const { return log_; }

  // The screen point of a point in an interface object's own space (its pivot is the origin).
  static glm::vec2 ScreenPointOf(const platform::SceneObject& object, glm::vec2 local = {});
  // A finger pressed at `from`, moved to `to` in `steps` equal moves, lifted there; one frame
  // for each.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 4);
  // A finger taps the middle of the object at `path` (press and release in one frame), and
  // that frame runs.
  void Tap(std::string_view path);
  // Whether the object at `path` is shown.
  bool Shown(std::string_view path) const;
  // Only the effect clips played since the last Clear(), as "one-shot <clip> <volume>".
  std::vector<std::string> Sounds() const;

  platform::log::Capture log_;
  std::shared_ptr<platform::audio::RecordingBackend> audio_ =
      std::make_shared<platform::audio::RecordingBackend>();
  platform::audio::ScopedBackend audioInstalled_{audio_};
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::ui::UiSystem> ui_;
  std::unique_ptr<platform::TweenRunner> tweens_;

 private:
  void CollectLog();
  void NoteSetUp();

  std::optional<ScratchDir> scratch_;  // the asset folder of a test catalogue
  std::vector<TimedLine> timedLog_;
  size_t collected_ = 0;
  std::optional<double> setUpTime_;
  bool loaded_ = false;
};

}  // namespace test_support

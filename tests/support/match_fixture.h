#pragma once
// A match on the virtual clock (60 frames per second) for tests of the match spine: the
// process-wide state reset, the stored preferences in memory, an engine with the game's
// components, and helpers to load a match scene, run it to a moment and make cards.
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
#include "platform/engine.h"
#include "platform/log.h"
#include "players/player.h"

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
  // The same scene with the catalogue tests/data/<catalogue>; throws SceneError when refused.
  void LoadMatchWithCatalogue(const std::string& catalogue);

  Fenzo::FenzoGame& game() const;
  Fenzo::Player& local() const { return *game().players()[0]; }
  Fenzo::Player& computer() const { return *game().players()[1]; }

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
  // Stops the countdown: the test starts play itself.
  void StopCountdown() { game().StopAllSequences(); }

  // Replaces a player's hand and draw pile (the end of each list is the top).
  static void SetCards(Fenzo::Player& player, Fenzo::CardList hand, Fenzo::CardList drawPile);
  // Puts `card` on top of center pile `pile`.
  void SetTop(int32_t pile, const Fenzo::CardPtr& card) { game().AddCardToCenterPile(pile, card); }

  // Every log line with the time of the frame that wrote it (lines of the set-up included).
  const std::vector<TimedLine>& TimedLog() const { return timedLog_; }
  std::vector<double> TimesOf(std::string_view line) const;
  const platform::log::Capture& Log() const { return log_; }

  platform::log::Capture log_;
  std::unique_ptr<platform::Engine> engine_;

 private:
  void CollectLog();
  void NoteSetUp();

  std::vector<TimedLine> timedLog_;
  size_t collected_ = 0;
  std::optional<double> setUpTime_;
  bool loaded_ = false;
};

}  // namespace test_support

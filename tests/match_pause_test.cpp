// Pause and resume on the real match scene, driven by taps on the pause control and the dialog
// and by the back key: the rules stop at once, the time freezes only once no awaited flight is
// still landing, and resuming gives the state back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/app_presence.h"
#include "platform/audio/audio.h"
#include "platform/time.h"
#include "platform/ui/input.h"
#include "support/match_fixture.h"

namespace {

using Fenzo::AIdifficulty;
using Fenzo::FenzoGame;
using Fenzo::Game;
using test_support::kSameFrame;
using test_support::MakeCard;
using test_support::MakeCards;

// Length of one frame in seconds, used as the tolerance for times that can only be seen on a frame
// boundary.
constexpr double kFrame = 1.0 / test_support::kFramesPerSecond;
constexpr const char* kPauseButton = "Table/Controls/PauseButton";
constexpr const char* kPauseDialog = "Dialogs/PauseDialog";
constexpr const char* kResume = "Dialogs/PauseDialog/Resume";

class PauseTest : public test_support::MatchFixture {
 protected:
  // The profiles, the difficulty and the scene state are set before LoadMatch, so the match finds
  // them in place when it is built.
  void Load(AIdifficulty difficulty = AIdifficulty::Medium) {
    Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Ann", 0);
    Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
    Game::AIdifficulty = difficulty;
    Game::sceneState = Game::SceneState::GameScene;  // as the way into a match leaves it
    LoadMatch();
  }
  // Play has started and nobody's refill is under way: the computer sits still.
  void StartStillPlay() {
    Load();
    RunUntilInGame();
    // Cancelling the tasks stops the computer's play, and clearing the flag says that no refill is
    // awaited. A pause would otherwise wait for the landing instead of freezing the time at once.
    computer().CancelAllTasks();
    computer().DroppingCard(false);
  }
  // The lines written since `from` that this test is about.
  std::vector<std::string> PauseLines(size_t from = 0) const {
    // These are prefixes of log lines. None of them is the beginning of another, so a line is
    // collected at most once.
    static const char* const kinds[] = {"Pause Button", "Paused, ", "_cancelCountDown", "Resumed",
                                        "HidePauseDialog"};
    std::vector<std::string> lines;
    for (size_t i = from; i < Log().Lines().size(); ++i) {
      for (const char* kind : kinds) {
        // rfind with position 0 can match at the very start of the line and nowhere else, which
        // makes it a prefix test.
        if (Log().Lines()[i].rfind(kind, 0) == 0) lines.push_back(Log().Lines()[i]);
      }
    }
    return lines;
  }
  float Scale() const { return platform::time::TimeScale(); }
  // Picks the volume changes out of what the recording back end noted, in the order they were
  // made. Clearing the recorder beforehand limits the list to one action.
  std::vector<std::string> MusicVolumes() const {
    std::vector<std::string> volumes;
    for (auto& line : audio_->SourceLines()) {
      if (line.rfind("volume", 0) == 0) volumes.push_back(line);
    }
    return volumes;
  }
};

TEST_F(PauseTest, WithNothingLandingThePauseFreezesAtOnceAndTheResumeGivesPlayBack) {
  StartStillPlay();
  // Drops what was recorded while the match started, so the volume lines below come from the pause
  // and the resume.
  audio_->Clear();
  Tap(kPauseButton);
  EXPECT_EQ(Game::gameState, Game::GameState::Pause);
  EXPECT_TRUE(Shown(kPauseDialog));
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(PauseLines(), (std::vector<std::string>{"Pause Button Pressed", "Paused, True",
                                                    "_cancelCountDownTimerToken cleared"}));
  // The pause halves the music: 0.375 is half of the 0.75 that the resume sets again.
  EXPECT_EQ(MusicVolumes(), std::vector<std::string>{"volume 1 0.375"});

  // Marks the end of the log, so that the next comparison sees the resume's lines without the
  // pause's.
  const size_t before = Log().Lines().size();
  Tap(kResume);
  const double resumed = Now();
  EXPECT_EQ(Game::gameState, Game::GameState::InGame);
  EXPECT_FALSE(Shown(kPauseDialog));
  EXPECT_EQ(Scale(), 1.0f);
  // The resume logs "Pause Button Pressed" as well, so that line alone does not tell a pause from
  // a resume.
  EXPECT_EQ(PauseLines(before),
            (std::vector<std::string>{"HidePauseDialog() invoked", "Pause Button Pressed",
                                      "Resumed from here...1", "Resumed, InGame"}));
  EXPECT_EQ(MusicVolumes(), (std::vector<std::string>{"volume 1 0.375", "volume 1 0.75"}));

  // The computer plays again one thinking wait after the resume.
  SetTop(0, MakeCard("Red Five Moon"));
  // Red One Star fits the red card just put on pile 0, so the computer has a move as soon as its
  // wait is over.
  SetCards(computer(), MakeCards({"Red One Star", "Red Two Star", "Red Three Star"}),
           computer().drawPile());
  double played = -1;
  // Notes the time of a valid move. The run below stops one frame after the expected moment, and
  // -1 would remain if nothing had been played.
  computer().onValidAIMove.Add([&](const Fenzo::CardPtr&, int32_t) { played = Now(); });
  RunUntil(resumed + 1.0 + kFrame);
  EXPECT_NEAR(played, resumed + 1.0, kSameFrame);

  // The resume left a new source behind: a second pause clears it first.
  computer().CancelAllTasks();
  RunFor(2.0);  // the refill lands
  const size_t second = Log().Lines().size();
  Tap(kPauseButton);
  // Stops the test here if lines are missing, because the next two checks index the list directly.
  ASSERT_GE(PauseLines(second).size(), 2u);
  EXPECT_EQ(PauseLines(second)[0], "Pause Button Pressed");
  // In the first pause this line came after "Paused, True"; here the source left by the resume is
  // cleared before it.
  EXPECT_EQ(PauseLines(second)[1], "_cancelCountDownTimerToken cleared");
}

TEST_F(PauseTest, APauseDuringTheComputersThinkingFreezesAtTheFirstPollAfterItsRefillLanded) {
  Load();
  RunUntilOpeningCardsLanded();
  SetTop(0, MakeCard("Red Five Moon"));
  // Both piles show a red card, so the computer's red hand has a move on either of them.
  SetTop(1, MakeCard("Red Five Moon"));
  SetCards(computer(), MakeCards({"Red One Star", "Red Two Star", "Red Three Star"}),
           computer().drawPile());
  const double start = RunUntilInGame();
  double played = -1;
  computer().onValidAIMove.Add([&](const Fenzo::CardPtr&, int32_t) { played = Now(); });

  RunUntil(start + 0.5);  // halfway through the 1 s thinking wait
  Tap(kPauseButton);
  const double paused = Now();
  EXPECT_TRUE(Shown(kPauseDialog));
  // The rules have stopped and the dialog is up, yet the clock must keep running for the play and
  // its refill to finish.
  EXPECT_EQ(Scale(), 1.0f) << "the computer's play is still to come";

  // Steps frames until the time freezes, with 5 s as the limit in case it never does.
  RunUntil([&] { return Scale() == 0.0f; }, 5.0);
  const double frozen = Now();
  EXPECT_NEAR(played, start + 1.0, kSameFrame) << "the thinking wait still plays its card";
  EXPECT_FALSE(computer().DroppingCard()) << "the refill has landed";
  // The poll runs at the pause and every 0.5 s after: the first one after the landing.
  const double sincePause = frozen - paused;
  // Measures the distance to the nearest multiple of 0.5 s. A freeze 1.51 s after the pause gives
  // round(3.02) = 3, then 1.51 - 1.5 = 0.01. Two frames of slack cover the frame steps at both
  // ends.
  EXPECT_NEAR(sincePause - 0.5 * std::round(sincePause / 0.5), 0.0, 2 * kFrame);
  // The play is due at start + 1.0 and the refill half a second later, so a freeze before start +
  // 1.5 would have cut the refill off.
  EXPECT_GT(frozen, start + 1.5) << "the refill comes half a step after the play";
}

TEST_F(PauseTest, APauseAfterAnAttemptThatFoundNothingStopsTheRulesButNotTheTime) {
  Load();
  RunUntilOpeningCardsLanded();
  SetTop(0, MakeCard("Red Five Moon"));
  SetTop(1, MakeCard("Red Four Veg"));
  // None of these shares a colour, number or shape with Red Five Moon or Red Four Veg, so the
  // computer's search comes up empty.
  SetCards(computer(), MakeCards({"Blue One Star", "Green Two Drop", "Yellow Three Bolt"}),
           computer().drawPile());
  // The local player holds a red card that fits. Somebody can play, so the computer's empty search
  // is no stalemate and grants no free drop.
  SetCards(local(), MakeCards({"Red One Star", "Grey Two Star", "Blue Three Drop"}),
           local().drawPile());
  const double start = RunUntilInGame();
  RunUntil(start + 1.2);  // the computer searched and found nothing; DroppingCard stays set
  ASSERT_TRUE(computer().DroppingCard());

  Tap(kPauseButton);
  // Three seconds span several of the half-second polls. DroppingCard is still set at each of
  // them, so the time is expected to go on running.
  RunFor(3.0);
  EXPECT_EQ(Game::gameState, Game::GameState::Pause);
  EXPECT_TRUE(Shown(kPauseDialog));
  EXPECT_EQ(Scale(), 1.0f);
  // The computer's loop gives up its token when it next looks at the state, even though the time
  // was not frozen.
  EXPECT_FALSE(computer().HasTurnToken()) << "the loop stopped at its next entry";
}

TEST_F(PauseTest,
       APauseInTheFirstTwoSecondsFreezesOnceBothOpeningCardsLandedAndResumesTheCountdown) {
  Load();
  RunFrame();
  // The pause falls into the countdown, while the opening cards may still be on their way.
  RunUntil(SetUpTime() + 0.7);
  Tap(kPauseButton);
  const double paused = Now();
  EXPECT_EQ(Scale(), 1.0f);
  RunUntil([&] { return Scale() == 0.0f; }, 5.0);
  // The freeze has to wait for the opening cards of both players; otherwise they would hang in
  // mid-flight for the whole pause.
  EXPECT_TRUE(game().IsPreGameCardsDeliveredToAllPlayers());
  const double sincePause = Now() - paused;
  EXPECT_NEAR(sincePause - 0.5 * std::round(sincePause / 0.5), 0.0, 2 * kFrame);

  // Frozen: the countdown does not move on however long the pause lasts.
  RunFor(5.0);
  EXPECT_FALSE(Shown("Overlay/StartCounter"));
  Tap(kResume);
  // The countdown had not ended, so the resume goes back to PreGame and logs branch 2, where a
  // resume during play goes to InGame and logs branch 1.
  EXPECT_EQ(Game::gameState, Game::GameState::PreGame);
  EXPECT_TRUE(Log().Contains("Resumed from here...2"));
  EXPECT_TRUE(Log().Contains("Resumed, PreGame"));
  RunUntilInGame();
  EXPECT_EQ(Log().Count("Game State: PreGame"), 3);
}

TEST_F(PauseTest, TheRestartIconIsDimUntilTheCountdownEnds) {
  Load();
  RunFrame();
  // Looks the image up again on each call, so the value read after the countdown is the current
  // one and not a copy from before.
  auto alpha = [&] {
    auto* image = engine_->Find("Dialogs/PauseDialog/Restart")->GetComponent<platform::ui::Image>();
    return image->color().a;
  };
  // An alpha of 75 out of 255 is about 0.294; it rises to 1 when play starts.
  EXPECT_NEAR(alpha(), 75.0f / 255.0f, 1e-6);
  RunUntilInGame();
  EXPECT_EQ(alpha(), 1.0f);
}

// One press of the back key: the dialog that is up beforehand, and the game state and dialog
// expected afterwards.
struct BackKeyCase {
  const char* name;
  FenzoGame::DialogState before;
  Game::GameState stateAfter;
  FenzoGame::DialogState after;
};

class BackKeyTest : public PauseTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, TheBackKeyActsOnTheDialogThatIsUp) {
  StartStillPlay();
  const BackKeyCase c = GetParam();
  if (c.before == FenzoGame::DialogState::Pause) Tap(kPauseButton);
  if (c.before == FenzoGame::DialogState::GameOver) {
    // One card in hand and an empty draw pile make this drop the winning one. It is allowed
    // because the card and the top of pile 0 are both blue.
    SetCards(local(), MakeCards({"Blue Five Moon"}), {});
    SetTop(0, MakeCard("Blue One Star"));
    Drag(ScreenPointOf(*seat(0).hand().at(0)->rect()), ScreenPointOf(*game().GetCenterPileRect(0)));
    RunFor(0.5);
  }
  // Confirms that the setup reached the dialog named by the case, so the key is not tried on a
  // different state.
  ASSERT_EQ(game().activeDialog(), c.before);
  // Kept for comparing addresses. A restart replaces the game, so this pointer must not be
  // dereferenced after the key press.
  auto* before = &game();

  platform::input::InjectBackKey();
  RunFrame();
  RunFrame();  // a reload lands at the end of its frame
  EXPECT_EQ(Game::gameState, c.stateAfter);
  if (c.before == FenzoGame::DialogState::GameOver) {
    EXPECT_NE(&game(), before) << "the match was restarted";
    EXPECT_EQ(Game::sceneState, Game::SceneState::GameScene);
  }
  EXPECT_EQ(game().activeDialog(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, BackKeyTest,
    ::testing::Values(BackKeyCase{"None", FenzoGame::DialogState::None, Game::GameState::Pause,
                                  FenzoGame::DialogState::Pause},
                      BackKeyCase{"Pause", FenzoGame::DialogState::Pause, Game::GameState::InGame,
                                  FenzoGame::DialogState::None},
                      BackKeyCase{"GameOver", FenzoGame::DialogState::GameOver,
                                  Game::GameState::PreGame, FenzoGame::DialogState::None}),
    [](const auto& info) { return info.param.name; });

TEST_F(PauseTest, TheBackKeyDoesNothingOutsideTheMatchScene) {
  StartStillPlay();
  // The match scene is still loaded and in play; just the static scene state differs. This shows
  // that the back key is ruled by that state.
  Game::sceneState = Game::SceneState::HomeScene;
  platform::input::InjectBackKey();
  RunFrame();
  EXPECT_EQ(Game::gameState, Game::GameState::InGame);
  EXPECT_EQ(game().activeDialog(), FenzoGame::DialogState::None);
}

TEST_F(PauseTest, APauseAfterGameOverOnlyLowersTheMusic) {
  StartStillPlay();
  SetCards(local(), MakeCards({"Blue Five Moon"}), {});
  SetTop(0, MakeCard("Blue One Star"));
  Drag(ScreenPointOf(*seat(0).hand().at(0)->rect()), ScreenPointOf(*game().GetCenterPileRect(0)));
  // The match is over as soon as the drag has ended, with no further frames needed.
  ASSERT_EQ(Game::gameState, Game::GameState::PostGame);
  audio_->Clear();
  game().PauseGame();
  // The dialog state and the screen part ways here: the state reads Pause although the dialog is
  // not shown and the match stays in PostGame.
  EXPECT_EQ(game().activeDialog(), FenzoGame::DialogState::Pause);
  EXPECT_FALSE(Shown(kPauseDialog));
  EXPECT_EQ(Game::gameState, Game::GameState::PostGame);
  EXPECT_EQ(MusicVolumes(), std::vector<std::string>{"volume 1 0.375"});
}

// Looking away pauses a match in play as the pause control would; the dialog waits on return.
TEST_F(PauseTest, LeavingTheWindowPausesTheMatchAndComingBackFindsTheDialog) {
  StartStillPlay();
  // The argument says whether the game is out of sight. With false it has merely lost the focus,
  // which is already enough to pause a match in play.
  platform::presence::NoteAway(false);
  RunFrame();
  EXPECT_EQ(Game::gameState, Game::GameState::Pause);
  EXPECT_TRUE(Shown(kPauseDialog));
  platform::presence::NoteBack();
  RunFor(1.0);
  EXPECT_EQ(Game::gameState, Game::GameState::Pause) << "the player resumes, not the window";
  EXPECT_TRUE(Shown(kPauseDialog));
  // A second look away while paused changes nothing.
  platform::presence::NoteAway(false);
  RunFrame();
  EXPECT_EQ(Game::gameState, Game::GameState::Pause);
}

// A back end that only notes whether it is silenced.
struct SilenceNotes : platform::audio::Backend {
  void PlayOneShot(const std::string&, float) override {}
  bool Preload(const std::string&) override { return true; }
  platform::audio::SourceId CreateSource() override { return 1; }
  void ReleaseSource(platform::audio::SourceId) override {}
  void PlaySource(platform::audio::SourceId, const std::string&, float, bool) override {}
  void StopSource(platform::audio::SourceId) override {}
  void SetSourceVolume(platform::audio::SourceId, float) override {}
  bool SourcePlaying(platform::audio::SourceId) const override { return false; }
  // Keeps each call in order, so a test can see the calls that were made and also that none was
  // made.
  void SetSilenced(bool silenced) override { notes.push_back(silenced); }
  std::vector<bool> notes;
};

TEST(PresenceTest, OnlyAGameOutOfSightIsSilenced) {
  auto backend = std::make_shared<SilenceNotes>();
  platform::audio::ScopedBackend installed(backend);
  // Presence is shared by the whole process, so it is reset before the test and again after it to
  // keep tests independent.
  platform::presence::Reset();
  platform::presence::NoteAway(false);  // another window took the focus: still heard
  platform::presence::NoteBack();
  platform::presence::NoteAway(true);  // minimised
  EXPECT_TRUE(platform::presence::OutOfSight());
  platform::presence::NoteBack();
  // The first departure and return left no entry. The two entries come from the second pair:
  // silenced when minimised, heard again on return.
  EXPECT_EQ(backend->notes, (std::vector<bool>{true, false}));
  platform::presence::Reset();
}

// While the dialog is up nothing under it takes a finger.
TEST_F(PauseTest, ThePauseDialogIsModal) {
  StartStillPlay();
  Tap(kPauseButton);
  // This is a copy of the list, not a reference, so a card that left the hand during the drag
  // would show up in the comparison.
  const auto hand = local().hand();
  Drag(ScreenPointOf(*seat(0).hand().at(0)->rect()), ScreenPointOf(*game().GetCenterPileRect(0)));
  EXPECT_EQ(local().hand(), hand);
  EXPECT_EQ(game().CardBeingDragged.get(), nullptr) << "the card under the dialog took the drag";
}

}  // namespace

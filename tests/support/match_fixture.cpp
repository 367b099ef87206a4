/*
 * Builds cards and catalogues for tests and drives a whole match on a virtual clock. The
 * constructor clears process-wide state before it creates the engine, and the destructor tears
 * down in a fixed order and clears that state again. After a scene is loaded, time moves through
 * RunFrame, which also notes when the deck first exists and stamps new log lines. Taps, drags and
 * the RunUntil helpers all go through it, so log and clock stay in step. SetCards changes a
 * player's cards together with the views that show them.
 */
#include "support/match_fixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "core/game.h"
#include "core/game_components.h"
#include "home/player_preferences.h"
#include "platform/app_presence.h"
#include "platform/assets.h"
#include "platform/kv_store.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_camera.h"

namespace test_support {
namespace {

// Compares the word with the names of values 0 to N-1, case included. N must therefore match the
// enumeration's size, and its values must run from 0 without gaps.
template <typename E, int N>
E ParseWord(const std::string& word) {
  for (int i = 0; i < N; ++i) {
    if (word == Fenzo::ToString(static_cast<E>(i))) return static_cast<E>(i);
  }
  throw std::invalid_argument("not a card word: " + word);
}

// Binds the views showing `before` (matched from `fromTop` or from the start) to `after`.
void RebindViews(const Fenzo::CardViews& views, const Fenzo::CardList& before,
                 const Fenzo::CardList& after, bool fromTop, const Fenzo::CardsData& cardsData) {
  // Places that only one list has are left alone: with five old and three new cards, three views
  // are rebound. From the top, the first pair is before[4] and after[2].
  const size_t common = std::min(before.size(), after.size());
  for (size_t i = 0; i < common; ++i) {
    const Fenzo::CardPtr& old = fromTop ? before[before.size() - 1 - i] : before[i];
    const Fenzo::CardPtr& card = fromTop ? after[after.size() - 1 - i] : after[i];
    for (auto& view : views) {
      if (view && view->card() == old) {
        view->PrepareCard(card, cardsData);
        break;
      }
    }
  }
}

std::string RealCatalogueText() {
  auto text = platform::assets::Read("cards.json");
  if (!text) throw std::runtime_error("assets/cards.json cannot be read");
  return *text;
}

}  // namespace

Fenzo::CardPtr MakeCard(std::string_view description) {
  std::istringstream words{std::string(description)};
  std::string color, rank, shape, extra;
  // Too few words and a fourth word are both refused, so a mistyped card throws instead of being
  // partly read.
  if (!(words >> color >> rank >> shape) || (words >> extra)) {
    throw std::invalid_argument("a card reads \"Colour Count Shape\": " + std::string(description));
  }
  // The constructor takes shape, rank, colour, the reverse of the order in the text.
  return std::make_shared<Fenzo::Card>(ParseWord<Fenzo::CardShape, 6>(shape),
                                       ParseWord<Fenzo::CardRank, 5>(rank),
                                       ParseWord<Fenzo::CardColor, 6>(color));
}

Fenzo::CardList MakeCards(std::initializer_list<std::string_view> descriptions) {
  Fenzo::CardList cards;
  for (auto d : descriptions) cards.push_back(MakeCard(d));
  return cards;
}

std::string Describe(const Fenzo::Card& card) {
  return std::string(Fenzo::ToString(card.cardColor())) + " " + Fenzo::ToString(card.cardRank()) +
         " " + Fenzo::ToString(card.cardShape());
}

std::string Describe(const Fenzo::CardList& cards) {
  std::string text = "[";
  for (size_t i = 0; i < cards.size(); ++i) {
    if (i) text += ", ";
    text += cards[i] ? Describe(*cards[i]) : "none";
  }
  return text + "]";
}

std::string CatalogueJson(size_t count) {
  auto json = nlohmann::json::parse(RealCatalogueText());
  auto& cards = json["cards"];
  // The min keeps the iterator in range: a count beyond the catalogue's size erases nothing.
  cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(std::min(count, cards.size())),
              cards.end());
  return json.dump();
}

std::shared_ptr<const Fenzo::CardsData> RealCatalogue() {
  return Fenzo::CardsData::FromJson(RealCatalogueText());
}

MatchFixture::MatchFixture() {
  Fenzo::Game::ResetForTests();
  platform::UseInMemoryPreferences();
  Fenzo::PlayerPreferences::ForgetSnapshot();
  // Comes after the switch to in-memory preferences, so the setting lands there and not in the
  // stored ones.
  Fenzo::PlayerPreferences::SaveSoundStatus(true);
  platform::log::SetEnabled(true);
  platform::input::Reset();
  platform::presence::Reset();
  engine_ = std::make_unique<platform::Engine>(
      platform::EngineOptions{.virtualClock = true, .framesPerSecond = kFramesPerSecond});
  // The interface and the tweens are built on the engine, so it is created before them and
  // released after them.
  ui_ = std::make_unique<platform::ui::UiSystem>(*engine_, kScreenPixels);
  tweens_ = std::make_unique<platform::TweenRunner>(*engine_);
  Fenzo::RegisterGameComponents(engine_->Registry());
}

MatchFixture::~MatchFixture() {
  // The scene goes first, while the interface and the tweens are still there: its views
  // cancel the players' moves. Then every wait unwinds with the engine.
  engine_->DestroyAllObjects();
  tweens_.reset();
  ui_.reset();
  engine_.reset();
  platform::input::Reset();
  platform::presence::Reset();
  platform::screen::Reset();
  // This static outlives the scene and would otherwise point the next test at a controller that is
  // gone.
  Fenzo::FenzoGame::instance = nullptr;
  platform::assets::SetRoot("");
  Fenzo::PlayerPreferences::ForgetSnapshot();
  platform::UseInMemoryPreferences();
  Fenzo::Game::ResetForTests();
}

void MatchFixture::LoadMatch() {
  engine_->LoadSceneNow("Game");
  // From now on NoteSetUp may take a frame's time as the set-up time.
  loaded_ = true;
}

void MatchFixture::LoadMatchWithCatalogue(const std::string& catalogue) {
  auto scene = platform::assets::Read("scenes/Game.json");
  // A failed assertion returns from this method only; the test body goes on, with loaded_ still
  // false.
  ASSERT_TRUE(scene) << "assets/scenes/Game.json cannot be read";
  const std::string cardsJson = "\"cards.json\"";
  auto at = scene->find(cardsJson);
  ASSERT_NE(at, std::string::npos);
  // The game's assets seen through a folder of links, with the test catalogue beside them;
  // asset names are cached per run, so test catalogues carry names of their own.
  scratch_.emplace();
  // Root is read before SetRoot redirects it, so the links point at the folder in use until now.
  const std::filesystem::path real(platform::assets::Root());
  for (const auto& entry : std::filesystem::directory_iterator(real)) {
    std::filesystem::create_symlink(entry.path(), *scratch_ / entry.path().filename());
  }
  // Throws when the asset folder already holds an entry of this name, as its link was made above.
  std::filesystem::create_symlink(std::filesystem::path(FENZO_TEST_DATA) / catalogue,
                                  *scratch_ / catalogue);
  platform::assets::SetRoot(scratch_->Path().string());
  scene->replace(at, cardsJson.size(), "\"" + catalogue + "\"");
  engine_->LoadSceneFromText("Game", *scene);
  loaded_ = true;
}

Fenzo::FenzoGame& MatchFixture::game() const {
  auto* game = Fenzo::FenzoGame::Instance();
  if (!game) throw std::logic_error("no match controller is registered");
  return *game;
}

double MatchFixture::Now() const {
  return platform::NanosToSeconds(engine_->Time().realNanos);
}

void MatchFixture::StartPlayWhereTheFirstCardFitsPileZero() {
  Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Ann", 0);
  Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
  LoadMatch();
  RunUntilInGame();
  // Needed once play has begun, so that the computer makes no move while the table is arranged.
  computer().CancelAllTasks();
  SetTop(0, MakeCard("Blue Four Star"));
  SetTop(1, MakeCard("Green Three Veg"));
  // The draw pile goes in as a copy of itself, so just the hand changes.
  SetCards(local(), MakeCards({"Red Four Moon", "Yellow One Drop", "Red Two Bolt"}),
           local().drawPile());
}

void MatchFixture::RunFrame() {
  engine_->RunFrame();
  NoteSetUp();
  // Runs after the frame, so its lines get that frame's time. Lines written between frames, such
  // as those from loading, get the time of the next one.
  CollectLog();
}

void MatchFixture::RunUntil(double time) {
  const int64_t end = platform::SecondsToNanos(time) + 1000;  // 1 µs of slack for rounding
  for (;;) {
    // The virtual clock's next frame time, computed as the clock does.
    int64_t next = (engine_->Time().frameCount + 1) * platform::kNanosPerSecond / kFramesPerSecond;
    if (next > end) return;
    RunFrame();
  }
}

void MatchFixture::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = Now() + maxSeconds;
  // The condition is tested first, so no frame runs when it already holds, and one met in the last
  // frame still counts. Giving up records a failure but does not stop the test.
  while (!done()) {
    if (Now() >= end) {
      ADD_FAILURE() << "gave up waiting at " << Now() << " s";
      return;
    }
    RunFrame();
  }
}

void MatchFixture::RunUntilOpeningCardsLanded() {
  RunUntil([this] { return game().IsPreGameCardsDeliveredToAllPlayers(); }, 5.0);
}

double MatchFixture::RunUntilInGame() {
  RunUntil([] { return Fenzo::Game::gameState == Fenzo::Game::GameState::InGame; }, 15.0);
  return Now();
}

Fenzo::UIPlayer& MatchFixture::seat(int32_t id) const {
  // An id outside the players throws from at(); a player that is not a UIPlayer gives null and
  // throws below.
  auto* view = dynamic_cast<Fenzo::UIPlayer*>(game().uiPlayers().at(static_cast<size_t>(id)).get());
  if (!view) throw std::logic_error("the seat has no table view");
  return *view;
}

void MatchFixture::SetCards(Fenzo::Player& player, Fenzo::CardList hand, Fenzo::CardList drawPile) {
  // The loops dereference each card, so neither list may hold a null entry.
  for (auto& card : hand) card->Setowner(player.playerID());
  for (auto& card : drawPile) card->Setowner(player.playerID());
  Fenzo::UIPlayer& view = seat(player.playerID());
  // Views are found by the card they show now, so both calls must come before the player's lists
  // are replaced.
  RebindViews(view.hand(), player.hand(), hand, false, *game().cardsData());
  RebindViews(view.drawPile(), player.drawPile(), drawPile, true, *game().cardsData());
  player.hand() = std::move(hand);
  player.drawPile() = std::move(drawPile);
}

glm::vec2 MatchFixture::ScreenPointOf(const platform::SceneObject& object, glm::vec2 local) {
  return platform::ui::LocalPointToScreenPoint(object, local, nullptr);
}

void MatchFixture::Tap(std::string_view path) {
  platform::SceneObject* object = engine_->Find(path);
  ASSERT_NE(object, nullptr) << path << " is not in the scene";
  ASSERT_TRUE(object->activeInHierarchy()) << path << " is not shown";
  const glm::vec2 at = ScreenPointOf(*object);
  // Both events are queued before the single frame, which therefore sees the whole tap.
  platform::input::InjectPress(at);
  platform::input::InjectRelease(at);
  RunFrame();
}

bool MatchFixture::Shown(std::string_view path) const {
  platform::SceneObject* object = engine_->Find(path);
  return object && object->activeInHierarchy();
}

void MatchFixture::Drag(glm::vec2 from, glm::vec2 to, int steps) {
  platform::input::InjectPress(from);
  RunFrame();
  // Takes steps + 2 frames, six by default. From 0 to 100 in four steps the moves reach 25, 50, 75
  // and 100, so the release happens where the last move ended.
  for (int i = 1; i <= steps; ++i) {
    platform::input::InjectMove(from + (to - from) * (static_cast<float>(i) / steps));
    RunFrame();
  }
  platform::input::InjectRelease(to);
  RunFrame();
}

std::vector<std::string> MatchFixture::Sounds() const {
  std::vector<std::string> lines;
  for (const auto& event : audio_->OneShots()) lines.push_back(platform::audio::Describe(event));
  return lines;
}

std::vector<double> MatchFixture::TimesOf(std::string_view line) const {
  std::vector<double> times;
  for (auto& entry : timedLog_) {
    // Matches the whole line exactly, not a part of it; a line logged twice in one frame gives its
    // time twice.
    if (entry.line == line) times.push_back(entry.time);
  }
  return times;
}

void MatchFixture::CollectLog() {
  const auto& lines = log_.Lines();
  // collected_ is the number of lines already stamped, which works as long as the capture only
  // grows during a test.
  for (; collected_ < lines.size(); ++collected_) timedLog_.push_back({Now(), lines[collected_]});
}

void MatchFixture::NoteSetUp() {
  // Kept from the first frame that ends with a deck in place; later frames leave it alone.
  if (loaded_ && !setUpTime_ && Fenzo::FenzoGame::Instance() &&
      Fenzo::FenzoGame::Instance()->deck()) {
    setUpTime_ = Now();
  }
}

}  // namespace test_support

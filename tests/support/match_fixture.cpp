#include "support/match_fixture.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "core/game.h"
#include "core/game_components.h"
#include "home/player_preferences.h"
#include "platform/assets.h"
#include "platform/kv_store.h"

namespace test_support {
namespace {

template <typename E, int N>
E ParseWord(const std::string& word) {
  for (int i = 0; i < N; ++i) {
    if (word == Fenzo::ToString(static_cast<E>(i))) return static_cast<E>(i);
  }
  throw std::invalid_argument("not a card word: " + word);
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
  if (!(words >> color >> rank >> shape) || (words >> extra)) {
    throw std::invalid_argument("a card reads \"Colour Count Shape\": " + std::string(description));
  }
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
  cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(std::min(count, cards.size())),
              cards.end());
  return json.dump();
}

std::shared_ptr<const Fenzo::CardsData> RealCatalogue() {
  return Fenzo::CardsData::FromJson(RealCatalogueText());
}

MatchFixture::MatchFixture() {
  Fenzo::Game::ResetForTests();
  platform::UseInMemoryPreferencesForTests();
  Fenzo::PlayerPreferences::ResetForTests();
  platform::log::SetEnabled(true);
  engine_ = std::make_unique<platform::Engine>(
      platform::EngineOptions{.virtualClock = true, .framesPerSecond = kFramesPerSecond});
  Fenzo::RegisterGameComponents(engine_->Registry());
}

MatchFixture::~MatchFixture() {
  // The scene goes first: its views cancel the players' moves, then every wait unwinds.
  engine_.reset();
  Fenzo::FenzoGame::instance = nullptr;
  platform::assets::SetRoot("");
  Fenzo::PlayerPreferences::ResetForTests();
  platform::UseInMemoryPreferencesForTests();
  Fenzo::Game::ResetForTests();
}

void MatchFixture::LoadMatch() {
  engine_->LoadSceneNow("Game");
  loaded_ = true;
}

void MatchFixture::LoadMatchWithCatalogue(const std::string& catalogue) {
  auto scene = platform::assets::Read("scenes/Game.json");
  ASSERT_TRUE(scene) << "assets/scenes/Game.json cannot be read";
  const std::string real = "\"cards.json\"";
  auto at = scene->find(real);
  ASSERT_NE(at, std::string::npos);
  scene->replace(at, real.size(), "\"" + catalogue + "\"");
  // Asset names are cached per run, so test catalogues carry names of their own.
  platform::assets::SetRoot(FENZO_TEST_DATA);
  try {
    engine_->LoadSceneFromText("Game", *scene);
  } catch (...) {
    platform::assets::SetRoot("");
    throw;
  }
  platform::assets::SetRoot("");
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

void MatchFixture::RunFrame() {
  engine_->RunFrame();
  NoteSetUp();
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

void MatchFixture::SetCards(Fenzo::Player& player, Fenzo::CardList hand, Fenzo::CardList drawPile) {
  for (auto& card : hand) card->Setowner(player.playerID());
  for (auto& card : drawPile) card->Setowner(player.playerID());
  player.hand() = std::move(hand);
  player.drawPile() = std::move(drawPile);
}

std::vector<double> MatchFixture::TimesOf(std::string_view line) const {
  std::vector<double> times;
  for (auto& entry : timedLog_) {
    if (entry.line == line) times.push_back(entry.time);
  }
  return times;
}

void MatchFixture::CollectLog() {
  const auto& lines = log_.Lines();
  for (; collected_ < lines.size(); ++collected_) timedLog_.push_back({Now(), lines[collected_]});
}

void MatchFixture::NoteSetUp() {
  if (loaded_ && !setUpTime_ && Fenzo::FenzoGame::Instance() &&
      Fenzo::FenzoGame::Instance()->deck()) {
    setUpTime_ = Now();
  }
}

}  // namespace test_support

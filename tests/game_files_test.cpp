// The game run over damaged copies of its files: each case damages one file the scenes name and
// says how the run must end, with the message that names the file, or with the stand-in it
// goes on with, reported once.

#include "platform/game_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/assets.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/ui/sprite.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The game's files as one folder of links to them, which a case may then damage one by one.
void LinkGameFiles(const fs::path& into) {
  // The generated files first: they are searched before the source folder.
  for (const fs::path& root :
       {fs::path(FENZO_GENERATED_ASSET_FOLDER), fs::path(FENZO_SOURCE_ASSET_FOLDER)}) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      const fs::path target = into / fs::relative(entry.path(), root);
      // symlink_status looks at the link itself, not at the file it points to. A name already
      // linked from the generated folder is kept, so the source folder only fills in what is left.
      if (fs::exists(fs::symlink_status(target))) continue;
      fs::create_directories(target.parent_path());
      // The link holds an absolute path, as a relative one would be looked up from the link's own
      // folder.
      fs::create_symlink(fs::canonical(entry.path()), target);
    }
  }
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the link with a file of these bytes.
void Replace(const fs::path& file, const std::string& bytes) {
  // The link has to go first: opening it for writing would follow it and overwrite the game's own
  // file.
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << bytes;
}

enum class Damage { Missing, Empty, Garbage, CutInHalf };

void Apply(Damage damage, const fs::path& file) {
  // Read through the link before anything is removed, since CutInHalf needs the original bytes.
  // The half is rounded down: of 1001 bytes, 500 stay.
  const std::string bytes = ReadBytes(file);
  switch (damage) {
    case Damage::Missing:
      fs::remove(file);
      break;
    case Damage::Empty:
      Replace(file, "");
      break;
    case Damage::Garbage:
      // Not empty, but neither an SVG picture, JSON, a font nor a sound, so it has to be turned
      // down for its content.
      Replace(file, std::string(300, '\x7f') + "not what it should be");
      break;
    case Damage::CutInHalf:
      Replace(file, bytes.substr(0, bytes.size() / 2));
      break;
  }
}

// An exitCode of 1 means that the file is refused and the run ends; 0 means that the run plays on
// without it. The message is looked for anywhere in the output, so it may leave off the start of
// the printed line.
struct DamagedFile {
  const char* name;
  const char* file;  // under the asset folder
  Damage damage;
  int exitCode;
  const char* message;  // in what the run prints: the refusal, or the one report of the stand-in
};

// GoogleTest finds this function by its name and shows a failing case by the case's name instead
// of its raw bytes.
void PrintTo(const DamagedFile& c, std::ostream* os) {
  *os << c.name;
}

// Moves on by one character after each find, so overlapping matches count too: "aa" is in "aaa"
// twice.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class DamagedGameFileTest : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedGameFileTest, EndsTheRunNamingTheFileOrGoesOnWithAStandIn) {
  const DamagedFile& c = GetParam();
  test_support::ScratchDir dir;
  LinkGameFiles(dir.Path());
  // Damaging comes after linking, as it changes an entry that is already in the scratch folder.
  // The other files stay links to the real ones.
  Apply(c.damage, dir / c.file);

  // Must be set before the child starts, which takes its environment from this process.
  test_support::ScopedEnv assets("FENZO_ASSETS", dir.Path().string());
  // Two matches: the match scene is loaded twice, and a stand-in is still reported once.
  const test_support::ChildResult run =
      test_support::RunChild({"/bin/sh", "-c",
                              std::string("exec \"") + FENZO_GAME_BINARY +
                                  "\" --headless --autoplay --matches 2 --seed 3 --log 2>&1"});
  EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
  EXPECT_EQ(Occurrences(run.output, c.message), 1u) << run.output;
  if (c.exitCode == 0) {
    EXPECT_NE(run.output.find("2 matches: "), std::string::npos) << run.output;
    // The first "stalled" printed must be the start of "stalled 0": both searches then stop at the
    // same place, whereas "stalled 1" would put them apart.
    EXPECT_EQ(run.output.find("stalled 0"), run.output.find("stalled")) << run.output;
    // Said once, by the check, not again by whatever uses the file later.
    EXPECT_EQ(Occurrences(run.output, c.file), 1u) << run.output;
  }
}

// Damage to the cards' pictures and templates, the font, the table picture or either catalogue
// ends the run. A sound or an avatar picture that cannot be used is reported and the run still
// ends with 0. The last argument makes each case's name part of the test's name, so names must be
// unique and fit for an identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedGameFileTest,
    ::testing::Values(
        DamagedFile{"CardSymbolNoPicture", "cards/star.svg", Damage::Garbage, 1,
                    "fenzo: Game.json: the picture cards/star.svg cannot be used (it is not an "
                    "SVG picture)"},
        DamagedFile{"CardSymbolCutShort", "cards/bolt.svg", Damage::CutInHalf, 1,
                    "the picture cards/bolt.svg cannot be used (it is cut short)"},
        DamagedFile{"CardSymbolEmpty", "cards/moon.svg", Damage::Empty, 1,
                    "the picture cards/moon.svg cannot be used (the file is empty)"},
        DamagedFile{"CardFaceMissing", "cards/face.svg", Damage::Missing, 1,
                    "fenzo: Game.json: templates/card_five.json: the picture cards/face.svg "
                    "cannot be used (it is missing)"},
        DamagedFile{"CardBackMissing", "cards/back.svg", Damage::Missing, 1,
                    "fenzo: Game.json: templates/card_five.json: the picture cards/back.svg "
                    "cannot be used (it is missing)"},
        DamagedFile{"CardTemplateCutShort", "templates/card_three.json", Damage::CutInHalf, 1,
                    "the card template templates/card_three.json cannot be used (it is not "
                    "valid JSON)"},
        DamagedFile{"CardTemplateMissing", "templates/card_five.json", Damage::Missing, 1,
                    "the card template templates/card_five.json cannot be used (it is missing)"},
        DamagedFile{"CatalogueNoJson", "cards.json", Damage::Garbage, 1,
                    "fenzo: Game.json: object 'Match', component 'FenzoGame', field '_cardsData': "
                    "asset 'cards.json' is invalid"},
        DamagedFile{"FontMissing", "fonts/DejaVuSans-Bold.ttf", Damage::Missing, 1,
                    "the font fonts/DejaVuSans-Bold.ttf cannot be used (it is missing)"},
        DamagedFile{"FontCutShort", "fonts/DejaVuSans-Bold.ttf", Damage::CutInHalf, 1,
                    "the font fonts/DejaVuSans-Bold.ttf cannot be used (it is cut short)"},
        DamagedFile{"FontNoFont", "fonts/DejaVuSans-Bold.ttf", Damage::Garbage, 1,
                    "the font fonts/DejaVuSans-Bold.ttf cannot be used (it is not a font)"},
        // Named as an asset of the scene itself: refused by its loader, which says where.
        DamagedFile{"TablePictureMissing", "table/pile_slot.svg", Damage::Missing, 1,
                    "fenzo: Game.json: object 'Table/OpponentSeat/DrawPile/Slot', component "
                    "'Image', field 'sprite': asset 'table/pile_slot.svg' cannot be read"},
        DamagedFile{"SoundMissing", "audio/card_slide.wav", Damage::Missing, 0,
                    "Game file audio/card_slide.wav cannot be used (it is missing); the game "
                    "goes on without this sound"},
        DamagedFile{"SoundCutShort", "audio/game_won.wav", Damage::CutInHalf, 0,
                    "Game file audio/game_won.wav cannot be used (it is cut short); the game "
                    "goes on without this sound"},
        DamagedFile{"SoundNoSound", "audio/button_tap.wav", Damage::Garbage, 0,
                    "Game file audio/button_tap.wav cannot be used (it is not a sound)"},
        DamagedFile{"AvatarMissing", "avatars/player_0.svg", Damage::Missing, 0,
                    "Game file avatars/player_0.svg cannot be used (it is missing); a "
                    "placeholder stands in for it"},
        DamagedFile{"OpponentAvatarNoPicture", "avatars/female_0.svg", Damage::Garbage, 0,
                    "Game file avatars/female_0.svg cannot be used (it is not an SVG "
                    "picture); a placeholder stands in for it"},
        DamagedFile{"AvatarCatalogueMissing", "avatars.json", Damage::Missing, 1,
                    "fenzo: Game.json: object 'Match', component 'FenzoGame', field "
                    "'_profilePictures': asset 'avatars.json' cannot be read"}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

// A picture that cannot be used is tried once, not once per card that shows it.
TEST(GameFileTest, APictureThatCannotBeUsedIsTriedOnce) {
  test_support::ScratchDir dir;
  // One of each kind of failure: content that is no SVG, an SVG that stops inside an attribute,
  // and absent.svg, which is not written at all.
  Replace(dir / "broken.svg", "\x89PNG not an svg at all");
  Replace(dir / "cut.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10");
  const std::string root = platform::assets::Root();
  platform::assets::SetRoot(dir.Path().string());
  platform::log::Capture capture;
  // Thirty rounds over three names ask 90 times and get null each time, yet only three lines may
  // be logged, one for each picture.
  for (int card = 0; card < 30; ++card) {
    EXPECT_EQ(platform::ui::LoadSprite("broken.svg"), nullptr);
    EXPECT_EQ(platform::ui::LoadSprite("cut.svg"), nullptr);
    EXPECT_EQ(platform::ui::LoadSprite("absent.svg"), nullptr);
  }
  // The asset root is shared by the whole process, so it is put back for the tests that follow.
  platform::assets::SetRoot(root);
  EXPECT_EQ(capture.Lines().size(), 3u) << ::testing::PrintToString(capture.Lines());
}

struct Controller : platform::Component {
  platform::Ref<platform::SceneObject> catalogue;
  // AddRequired is what makes a scene that leaves the catalogue out fail to build, with a message
  // naming the object, the component and the field.
  static void DeclareFields(platform::Fields<Controller>& f) {
    f.AddRequired("catalogue", &Controller::catalogue);
  }
};

// What a scene cannot do without is declared with the component, and a scene without it is
// refused before anything runs.
TEST(GameFileTest, AScenesRequiredControllerAndReferencesAreThere) {
  platform::ComponentRegistry registry;
  registry.Register<Controller>("Controller");
  registry.RequireInScene("Match.json", "Controller");
  platform::AssetCache cache;
  // Turns the outcome into text: empty for a scene that was built, otherwise the message of the
  // SceneError. An exception of another type is not caught here and fails the test.
  auto build = [&](const std::string& file, const std::string& text) -> std::string {
    try {
      platform::BuildScene(file, text, registry, cache);
      return "";
    } catch (const platform::SceneError& e) {
      return e.what();
    }
  };
  EXPECT_EQ(build("Match.json", R"({"objects": [{"name": "Data"}, {"name": "M", "components":
      [{"type": "Controller", "fields": {"catalogue": {"ref": "Data"}}}]}]})"),
            "");
  EXPECT_EQ(build("Match.json", R"({"objects": [{"name": "M"}]})"),
            "Match.json: it has no Controller, which the scene cannot do without");
  EXPECT_EQ(build("Match.json", R"({"objects": [{"name": "M", "components":
      [{"type": "Controller"}]}]})"),
            "Match.json: object 'M', component 'Controller': the field 'catalogue' is missing, "
            "and it cannot do without it");
  // The same text that was refused as Match.json: the controller is asked for by file name, so a
  // scene under another name may go without it.
  EXPECT_EQ(build("Other.json", R"({"objects": [{"name": "M"}]})"), "");
}

}  // namespace

// Scenes as data: a scene file wires every kind of field, and a table of refused scenes, each
// refused before anything runs, with a message that says where, and without disturbing the
// scene that runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/color.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

// A minimal asset type whose text is the content of its file, unchanged.
struct Note {
  std::string text;
};

}  // namespace

// Stands outside the unnamed namespace because a specialisation of a platform template cannot be
// declared in there. It must also come before the first use of Note as an asset field.
template <>
struct platform::AssetTraits<Note> {
  static std::shared_ptr<const Note> Load(const std::string&, const std::string& bytes) {
    return std::make_shared<const Note>(Note{bytes});
  }
};

namespace {

using platform::Color;
using platform::Component;
using platform::Engine;
using platform::Ref;
using platform::SceneError;
using platform::SceneObject;

// The values leave a gap on purpose of the check: Moon is 4, not 1, so a loader that took the
// number for a position would give the wrong suit.
enum class Suit : int32_t { Star = 0, Moon = 4 };

// Counts the Awake calls of Partner and Wired together; an unchanged count shows that no component
// of a refused scene woke.
int gAwakened = 0;

class Partner : public Component {
 protected:
  void Awake() override { ++gAwakened; }
};

class Wired : public Component {
 public:
  // Ties the names used in scene files to members of different types, one for each kind of field
  // the loader reads. A name not listed here is refused as "no such field".
  static void DeclareFields(platform::Fields<Wired>& f) {
    f.Add("count", &Wired::count)
        .Add("speed", &Wired::speed)
        .Add("ratio", &Wired::ratio)
        .Add("visible", &Wired::visible)
        .Add("title", &Wired::title)
        .Add("tint", &Wired::tint)
        .Add("anchor", &Wired::anchor)
        .Add("offset", &Wired::offset)
        .Add("suit", &Wired::suit)
        .Add("target", &Wired::target)
        .Add("partner", &Wired::partner)
        .Add("counts", &Wired::counts)
        .Add("note", &Wired::note)
        .Add("onPick", &Wired::onPick);
    // Makes the two methods callable by name from an action. The signature decides about "arg":
    // PickNumber needs a whole number, Pick accepts none.
    f.Operation("Pick", &Wired::Pick).Operation("PickNumber", &Wired::PickNumber);
  }
  // Records -1 so that a call of Pick can be told from PickNumber with the numbers the tests give.
  void Pick() { picked.push_back(-1); }
  void PickNumber(int32_t number) { picked.push_back(number); }

  // Static, so the count can still be read when the component that was disabled no longer exists.
  static inline int disabled = 0;  // OnDisable calls of every Wired

  // These defaults differ from the values the wiring test expects, for instance `visible` true
  // against false, so a field the loader skipped would be noticed.
  int32_t count = 0;
  float speed = 0;
  double ratio = 0;
  bool visible = true;
  std::string title;
  Color tint;
  glm::vec2 anchor{0};
  glm::vec3 offset{0};
  Suit suit = Suit::Star;
  Ref<SceneObject> target;
  Ref<Partner> partner;
  std::vector<int32_t> counts;
  std::shared_ptr<const Note> note;
  platform::Action onPick;
  // Not declared as a field, so a scene cannot set it; it fills only through the two operations.
  std::vector<int32_t> picked;

 protected:
  void Awake() override { ++gAwakened; }
  void OnDisable() override { ++disabled; }
};

class HostSceneLoader : public ::testing::Test {
 protected:
  // The asset root and both counters are shared by the whole process, so each test sets them
  // afresh before it loads anything.
  HostSceneLoader() {
    platform::assets::SetRoot(FENZO_TEST_DATA);
    engine.Registry().Register<Wired>("Wired");
    engine.Registry().Register<Partner>("Partner");
    gAwakened = 0;
    Wired::disabled = 0;
  }
  ~HostSceneLoader() override { platform::assets::SetRoot(""); }

  Engine engine{{.virtualClock = true, .framesPerSecond = 60}};
};

TEST_F(HostSceneLoader, ASceneFileWiresEveryKindOfField) {
  // Loads before it returns, so the test can look at the objects without running a frame.
  engine.LoadSceneNow("host_wiring");
  SceneObject* table = engine.Find("Table");
  ASSERT_NE(table, nullptr);
  const Wired* wired = table->GetComponent<Wired>();
  ASSERT_NE(wired, nullptr);

  EXPECT_EQ(wired->count, 30);
  EXPECT_EQ(wired->speed, 1.5f);
  EXPECT_EQ(wired->ratio, 0.25);
  EXPECT_FALSE(wired->visible);
  EXPECT_EQ(wired->title, "Fenzo");
  // Each channel is a byte divided by 255, so 128 gives about 0.502. The comparison is exact and
  // holds only if the loader divides the same way.
  EXPECT_EQ(wired->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
  EXPECT_EQ(wired->anchor, glm::vec2(0.5f, 1.0f));
  EXPECT_EQ(wired->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(wired->suit, Suit::Moon);
  // Compares addresses: the reference must lead to the very object in the scene, not to one that
  // merely has the same name.
  EXPECT_EQ(wired->target.get(), engine.Find("Table/Seat"));
  EXPECT_EQ(wired->partner.get(), engine.Find("Opponent")->GetComponent<Partner>());
  EXPECT_EQ(wired->counts, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_NE(wired->note, nullptr);
  EXPECT_EQ(wired->note->text, "Good luck");

  EXPECT_EQ(table->tag(), "Board");
  EXPECT_EQ(table->layer(), 5);
  EXPECT_EQ(table->transform().localPosition, glm::vec3(1, 2, 0));
  EXPECT_FALSE(engine.Find("Table/Seat")->activeSelf());
  EXPECT_FALSE(engine.Find("Opponent")->GetComponent<Partner>()->enabled());
  // The two are the Wired on Table and the Partner on Opponent, which woke although it is
  // disabled.
  EXPECT_EQ(gAwakened, 2);  // a disabled component still wakes
}

// A scene whose object "Table/Seat" carries a Wired with these fields.
std::string SeatWith(const std::string& fields);

TEST_F(HostSceneLoader, AnActionCallsItsOperationWithTheNumberTheSceneGives) {
  for (auto [action, expected] : {std::pair{R"({"ref": "Table/Seat", "call": "Pick"})", -1},
                                  std::pair{R"({"ref": "Table/Seat", "call": "PickNumber",
                                                "arg": 3})",
                                            3}}) {
    // Each pair gets its own scene, so `picked` starts empty and holds exactly the one call made
    // below.
    engine.LoadSceneFromText("Actions", SeatWith(std::string("\"onPick\": ") + action));
    Wired* wired = engine.Find("Table/Seat")->GetComponent<Wired>();
    wired->onPick();
    EXPECT_EQ(wired->picked, std::vector<int32_t>{expected});
  }
}

// A scene whose object "Table/Seat" carries a Wired with these fields.
std::string SeatWith(const std::string& fields) {
  // Pastes the fields between the braces unchecked, so callers write the quoted names themselves
  // and can also pass text the parser must refuse. Opponent carries a Partner but no Wired.
  return R"({"objects": [{"name": "Table", "children": [{"name": "Seat", "components": [
    {"type": "Wired", "fields": {)" +
         fields + R"(}}]}]}, {"name": "Opponent", "components": [{"type": "Partner"}]}]})";
}

struct RefusedCase {
  const char* name;
  std::string text;
  // Every part must occur somewhere in the message; their order does not matter.
  std::vector<std::string> saying;  // besides the file name
};

class HostRefusedScene : public HostSceneLoader,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(HostRefusedScene, IsRefusedWithWhereAndWhyAndTheRunningSceneGoesOn) {
  // A valid scene runs first, so there is something a refused load could disturb. Its seat and the
  // number of woken components are remembered for comparison afterwards.
  engine.LoadSceneFromText("Running", SeatWith(R"("count": 1)"));
  engine.RunFrame();
  SceneObject* runningSeat = engine.Find("Table/Seat");
  const int awakened = gAwakened;

  try {
    engine.LoadSceneFromText("Bad", GetParam().text);
    // Reached only if the load did not throw. An exception of another type passes the handler
    // below and fails the test too.
    FAIL() << "the scene was accepted";
  } catch (const SceneError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
    for (const auto& part : GetParam().saying) {
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
    }
  }
  EXPECT_EQ(gAwakened, awakened);  // nothing of the refused scene ran
  // The running Wired was never disabled, so the loader had not begun to take the old scene down
  // when it found the mistake.
  EXPECT_EQ(Wired::disabled, 0);
  EXPECT_EQ(engine.ActiveSceneName(), "Running");
  // The same address as before means the seat was kept, not removed and built again.
  EXPECT_EQ(engine.Find("Table/Seat"), runningSeat);
  EXPECT_EQ(runningSeat->GetComponent<Wired>()->count, 1);
}

// Builds a case with one bad field on the seat. Field "colour" with value 1 gives the text
// "colour": 1 and expects the message to name the object, the component, field 'colour' and the
// reason.
RefusedCase Field(const char* name, const std::string& field, const std::string& value,
                  const std::string& why) {
  return {name,
          SeatWith("\"" + field + "\": " + value),
          {"object 'Table/Seat'", "component 'Wired'", "field '" + field + "'", why}};
}

// The names become test names, so they must be unique and free of spaces. Some limits worth
// knowing: 1.5 is refused for a whole number rather than cut to 1, array elements count from 0, so
// the "2" in [1, "2"] is element 1, and 1e400 lies beyond the largest double of about 1.8e308, so
// the text already fails in the parser.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostRefusedScene,
    ::testing::Values(
        RefusedCase{"UnknownType",
                    R"({"objects": [{"name": "Table", "components": [{"type": "Nope"}]}]})",
                    {"object 'Table'", "unknown component type 'Nope'"}},
        Field("UnknownField", "colour", "1", "no such field"),
        Field("UnresolvedReference", "target", R"({"ref": "Table/Chair"})",
              "unresolved reference 'Table/Chair'"),
        Field("ReferenceWithoutTheComponent", "partner", R"({"ref": "Table"})",
              "no component of the referenced type"),
        Field("WholeNumberGivenText", "count", R"("30")", "expected a whole number, found a text"),
        Field("WholeNumberGivenFraction", "count", "1.5",
              "expected a whole number, found a number"),
        Field("NumberGivenText", "speed", R"("fast")", "expected a number, found a text"),
        Field("DoubleGivenBoolean", "ratio", "true", "expected a number, found a boolean"),
        Field("BooleanGivenNumber", "visible", "1", "expected true or false"),
        Field("TextGivenNumber", "title", "5", "expected a text, found a whole number"),
        Field("ColourGivenText", "tint", R"("#ffffff")", "expected a colour"),
        Field("ColourNotHex", "tint", R"({"color": "#ff80zz"})", "is not #rrggbb or #rrggbbaa"),
        Field("Vector2GivenThree", "anchor", "[1, 2, 3]", "expected [x, y], found an array"),
        Field("Vector3WithText", "offset", R"([1, "2", 3])", "a number in the vector"),
        Field("EnumGivenText", "suit", R"("Moon")", "expected a whole number"),
        Field("ObjectReferenceGivenPath", "target", R"("Table/Seat")", "expected a reference"),
        Field("ComponentReferenceGivenNumber", "partner", "5", "expected a reference"),
        Field("ArrayGivenNumber", "counts", "3", "expected an array"),
        Field("ArrayElementOfTheWrongKind", "counts", R"([1, "2"])", "element 1"),
        Field("ActionWithoutItsNumber", "onPick", R"({"ref": "Table/Seat", "call": "PickNumber"})",
              "the operation 'PickNumber' needs a whole \"arg\""),
        Field("ActionGivenANumberItTakesNot", "onPick",
              R"({"ref": "Table/Seat", "call": "Pick", "arg": 1})",
              "the operation 'Pick' takes no \"arg\""),
        Field("ActionNumberGivenText", "onPick",
              R"({"ref": "Table/Seat", "call": "PickNumber", "arg": "1"})", "optional whole"),
        Field("ActionOfNoOperation", "onPick", R"({"ref": "Table/Seat", "call": "Nope"})",
              "has an operation 'Nope'"),
        Field("AssetGivenText", "note", R"("notes/hello.txt")", "expected an asset"),
        Field("AssetMissing", "note", R"({"asset": "notes/none.txt"})",
              "asset 'notes/none.txt' cannot be read"),
        RefusedCase{"MalformedJson", R"({"objects": [{"name": "Table",)", {"not valid JSON"}},
        // Found by fuzzing: this escaped as the JSON library's own error.
        RefusedCase{"NumberBeyondADouble", SeatWith(R"("speed": 1e400)"), {"not valid JSON"}},
        RefusedCase{"DuplicateSiblings",
                    R"({"objects": [{"name": "Table", "children": [{"name": "Seat"},
                        {"name": "Seat"}]}]})",
                    {"object 'Table'", "two children are named 'Seat'"}},
        RefusedCase{"DuplicateRoots",
                    R"({"objects": [{"name": "Table"}, {"name": "Table"}]})",
                    {"two objects at the root are named 'Table'"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostSceneLoader, ALoadThatFailsAtTheEndOfAFrameIsLoggedAndTheSceneGoesOn) {
  engine.LoadSceneNow("host_wiring");
  // Set up after the good load, so it listens only to what the failing one logs.
  platform::log::Capture capture;
  // Only asks for the load. The missing file is noticed at the end of the frame, where no caller
  // could catch an exception, so the failure goes to the log.
  engine.LoadScene("host_missing");
  engine.RunFrame();
  EXPECT_TRUE(capture.Contains("Scene not loaded: scenes/host_missing.json: cannot be read"));
  EXPECT_EQ(engine.ActiveSceneName(), "host_wiring");
  EXPECT_NE(engine.Find("Table"), nullptr);
  // The old Wired would have been disabled if the scene had been cleared before the new file was
  // read.
  EXPECT_EQ(Wired::disabled, 0);
}

}  // namespace

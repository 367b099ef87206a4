// Templates: copies of a one-object scene file made at run time under a parent, live at once,
// their references bound within each copy; and a table of refused templates, refused before
// anything is added.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/assets.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "support/scratch_dir.h"

namespace {

using platform::Engine;
using platform::Ref;
using platform::SceneError;
using platform::SceneObject;

class Marker : public platform::Component {
 public:
  // Ties the "back" key under "fields" in a scene file to the member, which is how the reference
  // in kCard reaches it.
  static void DeclareFields(platform::Fields<Marker>& f) { f.Add("back", &Marker::back); }
  Ref<SceneObject> back;
  int awoken = 0;
  int started = 0;

 protected:
  void Awake() override { ++awoken; }
  void Start() override { ++started; }
};

// The reference is a path from the template's own root, so one text serves every copy, and each
// has to resolve it among its own objects.
constexpr const char* kCard = R"({"objects": [{"name": "Card",
  "components": [{"type": "Marker", "fields": {"back": {"ref": "Card/Back"}}}],
  "children": [{"name": "Back"}]}]})";

class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    engine_.Registry().Register<Marker>("Marker");
    // Has to come before the first Write: an ofstream does not create folders and would fail
    // without throwing.
    std::filesystem::create_directory(scratch_ / "templates");
    platform::assets::SetRoot(scratch_.Path().string());
    Write("card", kCard);
    engine_.LoadSceneFromText("Table", R"({"objects": [{"name": "Table"}, {"name": "Shelf",
      "active": false}]})");
  }
  ~TemplateTest() override { platform::assets::SetRoot(""); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before a later Instantiate reads it.
    std::ofstream(scratch_ / "templates" / (name + ".json")) << text;
  }

  test_support::ScratchDir scratch_;
  Engine engine_;
};

TEST_F(TemplateTest, EachCopyIsLiveUnderItsParentAndRefersToItsOwnObjects) {
  SceneObject* table = engine_.Find("Table");
  SceneObject& first = engine_.Instantiate("card", table);
  SceneObject& second = engine_.Instantiate("card", table);

  ASSERT_EQ(table->children().size(), 2u);
  EXPECT_EQ(table->children()[0], &first);
  EXPECT_EQ(table->children()[1], &second);
  for (SceneObject* copy : {&first, &second}) {
    auto* marker = copy->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    // Both copies are named "Card" under the same parent, so a path looked up from the scene could
    // give the second copy the first one's Back. Comparing with copy->Find rules that out.
    EXPECT_EQ(marker->back.get(), copy->Find("Back"));
    EXPECT_EQ(marker->awoken, 1);
    // Awake has already run inside Instantiate, while Start waits for the next frame.
    EXPECT_EQ(marker->started, 0);
  }
  engine_.RunFrame();
  EXPECT_EQ(first.GetComponent<Marker>()->started, 1);

  // Under a hidden parent a copy wakes when it is shown; at the root it has no parent.
  SceneObject& hidden = engine_.Instantiate("card", engine_.Find("Shelf"));
  EXPECT_EQ(hidden.GetComponent<Marker>()->awoken, 0);
  engine_.Find("Shelf")->SetActive(true);
  EXPECT_EQ(hidden.GetComponent<Marker>()->awoken, 1);
  EXPECT_EQ(engine_.Instantiate("card").parent(), nullptr);

  // Copies belong to the scene and go with it.
  engine_.LoadSceneFromText("Other", R"({"objects": [{"name": "Other"}]})");
  // The copy made at the root goes too, not only those under Table and Shelf. The references
  // first, second and hidden must not be used from here on.
  EXPECT_EQ(engine_.ObjectCount(), 1u);
}

struct RefusedTemplate {
  const char* name;
  const char* text;  // nullptr: no file
  const char* message;
};

// The last entry names Table, which does exist in the loaded scene; it is refused because a
// template's references are resolved only among its own objects.
const RefusedTemplate kRefused[] = {
    {"missing", nullptr, "templates/missing.json: cannot be read"},
    {"two_roots", R"({"objects": [{"name": "A"}, {"name": "B"}]})", "exactly one object"},
    {"unknown_type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "unknown component type 'Nope'"},
    {"outside", R"({"objects": [{"name": "A", "components": [{"type": "Marker",
       "fields": {"back": {"ref": "Table"}}}]}]})",
     "unresolved reference 'Table'"},
};

TEST_F(TemplateTest, RefusedTemplatesAddNothing) {
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.name);
    if (refused.text) Write(refused.name, refused.text);
    const size_t objects = engine_.ObjectCount();
    try {
      engine_.Instantiate(refused.name, engine_.Find("Table"));
      // Reached only if Instantiate did not throw; the checks below then still run for this entry.
      ADD_FAILURE() << "made a copy";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(refused.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine_.ObjectCount(), objects);
    EXPECT_TRUE(engine_.Find("Table")->children().empty());
  }
}

}  // namespace

// A dialog with a text field low on the screen moves up while the field has the focus and the
// on-screen keyboard would cover it, and back when the focus goes.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/keyboard_avoid.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tree.h"

namespace {

// A 1080 x 1920 screen at half scale (a canvas unit is two pixels); the field's bottom edge
// lies 200 pixels above the screen's bottom.
constexpr const char* kScene = R"({"objects": [{
  "name": "Canvas",
  "components": [{"type": "Canvas", "fields": {"referenceResolution": [540, 960]}}],
  "children": [
    {"name": "Dialog",
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
              "pos": [0, 0], "size": [0, 0]},
     "components": [{"type": "KeyboardAvoid", "fields": {"margin": 10}}],
     "children": [
       {"name": "Field",
        "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                 "pos": [0, 100], "size": [300, 60]},
        "components": [
          {"type": "Graphic"},
          {"type": "InputField", "fields": {"textComponent": {"ref": "Canvas/Dialog/Field/Text"}}}],
        "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]}]}]}]})";

class KeyboardAvoidTest : public ::testing::Test {
 protected:
  KeyboardAvoidTest() {
    platform::input::Reset();
    platform::ui::RegisterUiComponents(engine_.Registry());
    engine_.LoadSceneFromText("Form", kScene);
    engine_.RunFrame();
  }
  ~KeyboardAvoidTest() override {
    platform::input::Reset();
    platform::screen::Reset();
  }

  float FieldBottom() const {
    auto& t = engine_.Find("Canvas/Dialog/Field")->transform();
    return platform::ui::WorldBounds(t.WorldMatrix(), t.LocalRect()).min.y;
  }
  platform::ui::KeyboardAvoid& avoid() const {
    return *engine_.Find("Canvas/Dialog")->GetComponent<platform::ui::KeyboardAvoid>();
  }
  platform::ui::InputField& field() const {
    return *engine_.Find("Canvas/Dialog/Field")->GetComponent<platform::ui::InputField>();
  }

  platform::Engine engine_{platform::EngineOptions{.virtualClock = true}};
  platform::ui::UiSystem ui_{engine_, glm::ivec2(1080, 1920)};
};

TEST_F(KeyboardAvoidTest, TheFocusedFieldStandsAboveTheKeyboardAndComesBackAfter) {
  ASSERT_FLOAT_EQ(FieldBottom(), 200.0f);
  platform::screen::SetOnScreenKeyboardHeight(768.0f);
  engine_.RunFrame();
  EXPECT_FLOAT_EQ(avoid().shift(), 0.0f) << "no field has the focus";

  field().Focus();
  engine_.RunFrame();
  engine_.RunFrame();  // a second frame changes nothing more
  // 768 pixels of keyboard and a 10-unit (20-pixel) margin above it.
  EXPECT_FLOAT_EQ(FieldBottom(), 788.0f);
  EXPECT_FLOAT_EQ(avoid().shift(), 294.0f);

  field().Unfocus();
  engine_.RunFrame();
  EXPECT_FLOAT_EQ(FieldBottom(), 200.0f);
}

TEST_F(KeyboardAvoidTest, NothingMovesWhereTheKeyboardLeavesTheFieldFree) {
  for (float keyboard : {0.0f, 150.0f}) {
    platform::screen::SetOnScreenKeyboardHeight(keyboard);
    field().Focus();
    engine_.RunFrame();
    EXPECT_FLOAT_EQ(FieldBottom(), 200.0f) << keyboard;
    field().Unfocus();
  }
}

}  // namespace

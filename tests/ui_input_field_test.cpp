// The text field: its editing model (whole characters, the limit, pasting), and the field in a
// scene driven through the real input entry point: focus and the platform's text entry,
// typing, an input method's composition, the caret kept in view, right-to-left text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text_label.h"
#include "platform/ui/editable_text.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/unicode.h"
#include "platform/video/text_measure.h"

namespace {

using platform::ui::EditableText;
using platform::ui::InputField;
using platform::ui::TextLabel;
namespace input = platform::input;
using input::EditKey;

// Two code points in eight bytes that count as one character, so code stepping by byte or by code
// point would split it.
const std::string kThumbsUpMedium = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // with a skin tone
// Three emoji held together by two zero-width joiners: five code points and 18 bytes, yet one
// character.
const std::string kFamily =                                              // man, woman, girl joined
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kEAcute = "e\xCC\x81";                         // e and a combining acute accent
const std::string kShalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // Hebrew, four letters

// Joins `times` copies of `piece`; zero copies give an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The caret counts whole characters, not bytes: in "a" plus the thumbs-up, caret 2 is the end of
// the text although the string is nine bytes long. One Backspace there must take all eight bytes
// of the emoji and leave "a". The last two cases check that a deletion with nothing on its side of
// the caret leaves the text alone.
TEST(EditableText, BackspaceAndDeleteTakeWholeCharacters) {
  struct Case {
    const char* what;
    std::string text;
    size_t caret;
    bool backspace;
    std::string left;
  } cases[] = {
      {"an emoji with a skin tone", "a" + kThumbsUpMedium, 2, true, "a"},
      {"a joined family", kFamily + "b", 1, true, "b"},
      {"a letter with a combining accent", "x" + kEAcute, 2, true, "x"},
      {"delete before an accented letter", kEAcute + "z", 0, false, "z"},
      {"delete at the end", "ab", 2, false, "ab"},
      {"backspace at the start", "ab", 0, true, "ab"},
  };
  for (const Case& c : cases) {
    EditableText text;
    text.SetText(c.text);
    // Passing false moves the caret without selecting, so the key that follows removes one
    // character and not a selection.
    text.MoveTo(c.caret, false);
    if (c.backspace) {
      text.Backspace();
    } else {
      text.Delete();
    }
    EXPECT_EQ(text.text(), c.left) << c.what;
  }
}

// The text has three characters: "a", the family and the accented e. Two extending moves from 0
// select the first two, leaving the caret at 2. The plain move that follows drops the selection
// and stays at 2; it does not go on to 3.
TEST(EditableText, TheCaretAndTheSelectionStepOverWholeCharacters) {
  EditableText text;
  text.SetText("a" + kFamily + kEAcute);
  EXPECT_EQ(text.graphemeCount(), 3u);
  text.MoveTo(0, false);
  text.MoveBy(1, true);
  text.MoveBy(1, true);
  EXPECT_EQ(text.SelectedText(), "a" + kFamily);
  text.MoveBy(1, false);  // an arrow without shift collapses to the selection's end
  EXPECT_EQ(text.caret(), 2u);
  EXPECT_FALSE(text.HasSelection());
  text.SelectAll();
  // Inserting over a full selection replaces it, and the caret ends after the new text, at 3.
  text.Insert("Zoe");
  EXPECT_EQ(text.text(), "Zoe");
  EXPECT_EQ(text.caret(), 3u);
}

TEST(EditableText, TypingAndPastingStopAtTheLimitInCharactersAndStayOnOneLine) {
  EditableText text;
  text.SetCharacterLimit(5);
  text.Insert("ab");
  // Two characters are in and the limit is five, so the three composed ones fit whole and "zzz" is
  // dropped. Counting bytes or code points would cut off far earlier.
  text.Insert(kThumbsUpMedium + kFamily + kEAcute + "zzz");
  EXPECT_EQ(text.text(), "ab" + kThumbsUpMedium + kFamily + kEAcute);
  // Insert returns false when the limit leaves no room for even one character.
  EXPECT_FALSE(text.Insert("y")) << "full";
  text.MoveTo(1, false);
  text.MoveTo(3, true);
  // The selection from 1 to 3 covers "b" and the thumbs-up, so removing it leaves three of five
  // characters. The two places go to "1" and to the line break, which is stored as a space; "2",
  // the tab and "3" no longer fit.
  text.Insert("1\n2\t3");  // replaces two characters, has room for two
  EXPECT_EQ(text.text(), "a1 " + kFamily + kEAcute);

  EditableText pasted;
  pasted.SetCharacterLimit(12);
  pasted.Insert(Repeat("\xD7\x90", 10000));  // 10,000 Hebrew letters
  // Counted by the Unicode helper and not by the editor, so the limit is checked independently of
  // the editor's own count.
  EXPECT_EQ(platform::unicode::CountGraphemes(pasted.text()), 12u);
  EXPECT_EQ(pasted.caret(), 12u);

  EditableText broken;
  // The literal is in two pieces because a hex escape takes in every hex digit after it, and "b"
  // is one. The stray byte becomes the three-byte replacement character, while the control
  // character disappears.
  broken.SetText(
      "a\xFF"
      "b\x01");
  EXPECT_EQ(broken.text(),
            "a\xEF\xBF\xBD"
            "b")
      << "ill-formed bytes shown, controls dropped";
}

// MeasureLine gives one caret stop more than there are characters, in reading order, and a left
// and right extent for each character. For left-to-right text the stops run from 0 up to the
// width; for right-to-left text they run from the width down to 0.
TEST(TextMeasure, CaretStopsAndCharactersFollowTheWritingDirection) {
  auto measure = [](const std::string& text) {
    return platform::video::MeasureLine(platform::ui::kDefaultFont, 48, text);
  };
  auto latin = measure("abc");
  ASSERT_EQ(latin.x.size(), 4u);
  EXPECT_EQ(latin.x.front(), 0);
  EXPECT_EQ(latin.x.back(), latin.width);
  EXPECT_TRUE(std::is_sorted(latin.x.begin(), latin.x.end()));

  auto hebrew = measure(kShalom);
  ASSERT_EQ(hebrew.x.size(), 5u);
  EXPECT_EQ(hebrew.x.front(), hebrew.width) << "the first letter is at the right";
  EXPECT_EQ(hebrew.x.back(), 0);
  // Walking the stops backwards must give rising positions, which means they fall in reading
  // order.
  EXPECT_TRUE(std::is_sorted(hebrew.x.rbegin(), hebrew.x.rend()));

  // "Dana", a Hebrew name and a number: shown as Dana 42 and the name read from the right.
  auto mixed = measure("Dana \xD7\x93\xD7\xA0\xD7\x94 42");
  // Five for "Dana" and its space, three Hebrew letters, a space and two digits make 11. Indices
  // follow reading order: 0 to 3 are the name Dana, 5 to 7 the Hebrew letters, 9 and 10 the
  // digits. The checks below compare their places on screen.
  ASSERT_EQ(mixed.graphemes.size(), 11u);
  auto& g = mixed.graphemes;
  // Left and right are screen sides, not start and end, so a Hebrew letter has a positive width
  // too.
  for (const auto& extent : g) EXPECT_GT(extent.right, extent.left);
  EXPECT_LE(g[3].right, g[9].left) << "Dana before the number";
  EXPECT_LE(g[9].right, g[10].left) << "4 before 2";
  EXPECT_LE(g[10].right, g[7].left) << "the number left of the name";
  EXPECT_LE(g[6].right, g[5].left) << "the name's first letter rightmost";
}

// A field in the middle of a 1080 x 1920 screen (a canvas unit is a pixel), made from a scene
// as the game's scenes make it, and a button elsewhere.
constexpr const char* kScene = R"({"objects": [{
  "name": "Canvas",
  "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
  "children": [
    {"name": "NameField",
     "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
              "pos": [0, 0], "size": [600, 120]},
     "components": [
       {"type": "Graphic", "fields": {"color": {"color": "#ffffff"}}},
       {"type": "InputField", "fields": {
          "textComponent": {"ref": "Canvas/NameField/TextArea/Text"},
          "placeholder": {"ref": "Canvas/NameField/TextArea/Placeholder"},
          "characterLimit": 12, "contentType": 0,
          "onEndEdit": {"ref": "Canvas/Form", "call": "NameEdited"}}}],
     "children": [
       {"name": "TextArea",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                 "pos": [0, 0], "size": [-40, -20]},
        "components": [{"type": "RectMask"}],
        "children": [
          {"name": "Placeholder",
           "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                    "pos": [0, 0], "size": [0, 0]},
           "components": [{"type": "TextLabel", "fields": {
              "text": "Your name", "fontSize": 48, "alignment": 3,
              "color": {"color": "#8a8a8a"}}}]},
          {"name": "Text",
           "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                    "pos": [0, 0], "size": [0, 0]},
           "components": [{"type": "TextLabel", "fields": {
              "fontSize": 48, "alignment": 3, "color": {"color": "#202020"}}}]}]}]},
    {"name": "Elsewhere",
     "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
              "pos": [0, -600], "size": [300, 120]},
     "components": [{"type": "Graphic"}]},
    {"name": "Form", "components": [{"type": "NameForm"}]}]}]})";

// What a dialog's controller does with the field: its operations, bound in the scene, read it.
class NameForm : public platform::Component {
 public:
  // Binds the name that the scene's onEndEdit calls; the two strings must match.
  static void DeclareFields(platform::Fields<NameForm>& f) {
    f.Operation("NameEdited", &NameForm::NameEdited);
  }
  void NameEdited() {
    // Form and NameField are both children of Canvas, so the lookup goes through the parent. The
    // text is read at the moment of the call, so the field must hold its final text before it
    // reports the end of the edit.
    edited.push_back(gameObject().parent()->Find("NameField")->GetComponent<InputField>()->text());
  }
  std::vector<std::string> edited;
};

// Loads the scene above, then drives the field by injecting input and running a frame, since
// injected events are handled there. Changes and ends of edits are recorded in order through
// listeners, beside the scene's own NameForm, so a test can check how often each was reported as
// well as the text.
class UiInputField : public ::testing::Test {
 protected:
  // The field is 600 wide around x 540, so it spans 240 to 840 and this point is well inside it.
  static constexpr glm::vec2 kOnField{300, 960};
  // The button's centre: 600 below the screen's middle at y 960.
  static constexpr glm::vec2 kElsewhere{540, 360};
  // TextArea is the field's 600 less 40, so 560 wide: 280 to each side of the centre, from 260 to
  // 820.
  static constexpr float kViewportLeft = 540 - 280;
  static constexpr float kViewportRight = 540 + 280;

  UiInputField() {
    // Input state belongs to no engine object, so it is cleared before and after each test;
    // otherwise focus, text entry or clipboard could carry over.
    input::Reset();
    // Component types have to be registered before the scene loads, because the scene names them
    // as strings.
    platform::ui::RegisterUiComponents(engine_.Registry());
    engine_.Registry().Register<NameForm>("NameForm");
    engine_.LoadSceneFromText("Field", kScene);
    field_ = engine_.Find("Canvas/NameField")->GetComponent<InputField>();
    text_ = engine_.Find("Canvas/NameField/TextArea/Text")->GetComponent<TextLabel>();
    placeholder_ = engine_.Find("Canvas/NameField/TextArea/Placeholder")->GetComponent<TextLabel>();
    field_->AddOnValueChanged([this](const std::string& text) { changes_.push_back(text); });
    field_->AddOnEndEdit([this](const std::string& text) { ended_.push_back(text); });
    engine_.RunFrame();
  }
  ~UiInputField() override { input::Reset(); }

  // Press and release go into the same frame, with no movement between them, so this is a tap and
  // not a drag.
  void Tap(glm::vec2 point) {
    input::InjectPress(point);
    input::InjectRelease(point);
    engine_.RunFrame();
  }
  void Type(const std::string& text) {
    input::InjectText(text);
    engine_.RunFrame();
  }
  void Key(EditKey key, bool shift = false) {
    input::InjectEditKey(key, shift);
    engine_.RunFrame();
  }
  // The screen x of the caret stop before grapheme `index` of what the field shows.
  float ScreenXOfText(float labelX) const {
    // The canvas fits this screen at scale 1, so the world x obtained from the label's local x is
    // already in pixels.
    auto& t = text_->gameObject().transform();
    return glm::vec2(t.WorldMatrix() * glm::vec4(labelX, 0, 0, 1)).x;
  }

  // Before the engine: the field's end of edit is heard as the engine takes it down.
  std::vector<std::string> changes_;
  std::vector<std::string> ended_;
  platform::Engine engine_;
  platform::ui::UiSystem ui_{engine_, {1080, 1920}};
  InputField* field_ = nullptr;
  TextLabel* text_ = nullptr;
  TextLabel* placeholder_ = nullptr;
};

TEST_F(UiInputField, APressFocusesTheFieldAndTurnsTextEntryOnAPressElsewhereEndsTheEdit) {
  EXPECT_FALSE(input::TextInputActive());
  Tap(kOnField);
  EXPECT_TRUE(field_->isFocused());
  EXPECT_TRUE(input::TextInputActive()) << "the on-screen keyboard shows";
  Type("A");
  Type("na");
  EXPECT_EQ(field_->text(), "Ana");
  EXPECT_EQ(text_->text(), "Ana");
  // One change is reported for each injected piece of text: "na" arrives as a single change, not
  // as two.
  EXPECT_EQ(changes_, (std::vector<std::string>{"A", "Ana"}));
  Tap(kElsewhere);
  EXPECT_FALSE(field_->isFocused());
  EXPECT_FALSE(input::TextInputActive()) << "the on-screen keyboard hides";
  EXPECT_EQ(ended_, std::vector<std::string>{"Ana"});
  EXPECT_EQ(engine_.Find("Canvas/Form")->GetComponent<NameForm>()->edited,
            std::vector<std::string>{"Ana"})
      << "the scene's action too";
  Type("x");
  EXPECT_EQ(field_->text(), "Ana") << "text goes only to a focused field";
}

// The second edit types nothing, yet its end is reported with the same "Bo". Hiding the field must
// end the edit at once: no frame runs between SetActive and the checks.
TEST_F(UiInputField, EnterOrHidingTheFieldEndsTheEditToo) {
  Tap(kOnField);
  Type("Bo");
  Key(EditKey::Enter);
  EXPECT_FALSE(field_->isFocused());
  EXPECT_FALSE(input::TextInputActive());
  Tap(kOnField);
  engine_.Find("Canvas/NameField")->SetActive(false);  // the dialog closes
  EXPECT_FALSE(input::TextInputActive());
  EXPECT_EQ(ended_, (std::vector<std::string>{"Bo", "Bo"}));
}

TEST_F(UiInputField, ThePlaceholderShowsOnlyWhileNothingIsTypedOrComposed) {
  EXPECT_TRUE(placeholder_->enabled());
  Tap(kOnField);
  input::InjectComposition("\xE3\x81\x8B", 1);  // an input method composes "ka"
  engine_.RunFrame();
  EXPECT_FALSE(placeholder_->enabled());
  EXPECT_EQ(text_->text(), "\xE3\x81\x8B");
  EXPECT_EQ(field_->text(), "") << "composed text is not the field's yet";
  EXPECT_TRUE(changes_.empty());
  // The finished text arrives and the composition is emptied within one frame, so the character
  // passes from composed to entered without being shown twice or not at all.
  input::InjectText("\xE3\x81\x8B");
  input::InjectComposition("", 0);
  engine_.RunFrame();
  EXPECT_EQ(field_->text(), "\xE3\x81\x8B");
  Key(EditKey::Backspace);
  // The field still has the focus here: the placeholder depends on the text being empty, not on
  // the focus.
  EXPECT_TRUE(placeholder_->enabled());
}

TEST_F(UiInputField, TheCompositionIsShownAtTheCaret) {
  field_->SetText("ab");
  Tap(kOnField);
  // Home and then Right put the caret at 1 wherever the tap landed, so the composed text belongs
  // between "a" and "b".
  Key(EditKey::Home);
  Key(EditKey::Right);
  input::InjectComposition("xy", 2);
  engine_.RunFrame();
  EXPECT_EQ(text_->text(), "axyb");
  input::InjectText("XY");
  engine_.RunFrame();
  EXPECT_EQ(field_->text(), "aXYb");
  // The caret was at 1 and two characters went in, so it stands at 3, before the "b".
  EXPECT_EQ(field_->editor().caret(), 3u);
}

TEST_F(UiInputField, PasteReplacesTheSelectionAndStopsAtTheScenesLimit) {
  input::SetClipboardText(Repeat("Lorem ipsum ", 1000));
  Tap(kOnField);
  Type("abc");
  Key(EditKey::Left, true);
  Key(EditKey::Left, true);
  EXPECT_EQ(field_->editor().SelectedText(), "bc");
  // With "bc" selected one character remains, so the scene's limit of 12 leaves room for 11:
  // exactly "Lorem ipsum", without the space that follows it in the clipboard.
  Key(EditKey::Paste);
  EXPECT_EQ(field_->text(), "aLorem ipsum");
  EXPECT_EQ(field_->editor().graphemeCount(), 12u);
  Key(EditKey::SelectAll);
  Key(EditKey::Cut);
  EXPECT_EQ(field_->text(), "");
  // Cut replaces the 12,000 characters that were on the clipboard with the selected text.
  EXPECT_EQ(input::ClipboardText(), "aLorem ipsum");
}

TEST_F(UiInputField, TheCaretStaysInViewAsTheTextGrowsPastTheField) {
  Tap(kOnField);
  // Twelve letters, as many as the scene's limit lets in, so none is dropped and the text is as
  // wide as it can get here.
  Type("WWWWWWWWWWWW");  // far wider than the field
  const auto& stopsEnd = text_->gameObject().transform().rect->anchoredPosition.x;
  EXPECT_LT(stopsEnd, 0.0f) << "scrolled left to show the end";
  // The text's right edge (where the caret is) is inside the viewport.
  float textRight = ScreenXOfText(text_->gameObject().transform().LocalRect().max.x);
  EXPECT_LE(textRight, kViewportRight + 1);
  // Together with the check above, the text's end must lie between 760 and 821. Scrolling too far
  // would fail here, and too little would fail above.
  EXPECT_GT(textRight, kViewportRight - 60);
  Key(EditKey::Home);
  EXPECT_EQ(text_->gameObject().transform().rect->anchoredPosition.x, 0.0f);
}

TEST_F(UiInputField, APressPlacesTheCaretAndADragSelects) {
  field_->SetText("abcdef");
  engine_.RunFrame();
  Tap({kViewportLeft + 1, 960});
  EXPECT_EQ(field_->editor().caret(), 0u);
  // Press, move and release each get a frame of their own, so the field sees a drag from x 261 to
  // x 819, nearly the whole viewport.
  input::InjectPress({kViewportLeft + 1, 960});
  engine_.RunFrame();
  input::InjectMove({kViewportRight - 1, 960});
  engine_.RunFrame();
  input::InjectRelease({kViewportRight - 1, 960});
  engine_.RunFrame();
  EXPECT_EQ(field_->editor().SelectedText(), "abcdef");
}

TEST_F(UiInputField, RightToLeftTextStartsAtTheRightAndItsArrowsFollowTheScreen) {
  Tap(kOnField);
  Type(kShalom);
  // The remainder by 3 is the horizontal column. The scene sets 3, which gives 0 for left; typing
  // Hebrew must turn it to 2.
  EXPECT_EQ(static_cast<int>(text_->alignment()) % 3, 2) << "right-aligned, its start edge";
  // The caret after the last letter stands left of where the first letter begins.
  Key(EditKey::Home);
  Key(EditKey::Left);  // forward in reading order: one letter in
  EXPECT_EQ(field_->editor().caret(), 1u);
  // A press at the viewport's right edge puts the caret before the first letter.
  Tap({kViewportRight - 1, 960});
  EXPECT_EQ(field_->editor().caret(), 0u);
  // x 420 lies left of the word, and the nearest caret stop there is the one after the fourth
  // letter.
  Tap({kViewportRight - 400, 960});
  EXPECT_EQ(field_->editor().caret(), 4u) << "left of the word is its end";
}

}  // namespace

// Without the focus the field asks for no timed update. With it, it names a time later than now
// and at most one blink interval away, so the engine can rest between blinks without missing one.
TEST_F(UiInputField, AnUnfocusedFieldFollowsStateAndAFocusedOneWakesForItsCaretBlink) {
  EXPECT_EQ(field_->UpdateIdleUntil(), platform::Component::kUpdateFollowsState);
  Tap(kOnField);
  // The caret turns at every half second of focus: the frame after that must run.
  const int64_t now = engine_.Time().realNanos;
  const int64_t wake = field_->UpdateIdleUntil();
  EXPECT_GT(wake, now);
  EXPECT_LE(wake, now + platform::SecondsToNanos(InputField::kCaretBlinkSeconds));
  Tap(kElsewhere);
  EXPECT_EQ(field_->UpdateIdleUntil(), platform::Component::kUpdateFollowsState);
}

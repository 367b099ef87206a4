#pragma once
// A one-line text entry field. In a scene:
//
//   Field (InputField, and a background Image that takes the press)
//     TextArea (the viewport: clipped to its rectangle, a RectMask is added when missing)
//       Placeholder (TextLabel, shown while the field is empty)
//       Text (TextLabel: the field lays it out, scrolls it and draws the caret on it)
//
// Focus comes with a press on the field (or Focus()) and goes with a press elsewhere, Enter,
// hiding the field or Unfocus(); while focused the platform's text entry is on (Android shows
// its on-screen keyboard). The caret, the selection, backspace and delete move by whole
// user-perceived characters, which the character limit counts too. An input method's text
// being composed is shown at the caret, underlined, until it is committed. Shift with the
// arrows, Home and End, or a drag, selects; Ctrl+A selects all; Ctrl+C, X and V copy, cut and
// paste. Right-to-left text sits at the field's start edge (the right) and its arrows follow
// the screen.

#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/text_label.h"
#include "platform/ui/editable_text.h"
#include "platform/ui/focus_events.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

// What the field accepts and how it shows it.
enum class ContentType : int32_t {
  Standard = 0,  // any text, shown as typed, no auto-correction
};

class InputFieldOverlay;

class InputField : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
 public:
  using Listener = std::function<void(const std::string&)>;

  const std::string& text() const { return editor_.text(); }
  // Replaces the text (cut at the limit); no listener hears it, as nobody typed.
  void SetText(std::string_view utf8);
  // User-perceived characters; 0: no limit.
  int32_t characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int32_t limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type) { contentType_ = type; }

  // After every change the user makes (typing, deleting, pasting): the scene's action
  // "onValueChanged" (an operation that reads text()), then the listeners added here.
  void AddOnValueChanged(Listener listener) { onValueChanged_.push_back(std::move(listener)); }
  // When the field loses the focus (Enter, a press elsewhere, the field hidden or destroyed):
  // the scene's action "onEndEdit", then the listeners added here.
  void AddOnEndEdit(Listener listener) { onEndEdit_.push_back(std::move(listener)); }

  bool isFocused() const { return focused_; }
  void Focus();
  void Unfocus();

  // The editing state (caret, selection), and the text an input method is composing.
  const EditableText& editor() const { return editor_; }
  const std::string& composition() const { return composition_; }
  // What the text label shows now: the text with the composition at the caret.
  std::string ShownText() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const input::Event& event) override;

  static void DeclareFields(Fields<InputField>& f) {
    f.Add("text", &InputField::initialText_)
        .Add("textComponent", &InputField::textComponent_)
        .Add("placeholder", &InputField::placeholder_)
        .Add("characterLimit", &InputField::characterLimit_)
        .Add("contentType", &InputField::contentType_)
        .Add("caretColor", &InputField::caretColor_)
        .Add("selectionColor", &InputField::selectionColor_)
        .Add("onValueChanged", &InputField::onValueChangedAction_)
        .Add("onEndEdit", &InputField::onEndEditAction_);
  }

  // Seconds the caret shows, then hides, while focused.
  static constexpr double kCaretBlinkSeconds = 0.5;

  // Unfocused it follows what is typed; focused, its caret blinks on its own.
  int64_t UpdateIdleUntil() const override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Changed();
  void Layout();
  // The grapheme index of the caret stop nearest to a screen point.
  size_t GraphemeAt(glm::vec2 screenPoint, const PointerEventData& data) const;
  bool RightToLeft() const;

  std::string initialText_;
  Ref<TextLabel> textComponent_;
  Ref<TextLabel> placeholder_;
  int32_t characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  Color caretColor_{0.1f, 0.1f, 0.1f, 1.0f};
  Color selectionColor_{0.35f, 0.55f, 0.95f, 0.45f};

  EditableText editor_;
  std::string composition_;
  int compositionCursor_ = 0;
  bool focused_ = false;
  bool layoutDirty_ = true;
  double blinkClock_ = 0.0;
  TextAlignment designAlignment_ = TextAlignment::MiddleLeft;
  Ref<InputFieldOverlay> overlay_;
  // The laid-out line: caret stops in the label's units from its left edge, and its width.
  std::vector<float> stops_;
  std::vector<glm::vec2> extents_;  // each grapheme's left and right edge, the same way
  float textWidth_ = 0.0f;
  float lineHeight_ = 0.0f;
  float textLeft_ = 0.0f;  // where the text starts in the label's own space
  float scroll_ = 0.0f;
  Action onValueChangedAction_;
  Action onEndEditAction_;
  std::vector<Listener> onValueChanged_;
  std::vector<Listener> onEndEdit_;
};

// Draws a field's selection and caret over its text; made by the field.
class InputFieldOverlay : public Graphic {
 public:
  void PopulateMesh(Mesh& mesh) const override { mesh = mesh_; }
  Mesh& mesh() { return mesh_; }

 private:
  Mesh mesh_;
};

}  // namespace platform::ui

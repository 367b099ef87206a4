/*
 * Keeps one line of editable text and turns it into a label, a scroll position and a mesh for
 * selection, underline and caret. Text, key and pointer handlers change the editor state or the
 * composition and set layoutDirty_; they draw nothing themselves. Update then runs Layout, which
 * measures the shown text again when needed and rebuilds the overlay. Pointer handlers map a press
 * to a caret index through the stops the last Layout left. Focus and Unfocus go through the event
 * system when there is one, and OnSelect and OnDeselect switch the platform's text entry.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/time.h"
#include "platform/ui/affine.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tree.h"
#include "platform/unicode.h"
#include "platform/video/text_measure.h"

namespace platform::ui {
namespace {

// Units of the label's space per screen pixel, from its world scale.
float WorldScale(const SceneObject& object) {
  Affine2 world = object.transform().WorldAffine();
  // Taking the length of the transformed up vector keeps rotation out of the result. Layout
  // multiplies the font size by it to get pixels.
  return glm::length(world.ApplyToVector({0.0f, 1.0f}));
}

// How many graphemes the first `codePoints` code points of a text cover.
size_t GraphemesOfCodePoints(std::string_view utf8, int codePoints) {
  // The composition's cursor counts code points but caret stops count graphemes. For "e" plus a
  // combining accent and a cursor of 2, the prefix is 3 bytes with boundaries 0 and 3, so the
  // result is 1.
  size_t bytes = 0;
  for (int i = 0; i < codePoints && bytes < utf8.size(); ++i) {
    bytes += unicode::DecodeUtf8(utf8, bytes).length;
  }
  std::vector<size_t> bounds = unicode::GraphemeBoundaries(utf8.substr(0, bytes));
  return bounds.size() - 1;
}

}  // namespace

void InputField::SetText(std::string_view utf8) {
  editor_.SetText(utf8);
  composition_.clear();
  layoutDirty_ = true;
}

void InputField::SetCharacterLimit(int32_t limit) {
  // Clamped before the cast, as a negative number would become a huge size_t.
  characterLimit_ = std::max(limit, 0);
  editor_.SetCharacterLimit(static_cast<size_t>(characterLimit_));
  layoutDirty_ = true;
}

std::string InputField::ShownText() const {
  if (composition_.empty()) return editor_.text();
  std::string shown = editor_.text();
  // The caret counts graphemes, while insert needs a byte position.
  shown.insert(editor_.ByteOffset(editor_.caret()), composition_);
  return shown;
}

bool InputField::RightToLeft() const {
  return unicode::IsRightToLeft(ShownText());
}

void InputField::Focus() {
  if (UiSystem* ui = UiSystem::CurrentOrNull()) {
    ui->events().SetSelected(&gameObject());
  } else if (!focused_) {
    OnSelect();
  }
}

void InputField::Unfocus() {
  UiSystem* ui = UiSystem::CurrentOrNull();
  if (ui && ui->events().selected() == &gameObject()) ui->events().SetSelected(nullptr);
  // SetSelected may already have led to OnDeselect, which clears focused_. The test keeps the end
  // of editing from being announced twice.
  if (focused_) OnDeselect();
}

void InputField::Awake() {
  // The scene writes characterLimit_ directly, so the editor learns it here, before the initial
  // text goes in. Text set before Awake wins over the initial text.
  editor_.SetCharacterLimit(static_cast<size_t>(std::max(characterLimit_, 0)));
  if (editor_.text().empty() && !initialText_.empty()) editor_.SetText(initialText_);
  TextLabel* label = textComponent_.get();
  if (!label) return;
  // Layout overwrites the label's alignment for right-to-left text, so the scene's choice is kept
  // here to start from on each pass.
  designAlignment_ = label->alignment();
  SceneObject& text = label->gameObject();
  if (SceneObject* viewport = text.parent(); viewport && !viewport->GetComponent<RectMask>()) {
    viewport->AddComponent<RectMask>();
  }
  SceneObject& caret = Engine::Current().CreateObject("Caret", &text);
  RectLayout& rect = caret.transform().EnsureRect();
  // Stretched over the whole text rectangle, the overlay can use the label's own coordinates for
  // its quads.
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = {0.0f, 0.0f};
  auto& overlay = caret.AddComponent<InputFieldOverlay>();
  overlay.SetRaycastTarget(false);
  overlay_ = caret.GetComponentRef<InputFieldOverlay>();
}

void InputField::OnDisable() {
  // A hidden field hears no deselection (it is no longer enabled): it lets go itself.
  UiSystem* ui = UiSystem::CurrentOrNull();
  if (ui && ui->events().selected() == &gameObject()) ui->events().SetSelected(nullptr);
  if (focused_) OnDeselect();
}

void InputField::OnSelect() {
  focused_ = true;
  blinkClock_ = 0.0;
  layoutDirty_ = true;
  Rect area =
      WorldBounds(gameObject().transform().WorldMatrix(), gameObject().transform().LocalRect());
  input::StartTextInput({area.min.x, area.min.y, area.size().x, area.size().y});
}

void InputField::OnDeselect() {
  focused_ = false;
  composition_.clear();
  // Moving to the present caret without extending drops the selection.
  editor_.MoveTo(editor_.caret(), false);
  layoutDirty_ = true;
  input::StopTextInput();
  onEndEditAction_();
  std::string text = editor_.text();
  // The loop runs over a copy, so a listener may add others meanwhile. The text is copied too, so
  // a listener that calls SetText does not alter what the next one hears.
  for (auto listeners = onEndEdit_; auto& listener : listeners) listener(text);
}

void InputField::Changed() {
  layoutDirty_ = true;
  blinkClock_ = 0.0;
  onValueChangedAction_();
  std::string text = editor_.text();
  for (auto listeners = onValueChanged_; auto& listener : listeners) listener(text);
}

void InputField::OnTextInput(const input::Event& event) {
  using input::EditKey;
  using input::EventKind;
  blinkClock_ = 0.0;
  layoutDirty_ = true;
  if (event.kind == EventKind::Text) {
    // Committed text takes the composition's place; left in, both would be shown.
    composition_.clear();
    if (editor_.Insert(event.text)) Changed();
    return;
  }
  if (event.kind == EventKind::Composition) {
    // Composing replaces a selection, as typing does.
    if (!event.text.empty() && editor_.HasSelection() && editor_.Insert("")) Changed();
    composition_ = event.text;
    compositionCursor_ = event.cursor;
    return;
  }
  if (event.kind != EventKind::EditKey) return;
  // The arrows follow the screen: in right-to-left text the left arrow goes forward.
  int forward = RightToLeft() ? -1 : 1;
  switch (event.key) {
    case EditKey::Left:
      // In right-to-left text forward is -1, so Left moves by +1, towards the end of the text.
      editor_.MoveBy(-forward, event.shift);
      break;
    case EditKey::Right:
      editor_.MoveBy(forward, event.shift);
      break;
    case EditKey::Home:
      editor_.MoveTo(0, event.shift);
      break;
    case EditKey::End:
      editor_.MoveTo(editor_.graphemeCount(), event.shift);
      break;
    case EditKey::Backspace:
      if (editor_.Backspace()) Changed();
      break;
    case EditKey::Delete:
      if (editor_.Delete()) Changed();
      break;
    case EditKey::Enter:
      Unfocus();
      break;
    case EditKey::SelectAll:
      editor_.SelectAll();
      break;
    case EditKey::Copy:
      // Without a selection the clipboard keeps what it had.
      if (editor_.HasSelection()) input::SetClipboardText(editor_.SelectedText());
      break;
    case EditKey::Cut:
      if (editor_.HasSelection()) {
        input::SetClipboardText(editor_.SelectedText());
        if (editor_.Insert("")) Changed();
      }
      break;
    case EditKey::Paste:
      if (editor_.Insert(input::ClipboardText())) Changed();
      break;
  }
}

size_t InputField::GraphemeAt(glm::vec2 screenPoint, const PointerEventData& data) const {
  TextLabel* label = textComponent_.get();
  if (!label || stops_.empty()) return editor_.caret();
  auto local =
      ScreenPointToLocalPointInRectangle(label->gameObject(), screenPoint, data.eventCamera.get());
  if (!local) return editor_.caret();
  size_t nearest = 0;
  for (size_t i = 1; i < stops_.size(); ++i) {
    // All stops are compared because they need not ascend in text of mixed direction. On a tie the
    // earlier stop wins.
    if (std::abs(textLeft_ + stops_[i] - local->x) <
        std::abs(textLeft_ + stops_[nearest] - local->x)) {
      nearest = i;
    }
  }
  // Stops past the caret include the composition's.
  size_t caret = editor_.caret();
  // There is one stop more than there are shown graphemes. With 5 committed graphemes, the caret
  // at 2 and 3 composing, stops_ holds 9, so composing is 3: stop 4 lies in the composition and
  // gives 2, stop 7 gives 4.
  size_t composing = stops_.size() - 1 - editor_.graphemeCount();
  if (nearest <= caret) return nearest;
  return nearest < caret + composing ? caret : nearest - composing;
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  if (!focused_) Focus();
  editor_.MoveTo(GraphemeAt(eventData.position, eventData), false);
  blinkClock_ = 0.0;
  layoutDirty_ = true;
}

void InputField::OnBeginDrag(PointerEventData&) {}

void InputField::OnDrag(PointerEventData& eventData) {
  // Extending keeps the anchor the press set, so the selection runs from there to the pointer.
  editor_.MoveTo(GraphemeAt(eventData.position, eventData), true);
  blinkClock_ = 0.0;
  layoutDirty_ = true;
}

int64_t InputField::UpdateIdleUntil() const {
  if (!focused_) return kUpdateFollowsState;
  // With the clock at 1.2 s, 0.2 s of the current half-second phase have passed and the next
  // toggle is 0.3 s away.
  const double untilToggle = kCaretBlinkSeconds - std::fmod(blinkClock_, kCaretBlinkSeconds);
  return Engine::Current().Time().realNanos + SecondsToNanos(untilToggle);
}

void InputField::Update() {
  // Unscaled time keeps the caret blinking while game time is slowed or stopped.
  blinkClock_ += time::UnscaledDeltaTime();
  Layout();
}

void InputField::Layout() {
  TextLabel* label = textComponent_.get();
  if (!label) return;
  SceneObject& text = label->gameObject();
  std::string shown = ShownText();
  if (TextLabel* placeholder = placeholder_.get()) placeholder->SetEnabled(shown.empty());

  float fontSize = std::max(label->fontSize(), 1.0f);
  // Measured at the size the display rasterises the label, so that the caret meets the glyphs.
  int pixels = std::max(1, static_cast<int>(std::ceil(fontSize * WorldScale(text) - 1e-3f)));
  // Converts measured pixels back to label units: font size 20 at scale 1.5 is measured at 30
  // pixels, perUnit is 1.5, and a stop at 45 pixels lands at 30 units.
  float perUnit = static_cast<float>(pixels) / fontSize;
  if (layoutDirty_ || label->text() != shown) {
    label->SetText(shown);
    video::CaretStops measured = video::MeasureLine(label->font(), pixels, shown);
    stops_.resize(measured.x.size());
    for (size_t i = 0; i < stops_.size(); ++i)
      stops_[i] = static_cast<float>(measured.x[i]) / perUnit;
    extents_.resize(measured.graphemes.size());
    for (size_t i = 0; i < extents_.size(); ++i) {
      extents_[i] = glm::vec2(static_cast<float>(measured.graphemes[i].left),
                              static_cast<float>(measured.graphemes[i].right)) /
                    perUnit;
    }
    textWidth_ = static_cast<float>(measured.width) / perUnit;
    lineHeight_ = static_cast<float>(measured.height) / perUnit;
    layoutDirty_ = false;
  }

  // The label is as wide as its text and slides under the viewport to keep the caret in view.
  int column = static_cast<int>(designAlignment_) % 3;
  int row = static_cast<int>(designAlignment_) / 3;
  if (RightToLeft() && column == 0) column = 2;  // the start edge of right-to-left text
  label->SetAlignment(static_cast<TextAlignment>(row * 3 + column));
  float viewport = text.transform().ParentRect().size().x;
  float caretWidth = std::max(2.0f, fontSize * 0.06f);
  // Leaves room for a caret after the last glyph. With a viewport of 200, text of 250 and a caret
  // 2 wide, the label is 252 wide and a caret at the end scrolls it by 52.
  float width = std::max(viewport, textWidth_ + caretWidth);
  textLeft_ = column == 0 ? 0.0f : column == 1 ? (width - textWidth_) * 0.5f : width - textWidth_;
  size_t caretStop = editor_.caret();
  if (!composition_.empty()) {
    caretStop += GraphemesOfCodePoints(composition_, compositionCursor_);
  }
  caretStop = std::min(caretStop, stops_.size() - 1);
  float caretX = textLeft_ + stops_[caretStop];
  if (width <= viewport) {
    scroll_ = 0.0f;
  } else {
    // The line moves only when the caret would leave the view. The clamp below closes the gap at
    // the end after text is deleted.
    if (caretX - caretWidth < scroll_) scroll_ = caretX - caretWidth;
    if (caretX + caretWidth > scroll_ + viewport) scroll_ = caretX + caretWidth - viewport;
    scroll_ = std::clamp(scroll_, 0.0f, width - viewport);
  }
  RectLayout& rect = text.transform().EnsureRect();
  // Anchor and pivot on the left edge make the x position simply minus the scroll; the vertical
  // placement stays as the scene set it.
  rect.anchorMin.x = rect.anchorMax.x = 0.0f;
  rect.pivot.x = 0.0f;
  rect.sizeDelta.x = width;
  rect.anchoredPosition.x = -scroll_;

  InputFieldOverlay* overlay = overlay_.get();
  if (!overlay) return;
  overlay->gameObject().transform().EnsureRect().pivot = rect.pivot;
  Mesh& mesh = overlay->mesh();
  mesh.Clear();
  Rect box = text.transform().LocalRect();
  float lineHeight = std::min(box.size().y, lineHeight_ > 0 ? lineHeight_ : fontSize * 1.2f);
  float top = row == 0   ? box.max.y
              : row == 1 ? box.center().y + lineHeight * 0.5f
                         : box.min.y + lineHeight;
  float bottom = top - lineHeight;
  // Spans of graphemes [begin, end): one quad per stretch that is contiguous on screen.
  auto addSpans = [&](size_t begin, size_t end, float low, float high, const Color& color) {
    // A high end below the low end means no span is open yet.
    float spanLow = 0.0f;
    float spanHigh = -1.0f;
    for (size_t i = begin; i < end && i < extents_.size(); ++i) {
      float a = textLeft_ + extents_[i].x;
      float b = textLeft_ + extents_[i].y;
      // Joins neighbours on either side, with half a unit of slack for rounding. Edges 0 to 10, 10
      // to 18 and 40 to 50 give two quads, 0 to 18 and 40 to 50.
      bool touches = spanHigh >= spanLow && a <= spanHigh + 0.5f && b >= spanLow - 0.5f;
      if (touches) {
        spanLow = std::min(spanLow, a);
        spanHigh = std::max(spanHigh, b);
        continue;
      }
      if (spanHigh > spanLow) mesh.AddQuad(Rect{{spanLow, low}, {spanHigh, high}}, color);
      spanLow = a;
      spanHigh = b;
    }
    if (spanHigh > spanLow) mesh.AddQuad(Rect{{spanLow, low}, {spanHigh, high}}, color);
  };
  if (editor_.HasSelection() && composition_.empty()) {
    addSpans(editor_.selectionBegin(), editor_.selectionEnd(), bottom, top, selectionColor_);
  }
  if (!composition_.empty()) {
    size_t composing = stops_.size() - 1 - editor_.graphemeCount();
    float thickness = std::max(1.5f, fontSize * 0.05f);
    addSpans(editor_.caret(), editor_.caret() + composing, bottom, bottom + thickness,
             label->color());
  }
  // Visible in the first half of each cycle: at 0.3 s it shows, at 0.7 s it does not. Resetting
  // the clock on input therefore shows the caret at once.
  bool caretOn = focused_ && std::fmod(blinkClock_, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  if (caretOn && !editor_.HasSelection()) {
    mesh.AddQuad(Rect{{caretX - caretWidth * 0.5f, bottom}, {caretX + caretWidth * 0.5f, top}},
                 caretColor_);
  }
}

}  // namespace platform::ui

#pragma once
// The editing model of a one-line text field: UTF-8 text with a caret and a selection that
// always sit between whole user-perceived characters (grapheme clusters), never inside an
// emoji or between a letter and its accent. Typing and pasting replace the selection and are
// cut at the character limit; line breaks and control characters never enter.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class EditableText {
 public:
  const std::string& text() const { return text_; }
  // Replaces the text (cut at the limit, made well-formed), caret at its end, nothing selected.
  void SetText(std::string_view utf8);

  // In user-perceived characters; 0: no limit.
  size_t characterLimit() const { return limit_; }
  void SetCharacterLimit(size_t limit);
  size_t graphemeCount() const { return bounds_.size() - 1; }

  // Caret and selection anchor as grapheme indices (0 .. graphemeCount()); the selection runs
  // between them.
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  size_t selectionBegin() const { return std::min(caret_, anchor_); }
  size_t selectionEnd() const { return std::max(caret_, anchor_); }
  std::string SelectedText() const;
  // Byte offset in text() of a grapheme index.
  size_t ByteOffset(size_t grapheme) const { return bounds_[std::min(grapheme, graphemeCount())]; }

  // Moves the caret to a grapheme index; with `extend` the anchor stays (a shift-move or drag).
  void MoveTo(size_t grapheme, bool extend);
  void MoveBy(int graphemes, bool extend);
  void SelectAll();

  // Replaces the selection with `utf8` (typed or pasted), as much of it as the limit leaves
  // room for; true if the text changed.
  bool Insert(std::string_view utf8);
  // Deletes the selection, or else the character before (backspace) / after (delete) the caret.
  bool Backspace();
  bool Delete();

 private:
  void Reindex();
  bool EraseSelection();

  std::string text_;
  std::vector<size_t> bounds_{0};  // grapheme boundaries of text_, in bytes
  size_t limit_ = 0;
  size_t caret_ = 0;
  size_t anchor_ = 0;
};

}  // namespace platform::ui

#include "platform/ui/editable_text.h"

#include <algorithm>

#include "platform/unicode.h"

namespace platform::ui {
namespace {

// What may enter a one-line field: well-formed UTF-8 without control characters; line breaks
// and tabs of a pasted text become spaces.
std::string OneLine(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unicode::DecodedCodePoint d = unicode::DecodeUtf8(utf8, i);
    char32_t c = d.codePoint;
    if (c == U'\n' || c == U'\t' || c == 0x2028 || c == 0x2029) {
      if (out.empty() || out.back() != ' ') out.push_back(' ');
    } else if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F)) {
      if (d.wellFormed) {
        out.append(utf8.substr(i, d.length));
      } else {
        unicode::AppendUtf8(out, c);
      }
    }
    i += d.length;
  }
  return out;
}

}  // namespace

void EditableText::Reindex() {
  bounds_ = unicode::GraphemeBoundaries(text_);
  if (limit_ > 0 && graphemeCount() > limit_) {
    text_.resize(bounds_[limit_]);
    bounds_.resize(limit_ + 1);
  }
  caret_ = std::min(caret_, graphemeCount());
  anchor_ = std::min(anchor_, graphemeCount());
}

void EditableText::SetText(std::string_view utf8) {
  text_ = OneLine(utf8);
  Reindex();
  caret_ = anchor_ = graphemeCount();
}

void EditableText::SetCharacterLimit(size_t limit) {
  limit_ = limit;
  Reindex();
}

std::string EditableText::SelectedText() const {
  size_t begin = ByteOffset(selectionBegin());
  return text_.substr(begin, ByteOffset(selectionEnd()) - begin);
}

void EditableText::MoveTo(size_t grapheme, bool extend) {
  caret_ = std::min(grapheme, graphemeCount());
  if (!extend) anchor_ = caret_;
}

void EditableText::MoveBy(int graphemes, bool extend) {
  // Without shift, an arrow collapses a selection to its side first, as text fields do.
  if (!extend && HasSelection()) {
    MoveTo(graphemes < 0 ? selectionBegin() : selectionEnd(), false);
    return;
  }
  long target = static_cast<long>(caret_) + graphemes;
  MoveTo(static_cast<size_t>(std::max(target, 0L)), extend);
}

void EditableText::SelectAll() {
  anchor_ = 0;
  caret_ = graphemeCount();
}

bool EditableText::EraseSelection() {
  if (!HasSelection()) return false;
  size_t begin = ByteOffset(selectionBegin());
  text_.erase(begin, ByteOffset(selectionEnd()) - begin);
  caret_ = anchor_ = selectionBegin();
  Reindex();
  return true;
}

bool EditableText::Insert(std::string_view utf8) {
  std::string piece = OneLine(utf8);
  size_t selected = selectionEnd() - selectionBegin();
  if (limit_ > 0) {
    // Only as many characters as there is room for are looked at: a pasted book costs no
    // more than a pasted name.
    size_t room = limit_ - std::min(limit_, graphemeCount() - selected);
    std::vector<size_t> pieceBounds = unicode::GraphemeBoundaries(piece, room);
    piece.resize(pieceBounds.back());
  }
  if (piece.empty()) return EraseSelection();
  EraseSelection();
  size_t at = ByteOffset(caret_);
  text_.insert(at, piece);
  size_t end = at + piece.size();
  Reindex();
  // The caret after what was inserted; should the piece have joined its neighbour into one
  // character, after that character.
  auto after = std::lower_bound(bounds_.begin(), bounds_.end(), std::min(end, text_.size()));
  caret_ = anchor_ = static_cast<size_t>(after - bounds_.begin());
  return true;
}

bool EditableText::Backspace() {
  if (EraseSelection()) return true;
  if (caret_ == 0) return false;
  anchor_ = caret_ - 1;
  return EraseSelection();
}

bool EditableText::Delete() {
  if (EraseSelection()) return true;
  if (caret_ == graphemeCount()) return false;
  anchor_ = caret_ + 1;
  return EraseSelection();
}

}  // namespace platform::ui

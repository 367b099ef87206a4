#pragma once
// A line of text on screen.

#include <string>

#include "platform/component.h"
#include "platform/component_registry.h"

namespace platform {

class TextLabel : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  static void DeclareFields(Fields<TextLabel>& f) { f.Add("text", &TextLabel::text_); }

 private:
  std::string text_;
};

}  // namespace platform

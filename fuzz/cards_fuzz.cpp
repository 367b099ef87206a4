// libFuzzer target: the card catalogue loader must either give a catalogue that can deal two
// draw piles or refuse the text with std::invalid_argument, never crash or throw anything else.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/cards_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const Fenzo::CardsData> catalogue;
  try {
    catalogue = Fenzo::CardsData::FromJson(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  if (!catalogue || catalogue->cardsData().size() < Fenzo::CardsData::kMinimumCards) {
    __builtin_trap();
  }
  return 0;
}

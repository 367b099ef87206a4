#pragma once
// The seven one-shot effects, dry and unlevelled; main.cpp levels and writes them.

#include "tools/synth/dsp.h"

namespace synth {

Mono ButtonTap();
Mono RightCardDrop();
Mono WrongCardDrop();
Mono CardSlide();      // a single card starts moving
Mono CardSlideLong();  // the three-card deal
Mono GameWon();
Mono GameFail();

}  // namespace synth

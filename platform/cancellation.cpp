#include "platform/cancellation.h"

#include <algorithm>

namespace platform {

void CancellationSource::Cancel() {
  if (state_->cancelled) return;
  state_->cancelled = true;
  // Callbacks may register or reset others; run a snapshot and skip the ones reset meanwhile.
  auto slots = std::move(state_->slots);
  state_->slots.clear();
  for (auto& slot : slots) {
    if (!slot->live) continue;
    slot->live = false;
    auto callback = std::move(slot->callback);
    callback();
  }
}

CancellationRegistration::CancellationRegistration(const CancellationToken& token,
                                                   std::function<void()> callback) {
  if (!token.state_) return;
  if (token.state_->cancelled) {
    callback();
    return;
  }
  slot_ = std::make_shared<detail::CancellationState::Slot>();
  slot_->callback = std::move(callback);
  auto& slots = token.state_->slots;
  // Drop slots of registrations that are gone, so a long-lived token does not grow; doing it
  // only when the count doubles keeps registration cheap.
  if (slots.size() >= 16 && (slots.size() & (slots.size() - 1)) == 0) {
    std::erase_if(slots, [](const auto& s) { return !s->live; });
  }
  slots.push_back(slot_);
}

void CancellationRegistration::Reset() {
  if (slot_) {
    slot_->live = false;
    slot_->callback = nullptr;
    slot_.reset();
  }
}

}  // namespace platform

#include "util/delayed_call.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace ExtensionUtils {
namespace {

// The sequences InvokeDelayed started on one component. The component is held weakly, so a
// destroyed one is recognised even if a new component later takes its address.
struct PendingCalls {
  std::weak_ptr<platform::Component> owner;
  std::vector<platform::SequenceHandle> handles;
};

std::vector<PendingCalls>& Ledger() {
  static std::vector<PendingCalls> ledger;
  return ledger;
}

std::vector<PendingCalls>::iterator FindEntry(const platform::Component* instance) {
  auto& ledger = Ledger();
  return std::find_if(ledger.begin(), ledger.end(),
                      [&](const PendingCalls& e) { return e.owner.lock().get() == instance; });
}

platform::Sequence WaitThenCall(std::function<void()> callback, double delay) {
  co_await platform::WaitForSeconds{delay};
  if (callback) callback();
}

}  // namespace

platform::SequenceHandle InvokeDelayed(platform::Component* instance,
                                       std::function<void()> callback, float delay) {
  if (!instance) return {};
  platform::SequenceHandle handle =
      instance->StartSequence(WaitThenCall(std::move(callback), delay));
  if (!handle) return {};

  auto& ledger = Ledger();
  std::erase_if(ledger, [](const PendingCalls& e) { return e.owner.expired(); });
  auto entry = FindEntry(instance);
  if (entry == ledger.end()) {
    ledger.push_back(PendingCalls{instance->weak_from_this(), {}});
    entry = std::prev(ledger.end());
  }
  // Calls that ran or were stopped some other way need no cancelling.
  const auto& sequences = platform::Engine::Current().Sequences();
  std::erase_if(entry->handles,
                [&](platform::SequenceHandle h) { return !sequences.IsRunning(h); });
  entry->handles.push_back(handle);
  return handle;
}

void CancelInvokeDelayed(platform::Component* instance) {
  platform::log::Write("CancelInvokeDelayed");
  if (!instance) return;
  auto entry = FindEntry(instance);
  if (entry == Ledger().end()) return;
  // Taken out first: freeing a stopped call frees its callback, whose captures may run code.
  std::vector<platform::SequenceHandle> handles = std::move(entry->handles);
  Ledger().erase(entry);
  for (auto handle : handles) instance->StopSequence(handle);
}

}  // namespace ExtensionUtils

#pragma once
// Delayed calls of ExtensionUtils: a callback run on a component after seconds of game time.

#include <functional>

#include "platform/component.h"
#include "platform/sequence.h"

namespace ExtensionUtils {

// Starts on `instance` a frame-stepped sequence that waits `delay` seconds of scaled game time
// (standing still while the time scale is 0) and then calls `callback` if it is set. The call
// dies with the component, or when its object is hidden. Without an instance nothing happens
// and the handle is empty.
platform::SequenceHandle InvokeDelayed(platform::Component* instance,
                                       std::function<void()> callback, float delay);

// Logs "CancelInvokeDelayed", then stops every call InvokeDelayed started on `instance` that
// has not run yet. The component's other sequences go on.
void CancelInvokeDelayed(platform::Component* instance);

}  // namespace ExtensionUtils

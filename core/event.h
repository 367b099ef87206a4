#pragma once
// A multicast callback list, raised synchronously. Handlers are removed by the id that Add
// returned; raising runs the handlers present when it began.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Fenzo {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = uint64_t;

  HandlerId Add(Handler handler) {
    HandlerId id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  // Removing an id that was never added changes nothing.
  void Remove(HandlerId id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  void Raise(Args... args) const {
    auto handlers = handlers_;
    for (auto& [id, handler] : handlers) handler(args...);
  }
  size_t HandlerCount() const { return handlers_.size(); }

 private:
  std::vector<std::pair<HandlerId, Handler>> handlers_;
  HandlerId nextId_ = 1;
};

}  // namespace Fenzo

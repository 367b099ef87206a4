// The frame loop's own cost on the virtual clock: updates of many components, many sequences
// waiting for game seconds far ahead, and many real-time waits far ahead. Goal: at most 50 µs
// per frame with 1,000 of each.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/cancellation.h"
#include "platform/engine.h"
#include "platform/realtime.h"
#include "platform/sequence.h"
#include "platform/task.h"
#include "platform/time.h"

namespace {

constexpr double kFarAhead = 1e7;  // seconds; nothing in the measured frames comes due

// A component with the small per-frame work of a typical view: it reads the frame's duration.
class Ticker : public platform::Component {
 public:
  float elapsed = 0;

 protected:
  void Update() override { elapsed += platform::time::DeltaTime(); }
};

platform::Sequence WaitFarAhead() {
  co_await platform::WaitForSeconds{kFarAhead};
}

platform::Task<> DelayFarAhead(platform::CancellationToken token) {
  try {
    co_await platform::Delay(kFarAhead, token);
  } catch (const platform::OperationCanceled&) {
  }
}

// Args: updating objects, pending sequences, pending real-time waits.
void BM_RunFrame(benchmark::State& state) {
  platform::Engine engine({.virtualClock = true, .framesPerSecond = 60});
  const auto objects = state.range(0);
  const auto sequences = state.range(1);
  const auto waits = state.range(2);

  auto& holder = engine.CreateObject("Holder").AddComponent<Ticker>();
  for (int64_t i = 0; i < objects; ++i) {
    engine.CreateObject("Ticker").AddComponent<Ticker>();
  }
  for (int64_t i = 0; i < sequences; ++i) holder.StartSequence(WaitFarAhead());
  platform::CancellationSource source;
  for (int64_t i = 0; i < waits; ++i) DelayFarAhead(source.Token());
  engine.RunFrame();  // every component starts

  for (auto _ : state) engine.RunFrame();

  if (engine.Sequences().Count() != static_cast<size_t>(sequences) ||
      engine.Realtime().PendingCount() != static_cast<size_t>(waits)) {
    state.SkipWithError("pending work came due during the measurement");
  }
  state.counters["frames"] = static_cast<double>(engine.Time().frameCount);
}

BENCHMARK(BM_RunFrame)
    ->ArgNames({"objects", "sequences", "waits"})
    ->Args({1000, 1000, 1000})
    ->Args({1000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 0, 1000})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

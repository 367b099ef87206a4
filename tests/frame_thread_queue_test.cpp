// Actions posted from other threads run on the frame thread, in posting order, in the
// real-time phase of the next frame; one posted while the queue runs waits a frame.

#include "platform/frame_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/engine.h"

namespace {

TEST(FrameThreadQueue, ManyThreadsPostAndEveryActionRunsOnTheFrameThreadInItsThreadsOrder) {
  platform::Engine engine;
  auto queue = engine.FromOtherThreads();
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);
  bool allOnFrameThread = true;
  const auto frameThread = std::this_thread::get_id();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // t and i are captured as copies, because the loops have moved on by the time the action
        // runs. allOnFrameThread and seen need no lock as long as the actions run on the frame
        // thread alone. The four threads' actions may mix in any way; only the order within each
        // thread is checked.
        queue->Post([&, t, i] {
          allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
          seen[t].push_back(i);
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  engine.RunFrame();
  EXPECT_TRUE(allOnFrameThread);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST(FrameThreadQueue, WhatAnActionPostsRunsInTheNextFrame) {
  platform::Engine engine;
  auto queue = engine.FromOtherThreads();
  int runs = 0;
  queue->Post([&] {
    ++runs;
    // Posted from inside a running action, this waits for the next frame, so an action that posts
    // again cannot hold one frame for ever.
    queue->Post([&] { ++runs; });
  });
  engine.RunFrame();
  EXPECT_EQ(runs, 1);
  engine.RunFrame();
  EXPECT_EQ(runs, 2);
}

TEST(FrameThreadQueue, ARealTimeWaitDueThisFrameSeesWhatWasPostedBeforeIt) {
  platform::Engine engine;
  std::vector<int> order;
  // Posted first yet expected second, so the result shows the order of the two queues and not that
  // of the posts.
  engine.Realtime().Post([&] { order.push_back(2); });
  engine.FromOtherThreads()->Post([&] { order.push_back(1); });
  engine.RunFrame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace

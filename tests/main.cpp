#include <gtest/gtest.h>

#include "platform/kv_store.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through captures; echoing every line would drown the report.
  platform::log::SetEcho(false);
  // No test may touch the player's real preferences; tests that need a file point at their own.
  platform::UseInMemoryPreferencesForTests();
  return RUN_ALL_TESTS();
}

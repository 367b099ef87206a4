#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/kv_store.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through captures; echoing every line would drown the report.
  platform::log::SetEcho(false);
  // No test may touch the player's real preferences; tests that need a file point at their own.
  platform::UseInMemoryPreferences();
  // Tests are heard by nobody: a scene with a sound manager plays into silence unless a test
  // installs the recording back end.
  platform::audio::Install(platform::audio::MakeSilentBackend());
  return RUN_ALL_TESTS();
}

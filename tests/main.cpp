#include <gtest/gtest.h>

#include "platform/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through captures; echoing every line would drown the report.
  platform::log::SetEcho(false);
  return RUN_ALL_TESTS();
}

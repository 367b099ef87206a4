// Font files are read once per run and shared by every font cache; one that cannot be read is
// asked for again, so that a file that appears later is found.

#include "platform/video/font_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/assets.h"
#include "support/scratch_dir.h"

namespace {

TEST(FontBytesTest, ReadOnceAndSharedFromAnyThread) {
  test_support::ScratchDir dir;
  const std::string root = platform::assets::Root();
  platform::assets::SetRoot(dir.Path().string() + "/");
  EXPECT_EQ(platform::video::FontBytes("late.ttf"), nullptr);
  std::ofstream(dir / "late.ttf") << "font bytes";
  platform::video::ReadFontsAhead({"late.ttf"}).get();
  auto first = platform::video::FontBytes("late.ttf");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, "font bytes");
  EXPECT_EQ(platform::video::FontBytes("late.ttf"), first);  // the very same bytes
  platform::assets::SetRoot(root);
}

}  // namespace

// The sound of a real match, end to end: SDL's disk audio driver writes what a sound card would
// play into a file, and the deal's slides and landings must come out of it as sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/device_backend.h"
#include "support/match_fixture.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using test_support::ScopedEnv;

uintmax_t FileSize(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  return error ? 0 : size;
}

using MatchSoundTest = test_support::MatchFixture;

TEST_F(MatchSoundTest, TheDealIsHeardThroughTheSoundDevice) {
  test_support::ScratchDir dir;
  const fs::path output = dir / "device.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
  // The disk driver paces itself like a sound card; a few milliseconds per buffer keeps it short.
  ScopedEnv delay("SDL_DISKAUDIODELAY", "4");
  constexpr uintmax_t kWanted = 44100 * 2 * 2;  // a second of 16-bit stereo
  uintmax_t dealFrom = 0;
  {
    std::shared_ptr<platform::audio::Backend> device = platform::audio::OpenDevice();
    ASSERT_TRUE(device);
    platform::audio::ScopedBackend use(device);
    LoadMatch();
    // The device has been writing silence while the scene loaded, for as long as that took on
    // this machine: the deal is looked for in the second that follows it.
    dealFrom = FileSize(output) & ~uintmax_t{3};
    RunUntil(0.6);  // the three-card deal: slides, then landings
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FileSize(output) < dealFrom + kWanted && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(FileSize(output), dealFrom + kWanted);
  }  // the device closes here and the file is complete

  std::ifstream in(output, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(dealFrom));
  std::vector<int16_t> samples;
  int16_t sample = 0;
  while (samples.size() < kWanted / 2 && in.read(reinterpret_cast<char*>(&sample), sizeof sample))
    samples.push_back(sample);
  const auto loud =
      std::count_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 300; });
  // A tenth of a second of clearly audible sound at the least, and never clipped.
  EXPECT_GT(loud, 44100 * 2 / 10);
  const auto clipped = std::count_if(samples.begin(), samples.end(),
                                     [](int16_t s) { return s == 32767 || s == -32768; });
  EXPECT_EQ(clipped, 0) << "of " << samples.size() << " samples";
}

}  // namespace

#include "platform/audio/audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets.h"
#include "platform/audio/device_backend.h"
#include "platform/audio/music_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/log.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "tools/synth/wav.h"

namespace {

namespace fs = std::filesystem;
using platform::audio::MusicSource;
using platform::audio::RecordingBackend;
using platform::audio::ScopedBackend;
using Lines = std::vector<std::string>;

class MusicSourceTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingBackend> audio_ = std::make_shared<RecordingBackend>();
  ScopedBackend installed_{audio_};
};

TEST_F(MusicSourceTest, PlaysFromTheStartWithItsVolumeAndLoopSwitch) {
  MusicSource music("audio/theme.wav");
  music.SetVolume(0.5f);
  music.SetLoop(true);
  music.Play();
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  // Heard from the next start.
  music.SetLoop(false);
  music.Play();
  EXPECT_EQ(audio_->Lines(), (Lines{"volume 1 0.5", "play 1 audio/theme.wav 0.5 loop", "stop 1",
                                    "play 1 audio/theme.wav 0.5 once"}));
}

TEST_F(MusicSourceTest, VolumeStaysBetweenSilenceAndFull) {
  const std::pair<float, float> cases[] = {
      {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.375f, 0.375f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
  MusicSource music("audio/theme.wav");
  for (const auto& [asked, kept] : cases) {
    music.SetVolume(asked);
    EXPECT_FLOAT_EQ(music.volume(), kept) << asked;
  }
}

TEST_F(MusicSourceTest, SourcesAreIndependentAndStopWhenTheyGoAway) {
  auto first = std::make_unique<MusicSource>("audio/a.wav");
  MusicSource second("audio/b.wav");
  first->Play();
  second.Play();
  // A moved-from source lets go of nothing.
  MusicSource moved = std::move(*first);
  first.reset();
  { MusicSource gone = std::move(second); }
  EXPECT_TRUE(moved.isPlaying());
  EXPECT_EQ(audio_->Lines(),
            (Lines{"play 1 audio/a.wav 1 once", "play 2 audio/b.wav 1 once", "release 2"}));
}

TEST(AudioBackendTest, OneShotsGoToTheInstalledBackEndUntilItIsRemoved) {
  auto outer = std::make_shared<RecordingBackend>();
  auto inner = std::make_shared<RecordingBackend>();
  ScopedBackend useOuter(outer);
  {
    ScopedBackend useInner(inner);
    platform::audio::PlayOneShot("audio/tap.wav", 0.5f);
    platform::audio::PlayOneShot("", 1.0f);  // a clip the scene left unset
  }
  platform::audio::PlayOneShot("audio/drop.wav", 0.7f);
  EXPECT_EQ(inner->Lines(), Lines{"one-shot audio/tap.wav 0.5"});
  EXPECT_EQ(outer->Lines(), Lines{"one-shot audio/drop.wav 0.7"});
}

using test_support::ScopedEnv;

// The device is one per process: each test starts and ends without it.
class AudioDeviceTest : public ::testing::Test {
 protected:
  AudioDeviceTest() { platform::audio::Shutdown(); }
  ~AudioDeviceTest() override {
    platform::audio::Shutdown();
    platform::assets::SetRoot("");
  }
};

int CountLinesStartingWith(const platform::log::Capture& log, const std::string& start) {
  return static_cast<int>(
      std::count_if(log.Lines().begin(), log.Lines().end(),
                    [&](const std::string& l) { return l.starts_with(start); }));
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGameRunsSilently) {
  ScopedEnv driver("SDL_AUDIODRIVER", "fenzo-no-such-driver");
  platform::log::Capture log;
  platform::audio::PlayOneShot("audio/button_tap.wav", 0.5f);
  MusicSource music("audio/music.wav");
  music.Play();
  platform::audio::PlayOneShot("audio/button_tap.wav", 0.5f);
  EXPECT_FALSE(music.isPlaying());
  // Looked for once, not before every sound.
  EXPECT_EQ(CountLinesStartingWith(log, "Audio: no sound device"), 1);
  // The player is told once too, in one plain line.
  EXPECT_EQ(CountLinesStartingWith(log, "no sound device, playing without sound"), 1);
}

void WriteConstantClip(const fs::path& file, float level, double seconds) {
  fs::create_directories(file.parent_path());
  std::vector<float> samples(static_cast<size_t>(seconds * synth::kSampleRate), level);
  std::ofstream(file, std::ios::binary) << synth::EncodeWav(samples, 1);
}

uintmax_t FileSize(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  return error ? 0 : size;
}

// The left channel of the disk driver's 16-bit stereo output.
std::vector<int16_t> LeftChannel(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> left;
  int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  return left;
}

const char* const kGameClips[] = {"audio/button_tap.wav",      "audio/right_card_drop.wav",
                                  "audio/wrong_card_drop.wav", "audio/card_slide.wav",
                                  "audio/card_slide_long.wav", "audio/game_won.wav",
                                  "audio/game_fail.wav",       "audio/music.wav"};

// SDL's disk driver writes what the device would play into a file. It paces itself like a
// sound card; a few milliseconds per buffer instead of the buffer's length keeps this short.
TEST_F(AudioDeviceTest, DiskDeviceMixesOverlappingEffectsOverASeamlessMusicLoop) {
  test_support::ScratchDir dir;
  // Constant levels make the mix readable: a quarter of full scale each.
  WriteConstantClip(dir / "audio/tone.wav", 0.25f, 0.15);
  WriteConstantClip(dir / "audio/other_tone.wav", 0.25f, 0.15);
  WriteConstantClip(dir / "audio/hum.wav", 0.25f, 0.02);
  platform::assets::SetRoot(dir.Path().string());
  const fs::path output = dir / "device.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
  ScopedEnv delay("SDL_DISKAUDIODELAY", "4");

  constexpr int kHumFrames = 882;               // 0.02 s
  constexpr uintmax_t kWanted = 22050 * 2 * 2;  // half a second of 16-bit stereo
  {
    std::shared_ptr<platform::audio::Backend> device = platform::audio::OpenDevice();
    ASSERT_TRUE(device);
    // The game's own clips, generated by the build, decode for this device.
    for (const char* clip : kGameClips) EXPECT_TRUE(device->Preload(clip)) << clip;
    ScopedBackend use(device);
    MusicSource music("audio/hum.wav");
    music.SetVolume(0.5f);
    music.SetLoop(true);
    const uintmax_t before = FileSize(output);
    // The music first: on a busy machine this thread may stall between calls, and the music
    // must already be there under the effects for the mix to be read.
    music.Play();
    // Two clips at once: the second must not cut the first.
    platform::audio::PlayOneShot("audio/tone.wav", 1.0f);
    platform::audio::PlayOneShot("audio/other_tone.wav", 1.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FileSize(output) < before + kWanted && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(FileSize(output), before + kWanted);
    EXPECT_TRUE(music.isPlaying());
  }  // the device closes here and the file is complete

  const std::vector<int16_t> left = LeftChannel(output);
  const auto audible = [](int16_t s) { return std::abs(s) > 100; };
  const auto first = std::find_if(left.begin(), left.end(), audible);
  ASSERT_NE(first, left.end()) << "the device wrote only silence";
  // The device was closed at an arbitrary moment: what it wrote while closing is not music.
  const auto end = std::find_if(left.rbegin(), left.rend(), audible).base();

  // Both effects at full volume over the music at half: 2 x 8191 + 4095.
  const int16_t peak = *std::max_element(first, end);
  EXPECT_NEAR(peak, 2 * 8191 + 4095, 16);

  // Once the effects are over, the 0.02 s music clip goes on at its level with no gap.
  const auto lastEffect = std::find_if(std::make_reverse_iterator(end), left.rend(), [](int16_t s) {
                            return s > 6000;
                          }).base();
  ASSERT_LT(lastEffect, end) << "the effects never ended";
  EXPECT_GE(end - lastEffect, 10 * kHumFrames);
  EXPECT_TRUE(std::all_of(lastEffect, end, [](int16_t s) { return std::abs(s - 4095) <= 8; }));
  EXPECT_TRUE(std::all_of(first, end, audible)) << "a gap in the sound";
}

// Clips are decoded straight from their files: one missing or not a WAV stays silent, told once.
TEST_F(AudioDeviceTest, AClipThatCannotBeReadOrDecodedIsSilentAndToldOnce) {
  test_support::ScratchDir dir;
  fs::create_directories(dir / "audio");
  std::ofstream(dir / "audio/broken.wav", std::ios::binary) << "RIFF, but not a sound";
  WriteConstantClip(dir / "audio/tone.wav", 0.25f, 0.05);
  platform::assets::SetRoot(dir.Path().string());
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "device.raw").string());
  ScopedEnv delay("SDL_DISKAUDIODELAY", "4");
  std::shared_ptr<platform::audio::Backend> device = platform::audio::OpenDevice();
  ASSERT_TRUE(device);
  platform::log::Capture log;
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(device->Preload("audio/missing.wav"));
    EXPECT_FALSE(device->Preload("audio/broken.wav"));
    EXPECT_TRUE(device->Preload("audio/tone.wav"));
  }
  EXPECT_EQ(CountLinesStartingWith(log, "Audio: cannot read 'audio/missing.wav'"), 1);
  EXPECT_EQ(CountLinesStartingWith(log, "Audio: cannot decode 'audio/broken.wav'"), 1);
}

}  // namespace

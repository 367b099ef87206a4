/*
 * Checks the sound tools against known numbers: the WAV encoder's header and samples, the edge
 * fades and level gain of mastering, and the table sine against std::sin. The WAV tests read the
 * encoded string back through small byte readers of their own, so they don't lean on the code they
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tools/synth/dsp.h"
#include "tools/synth/mastering.h"
#include "tools/synth/wav.h"

namespace {

// Builds the value lowest byte first, whatever the host's byte order. The uint8_t casts keep a
// byte above 127 from being sign-extended.
uint32_t Le32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

uint16_t Le16(const std::string& bytes, size_t at) {
  return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

// Samples follow the 44-byte header at two bytes each, so index 3 is read from bytes 50 and 51.
int16_t SampleAt(const std::string& wav, size_t index) {
  return static_cast<int16_t>(Le16(wav, 44 + 2 * index));
}

TEST(SynthWav, StereoHeaderDescribesTheData) {
  synth::Stereo audio{{0.0f, 0.5f, -0.5f}, {1.0f, -1.0f, 0.25f}};
  const std::string wav = synth::EncodeWav(synth::Interleave(audio), 2);

  ASSERT_EQ(wav.size(), 44u + 3 * 2 * 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own tag and size field: 56 - 8 = 48.
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(wav, 16), 16u);
  EXPECT_EQ(Le16(wav, 20), 1);  // PCM
  EXPECT_EQ(Le16(wav, 22), 2);
  EXPECT_EQ(Le32(wav, 24), 44100u);
  EXPECT_EQ(Le32(wav, 28), 44100u * 4);  // bytes a second
  EXPECT_EQ(Le16(wav, 32), 4);           // bytes a frame
  EXPECT_EQ(Le16(wav, 34), 16);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(Le32(wav, 40), 12u);
  // Frames interleave left and right.
  EXPECT_EQ(SampleAt(wav, 0), 0);
  EXPECT_EQ(SampleAt(wav, 1), 32767);
  // Full scale is 32767, so 0.5 gives 16383.5, which rounds to 16384.
  EXPECT_EQ(SampleAt(wav, 2), 16384);
  EXPECT_EQ(SampleAt(wav, 3), -32767);
}

TEST(SynthWav, OutOfRangeSamplesClampInsteadOfWrapping) {
  struct Case {
    float in;
    int16_t out;
  };
  const Case cases[] = {
      {1.0f, 32767}, {-1.0f, -32767}, {1.0001f, 32767},
      {1.5f, 32767}, {-3.0f, -32767}, {std::numeric_limits<float>::infinity(), 32767},
      {0.25f, 8192}, {0.0f, 0},       {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(synth::ToPcm16(c.in), c.out) << c.in;
}

TEST(SynthMastering, FadesLeaveBothEndsSilentEvenOnClipsShorterThanTheFades) {
  for (size_t length : {1u, 3u, 50u, 4410u}) {
    synth::Mono clip(length, 0.8f);
    synth::FadeEdges(clip, 0.005, 0.02);
    EXPECT_EQ(clip.front(), 0.0f) << length;
    EXPECT_EQ(clip.back(), 0.0f) << length;
    // The float 0.8f is slightly above the double 0.8, so the limit must be the float's own value.
    EXPECT_LE(synth::Peak(clip), double(0.8f)) << length;
  }
}

TEST(SynthMastering, LevelGainNeverPushesThePeakPastTheCeiling) {
  struct Case {
    double currentDb;
    double targetDb;
    double peak;
    double expectedGain;
  };
  // The first two rows ask for +6 dB, about 2.0 times. A peak of 0.25 becomes 0.5, under the -1 dB
  // ceiling of about 0.891; a peak of 0.8 would become 1.6, so its gain is cut to about 1.11.
  const Case cases[] = {
      {-20.0, -14.0, 0.25, synth::DbToGain(6.0)},        // room to spare: the target wins
      {-20.0, -14.0, 0.8, synth::DbToGain(-1.0) / 0.8},  // the ceiling wins
      {-10.0, -14.0, 1.5, synth::DbToGain(-1.0) / 1.5},  // already too hot: turned down
  };
  for (const Case& c : cases) {
    const double gain = synth::LevelGain(c.currentDb, c.targetDb, c.peak, -1.0);
    EXPECT_NEAR(gain, c.expectedGain, 1e-9);
    EXPECT_LE(c.peak * gain, synth::DbToGain(-1.0) + 1e-12);
  }
}

TEST(SynthDsp, TableSineMatchesTheLibrarySine) {
  double worst = 0.0;
  // Covers about -2.47 to 2.47 cycles, so negative phases and wraps past a whole turn are tried
  // too.
  for (int i = -2000; i <= 2000; ++i) {
    const double cycles = i * 0.001237;
    worst = std::max(worst, std::fabs(synth::Sine(cycles) - std::sin(synth::kTwoPi * cycles)));
  }
  EXPECT_LT(worst, 1e-6);  // far below one 16-bit step (3e-5)
}

}  // namespace

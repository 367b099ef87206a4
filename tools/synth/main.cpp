// fenzo_synth: writes the game's sound effects and music as WAV files.
//
//   fenzo_synth <output folder> [--stems]
//
// Everything is computed from code and fixed seeds, so every run writes the same files.
// --stems also writes each music part on its own, at its level in the mix, for checking the
// balance by ear or by meter.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "tools/synth/effects.h"
#include "tools/synth/mastering.h"
#include "tools/synth/music.h"
#include "tools/synth/wav.h"

namespace {

using namespace synth;

// All effects are brought to one loudness so none jumps out; the game sets their relative
// volumes itself.
constexpr double kEffectLoudnessDb = -14.5;
// Well under the effects, so a tap or a card is always heard over the music.
constexpr double kMusicLoudnessDb = -24.0;
constexpr double kPeakCeilingDb = -1.0;

struct EffectSpec {
  const char* file;
  Mono (*make)();
  double fadeIn;
  double fadeOut;
};

constexpr EffectSpec kEffects[] = {
    {"button_tap.wav", ButtonTap, 0.001, 0.02},
    {"right_card_drop.wav", RightCardDrop, 0.0005, 0.04},
    {"wrong_card_drop.wav", WrongCardDrop, 0.002, 0.06},
    {"card_slide.wav", CardSlide, 0.005, 0.03},
    {"card_slide_long.wav", CardSlideLong, 0.005, 0.05},
    {"game_won.wav", GameWon, 0.002, 0.4},
    {"game_fail.wav", GameFail, 0.002, 0.35},
};

void Report(const std::string& file, size_t frames, int channels, double peak, double loudness) {
  std::printf("%-22s %6.3f s  %d ch  peak %6.2f dBFS  loudness %6.2f dB\n", file.c_str(),
              double(frames) / kSampleRate, channels, GainToDb(peak), loudness);
}

bool WriteEffects(const std::filesystem::path& folder) {
  for (const EffectSpec& spec : kEffects) {
    Mono clip = spec.make();
    RemoveDc(clip);
    FadeEdges(clip, spec.fadeIn, spec.fadeOut);
    Scale(clip,
          LevelGain(ShortTermLoudnessDb(clip), kEffectLoudnessDb, Peak(clip), kPeakCeilingDb));
    if (!WriteWav(folder / spec.file, clip)) return false;
    Report(spec.file, clip.size(), 1, Peak(clip), ShortTermLoudnessDb(clip));
  }
  return true;
}

bool WriteMusic(const std::filesystem::path& folder, bool stems) {
  Stereo music = RenderMusic();
  const double gain =
      LevelGain(IntegratedLoudnessDb(music), kMusicLoudnessDb, Peak(music), kPeakCeilingDb);
  Scale(music, gain);
  if (!WriteWav(folder / "music.wav", music)) return false;
  Report("music.wav", music.left.size(), 2, Peak(music), IntegratedLoudnessDb(music));
  if (!stems) return true;

  const std::pair<Part, const char*> parts[] = {
      {Part::Piano, "piano"}, {Part::Marimba, "marimba"}, {Part::Pad, "pad"},
      {Part::Bass, "bass"},   {Part::Kick, "kick"},       {Part::Shaker, "shaker"},
      {Part::Tick, "tick"},
  };
  for (const auto& [part, name] : parts) {
    Stereo stem = RenderMusic(part);
    Scale(stem, gain);
    const std::string file = std::string("music_") + name + ".wav";
    if (!WriteWav(folder / file, stem)) return false;
    Report(file, stem.left.size(), 2, Peak(stem), IntegratedLoudnessDb(stem));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [--stems]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool stems = argc > 2 && std::string(argv[2]) == "--stems";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  if (!WriteEffects(folder) || !WriteMusic(folder, stems)) {
    std::fprintf(stderr, "cannot write the sounds into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}

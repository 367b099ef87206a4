#pragma once
// Writes 16-bit PCM WAV files: the format every audio back end of the game can load.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/synth/dsp.h"

namespace synth {

// Full scale maps to +/-32767; anything beyond is clamped, never wrapped round.
inline int16_t ToPcm16(float sample) {
  if (!(sample == sample)) return 0;  // NaN
  const float clamped = sample > 1.0f ? 1.0f : (sample < -1.0f ? -1.0f : sample);
  return static_cast<int16_t>(std::lrint(clamped * 32767.0f));
}

inline std::vector<float> Interleave(const Stereo& stereo) {
  std::vector<float> out;
  out.reserve(stereo.left.size() * 2);
  for (size_t i = 0; i < stereo.left.size(); ++i) {
    out.push_back(stereo.left[i]);
    out.push_back(i < stereo.right.size() ? stereo.right[i] : 0.0f);
  }
  return out;
}

// The bytes of a canonical 44-byte-header PCM WAV file; `interleaved` holds frames of
// `channels` samples each.
inline std::string EncodeWav(const std::vector<float>& interleaved, int channels,
                             int sampleRate = kSampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  const auto put16 = [&out](uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  const auto put32 = [&put16](uint32_t v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
  out += "RIFF";
  put32(36 + dataBytes);
  out += "WAVEfmt ";
  put32(16);  // size of the fmt chunk
  put16(1);   // PCM
  put16(static_cast<uint32_t>(channels));
  put32(static_cast<uint32_t>(sampleRate));
  put32(static_cast<uint32_t>(sampleRate) * blockAlign);
  put16(blockAlign);
  put16(16);  // bits per sample
  out += "data";
  put32(dataBytes);
  for (float sample : interleaved) put16(static_cast<uint16_t>(ToPcm16(sample)));
  return out;
}

inline bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

inline bool WriteWav(const std::filesystem::path& path, const Mono& mono) {
  return WriteFile(path, EncodeWav(mono, 1));
}

inline bool WriteWav(const std::filesystem::path& path, const Stereo& stereo) {
  return WriteFile(path, EncodeWav(Interleave(stereo), 2));
}

}  // namespace synth

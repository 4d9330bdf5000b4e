#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace digitrove::sound {

// The program's sound clips, synthesized: RIFF/WAVE, uncompressed PCM, mono.
struct ClipFormat {
    int id;
    int bitsPerSample;   // 8 (unsigned) or 16 (signed little-endian)
    int sampleRate;      // Hz
    int sampleBytes;     // size of the data chunk
};

// Ids: 10 window step, 11 page arrow and game switch, 12 spare, 13 picture
// button, 14 reel start and stop, 20 thinking music (looped), 21 reveal,
// 22 reveal music (looped), 23 numbers shown, 30 near silence.
const std::vector<ClipFormat>& ClipFormats();
std::optional<ClipFormat> FormatOf(int id);

// The whole WAVE file of a clip; empty for an unknown id. Made once and kept.
const std::vector<std::uint8_t>& ClipWave(int id);

// Playing time in milliseconds, rounded up.
int ClipDurationMs(int id);

}  // namespace digitrove::sound

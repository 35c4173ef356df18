#pragma once
// Writers for the two sound formats the game reads: PCM16 WAV and MP3.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

// Interleaved 16-bit samples, rounded and clamped.
std::vector<std::int16_t> toPcm16(const Mono& mono);
std::vector<std::int16_t> toPcm16(const Stereo& stereo);

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm, int channels);

// CBR MP3 through LAME with the Info/LAME tag in the first frame, so that
// players that read it skip the encoder delay and padding (gapless loops).
bool encodeMp3(const std::vector<std::int16_t>& pcm, int channels, int kbps, std::vector<std::uint8_t>& out,
               std::string& error);

// Writes through a temporary file and a rename, so a failed run never
// leaves a half-written asset behind.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace soundgen

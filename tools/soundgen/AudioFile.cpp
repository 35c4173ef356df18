/*
 * Converts float audio to interleaved 16-bit PCM, packs that PCM into a WAV or MP3 image in
 * memory, and writes finished bytes to disk. The sample vector from toPcm16 doesn't carry its
 * channel count, so the number handed to an encoder must match the overload used: 1 for Mono, 2
 * for Stereo. The MP3 encoder and the file writer return false with a message in error; the WAV
 * encoder has no failure result.
 */
#include "tools/soundgen/AudioFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace soundgen {

namespace {

// Clamping comes before the narrowing cast: 1.2 scales to 39320, which would otherwise wrap to
// -26216. An input of -1.0 gives -32767, so -32768 is reached only by louder input.
std::int16_t toSample(float v) {
    const long s = std::lround(static_cast<double>(v) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(s, -32768L, 32767L));
}

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Copies exactly four characters and no terminator, hence the trailing space in "fmt ".
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Lets unique_ptr close the encoder on every early return in encodeMp3.
struct LameDeleter {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

}  // namespace

std::vector<std::int16_t> toPcm16(const Mono& mono) {
    std::vector<std::int16_t> out(mono.size());
    std::transform(mono.begin(), mono.end(), out.begin(), toSample);
    return out;
}

std::vector<std::int16_t> toPcm16(const Stereo& stereo) {
    std::vector<std::int16_t> out(stereo.frames() * 2);
    for (std::size_t i = 0; i < stereo.frames(); ++i) {
        out[2 * i] = toSample(stereo.left[i]);
        out[2 * i + 1] = toSample(stereo.right[i]);
    }
    return out;
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm, int channels) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 100 stereo frames make 400 data bytes, a
    // size field of 436 and a 444-byte image.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<std::uint32_t>(channels));
    put32(b, SAMPLE_RATE);
    put32(b, static_cast<std::uint32_t>(SAMPLE_RATE * channels * 2));
    put16(b, static_cast<std::uint32_t>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::int16_t s : pcm) put16(b, static_cast<std::uint16_t>(s));
    return b;
}

bool encodeMp3(const std::vector<std::int16_t>& pcm, int channels, int kbps, std::vector<std::uint8_t>& out,
               std::string& error) {
    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    if (!gf) {
        error = "lame_init failed";
        return false;
    }
    lame_set_num_channels(gf.get(), channels);
    lame_set_in_samplerate(gf.get(), SAMPLE_RATE);
    lame_set_out_samplerate(gf.get(), SAMPLE_RATE);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), kbps);
    lame_set_mode(gf.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(gf.get(), 5);
    lame_set_bWriteVbrTag(gf.get(), 1);
    // Keeps ID3 data out of the stream, so the reserved tag frame sits at offset 0, where the
    // final copy expects it.
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) {
        error = "lame_init_params rejected the settings";
        return false;
    }
    // Cleared only after setup succeeds; a later failure can leave a partial stream in out.
    out.clear();
    const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t CHUNK = 1152 * 32;
    // LAME's worst case is 1.25 bytes per sample plus 7200, here 53280 bytes for a chunk of 36864
    // frames.
    std::vector<unsigned char> buf(CHUNK * 5 / 4 + 7200);
    for (std::size_t at = 0; at < frames; at += CHUNK) {
        const int n = static_cast<int>(std::min(CHUNK, frames - at));
        // LAME's interleaved entry point takes a non-const pointer but only reads it.
        short* src = const_cast<short*>(pcm.data() + at * static_cast<std::size_t>(channels));
        // Mono passes the same pointer for left and right. A result of 0 is normal, since LAME
        // holds samples back until a frame is full.
        const int got = channels == 1
                            ? lame_encode_buffer(gf.get(), src, src, n, buf.data(), static_cast<int>(buf.size()))
                            : lame_encode_buffer_interleaved(gf.get(), src, n, buf.data(), static_cast<int>(buf.size()));
        if (got < 0) {
            error = "lame encoding failed (" + std::to_string(got) + ")";
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    const int tail = lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size()));
    if (tail < 0) {
        error = "lame flush failed";
        return false;
    }
    out.insert(out.end(), buf.begin(), buf.begin() + tail);
    // The first frame was reserved for the tag; fill it in now that the
    // stream length is known.
    std::vector<unsigned char> tag(8192);
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size()) {
        error = "lame produced no tag frame";
        return false;
    }
    // Overwrites the placeholder in place; inserting would shift the audio frames.
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());
    return true;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + tmp;
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            error = "write failed for " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        error = "cannot rename " + tmp + " to " + path;
        return false;
    }
    return true;
}

}  // namespace soundgen

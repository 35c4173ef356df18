/*
 * Keeps time for sounds without playing any: each id moves through playing, paused and stopped
 * according to the clock and the length read from its file's header. play() looks up or measures
 * the length and notes the start, pause() and resume() close and open the running span, and
 * getState() works out the result when asked. Nothing runs in the background, so an ended sound
 * keeps its entry until a later call drops it.
 */
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Clock.h"
#include "engine/device/AudioEngine.h"

namespace engine {

namespace {

// Length of a PCM WAV file from its header; 1 s when it is anything else.
double soundLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 1.0;
    uint32_t byteRate = 0;
    char header[8];
    while (in.read(header, 8)) {
        uint32_t size;
        std::memcpy(&size, header + 4, 4);  // little-endian, as the file
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) break;
            std::memcpy(&byteRate, fmt + 8, 4);
            // 16 bytes are already read, and chunks are padded to an even size: a chunk of 18
            // skips 2 more, and so does one of 17.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // 176400 bytes at 88200 a second last 2 s. Without a format chunk ahead of the data
            // the rate is still 0, hence the 1 s.
            return byteRate > 0 ? static_cast<double>(size) / byteRate : 1.0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 1.0;
}

class NullAudioBackend : public AudioBackend {
public:
    bool play(int id, const std::string& fullPath, bool loop, float) override {
        auto length = lengths_.find(fullPath);
        if (length == lengths_.end()) length = lengths_.emplace(fullPath, soundLength(fullPath)).first;
        // Ended sounds whose state nobody asks for would pile up; looping and paused ones survive
        // this.
        if (sounds_.size() > 64) prune();
        sounds_[id] = Sound{loop, length->second, 0.0, Clock::now(), false};
        return true;
    }
    void stop(int id) override { sounds_.erase(id); }
    void stopAll() override { sounds_.clear(); }
    void pause(int id) override {
        auto it = sounds_.find(id);
        // An ended sound must go on to report STOPPED, and a paused one must not have its span
        // added twice.
        if (it != sounds_.end() && !finished(it->second) && !it->second.paused) {
            // A 3 s sound started at 10, paused at 12 and resumed at 20 has 2 s banked here and
            // ends at 21.
            it->second.played += Clock::now() - it->second.since;
            it->second.paused = true;
        }
    }
    void resume(int id) override {
        auto it = sounds_.find(id);
        if (it != sounds_.end() && it->second.paused) {
            it->second.since = Clock::now();
            it->second.paused = false;
        }
    }
    void pauseAll() override {
        // pause() never adds or erases entries, so the iteration stays valid.
        for (auto& [id, sound] : sounds_) pause(id);
    }
    void resumeAll() override {
        for (auto& [id, sound] : sounds_) resume(id);
    }
    void setVolume(int, float) override {}
    AudioState getState(int id) override {
        auto it = sounds_.find(id);
        if (it == sounds_.end()) return AudioState::STOPPED;
        if (it->second.paused) return AudioState::PAUSED;
        if (finished(it->second)) {
            sounds_.erase(it);
            return AudioState::STOPPED;
        }
        return AudioState::PLAYING;
    }
    bool preload(const std::string& fullPath) override {
        lengths_.emplace(fullPath, soundLength(fullPath));
        return true;
    }
    void uncache(const std::string& fullPath) override { lengths_.erase(fullPath); }
    void uncacheAll() override { lengths_.clear(); }

private:
    struct Sound {
        bool loop;
        double length, played, since;
        bool paused;
    };
    static bool finished(const Sound& s) {
        return !s.loop && !s.paused && s.played + (Clock::now() - s.since) >= s.length;
    }
    void prune() {
        for (auto it = sounds_.begin(); it != sounds_.end();) it = finished(it->second) ? sounds_.erase(it) : std::next(it);
    }
    std::unordered_map<int, Sound> sounds_;
    std::unordered_map<std::string, double> lengths_;
};

}  // namespace

std::unique_ptr<AudioBackend> createNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine

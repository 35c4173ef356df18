#include "game/replay/ReplayData.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/BuildId.h"
#include "engine/core/Version.h"
#include "engine/runtime/SafeFile.h"
#include "game/data/GameData.h"

namespace {

constexpr char kMagic[4] = {'C', 'S', 'R', 'P'};
constexpr size_t kMaxBuild = 64;
constexpr uint8_t kShortRunMax = 0x3F;  // tokens 0x00..0x3F: 1 to 64 idle frames
constexpr uint8_t kLongRun = 0x40;      // + varint: that many frames
constexpr uint8_t kStepChange = 0x41;   // + f32: the frame step from the next frame on
constexpr uint8_t kEnd = 0x7F;

uint32_t crc32(const std::string& bytes, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class Writer {
public:
    template <typename T>
    void put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        out_.append(raw, sizeof(T));  // little-endian hosts only, as every target is
    }
    void byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void varint(uint32_t v) {
        while (v >= 0x80) {
            byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<uint8_t>(v));
    }
    void bytes(const std::string& s) { out_ += s; }
    std::string& text() { return out_; }

private:
    std::string out_;
};

class Reader {
public:
    Reader(const std::string& bytes, size_t begin, size_t end) : in_(bytes), pos_(begin), end_(end) {}
    template <typename T>
    bool get(T& value) {
        if (end_ - pos_ < sizeof(T)) return false;
        std::memcpy(&value, in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool varint(uint32_t& v) {
        v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b = 0;
            if (!get(b)) return false;
            if (shift == 28 && (b & 0xF0)) return false;  // beyond 32 bits
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool text(size_t n, std::string& s) {
        if (end_ - pos_ < n) return false;
        s.assign(in_, pos_, n);
        pos_ += n;
        return true;
    }
    size_t left() const { return end_ - pos_; }
    size_t pos() const { return pos_; }

private:
    const std::string& in_;
    size_t pos_, end_;
};

void putPlayer(Writer& w, const ReplayPlayerData& p) {
    w.put<int32_t>(p.gold);
    w.put<int8_t>(p.skin);
    w.put<int8_t>(p.equipment);
    for (int32_t c : p.props) w.put<int32_t>(c);
}

bool getPlayer(Reader& r, ReplayPlayerData& p) {
    if (!r.get(p.gold) || !r.get(p.skin) || !r.get(p.equipment)) return false;
    for (int32_t& c : p.props)
        if (!r.get(c)) return false;
    return true;
}

bool validStep(float dt) { return std::isfinite(dt) && dt >= 0 && dt <= 1; }

bool isInput(uint8_t token) {
    return token >= static_cast<uint8_t>(ReplayInput::StickNone) && token <= static_cast<uint8_t>(ReplayInput::PauseRequest);
}

}  // namespace

std::string ReplayData::thisBuild() { return std::string(CLOUDSTEP_VERSION) + "+" + engine::buildId(); }

uint32_t ReplayData::playedFrames() const {
    uint32_t played = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const uint32_t end = i + 1 < steps.size() ? steps[i + 1].frame : frames;
        if (steps[i].dt > 0 && end > steps[i].frame) played += end - steps[i].frame;
    }
    return played;
}

double ReplayData::gameSeconds() const {
    double seconds = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const uint32_t end = i + 1 < steps.size() ? steps[i + 1].frame : frames;
        if (end > steps[i].frame) seconds += static_cast<double>(steps[i].dt) * (end - steps[i].frame);
    }
    return seconds;
}

std::string ReplayData::encode() const {
    Writer w;
    w.bytes(std::string(kMagic, 4));
    w.byte(kVersion);
    const std::string b = build.substr(0, kMaxBuild);
    w.byte(static_cast<uint8_t>(b.size()));
    w.bytes(b);
    w.byte(static_cast<uint8_t>(map));
    w.put<uint64_t>(seed);
    w.put<double>(clockStart);
    w.put<float>(viewWidth);
    w.put<float>(viewHeight);
    putPlayer(w, player);
    w.put<uint32_t>(frames);

    // The stream: at each frame its step change and inputs, then the idle frames up to the next.
    Writer s;
    size_t nextStep = 0, nextEvent = 0;
    auto putEvents = [&](uint32_t frame) {
        for (; nextEvent < events.size() && events[nextEvent].frame == frame; ++nextEvent) {
            const ReplayEvent& e = events[nextEvent];
            s.byte(static_cast<uint8_t>(e.input));
            if (e.input == ReplayInput::Keys) s.byte(e.keys);
            if (e.input == ReplayInput::PlayerData) putPlayer(s, e.player);
        }
    };
    uint32_t f = 0;
    while (f < frames) {
        if (nextStep < steps.size() && steps[nextStep].frame == f) {
            s.byte(kStepChange);
            s.put<float>(steps[nextStep].dt);
            ++nextStep;
        }
        putEvents(f);
        uint32_t until = frames;
        if (nextStep < steps.size()) until = std::min(until, steps[nextStep].frame);
        if (nextEvent < events.size()) until = std::min(until, events[nextEvent].frame);
        if (until <= f) until = f + 1;
        const uint32_t n = until - f;
        if (n <= kShortRunMax + 1u) {
            s.byte(static_cast<uint8_t>(n - 1));
        } else {
            s.byte(kLongRun);
            s.varint(n);
        }
        f = until;
    }
    putEvents(frames);
    s.byte(kEnd);
    w.put<uint32_t>(static_cast<uint32_t>(s.text().size()));
    w.bytes(s.text());

    w.byte(static_cast<uint8_t>(outcome.result));
    w.put<uint32_t>(outcome.deaths);
    w.put<int32_t>(outcome.score);
    w.put<int32_t>(outcome.gold);
    w.put<int32_t>(outcome.timeCount);
    w.put<uint32_t>(static_cast<uint32_t>(checks.size()));
    for (uint32_t c : checks) w.put<uint32_t>(c);
    w.put<uint32_t>(crc32(w.text(), w.text().size()));
    return w.text();
}

bool ReplayData::decode(const std::string& bytes, std::string& error) {
    *this = ReplayData();
    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0) return fail("not a Cloudstep replay");
    const uint8_t version = static_cast<uint8_t>(bytes[4]);
    if (version != kVersion)
        return fail("replay format version " + std::to_string(version) + " (this build reads version " +
                    std::to_string(kVersion) + ")");
    if (bytes.size() > kMaxFileSize) return fail("too large for a replay");
    if (bytes.size() < 9) return fail("truncated");
    uint32_t storedCrc = 0;
    std::memcpy(&storedCrc, bytes.data() + bytes.size() - 4, 4);
    const size_t body = bytes.size() - 4;

    Reader r(bytes, 5, body);
    const char* const truncated = "truncated";
    uint8_t buildLength = 0;
    if (!r.get(buildLength)) return fail(truncated);
    if (buildLength > kMaxBuild) return fail("damaged: a build name of " + std::to_string(buildLength) + " bytes");
    uint8_t mapByte = 0;
    if (!r.text(buildLength, build) || !r.get(mapByte) || !r.get(seed) || !r.get(clockStart) || !r.get(viewWidth) ||
        !r.get(viewHeight) || !getPlayer(r, player) || !r.get(frames))
        return fail(truncated);
    map = mapByte;
    if (map >= GameData::kMapCount) return fail("unknown map " + std::to_string(map));
    if (!std::isfinite(clockStart) || clockStart < 0 || clockStart > 1e9) return fail("damaged: the start time");
    if (!(viewWidth >= 64 && viewWidth <= 8192 && viewHeight >= 64 && viewHeight <= 8192))
        return fail("damaged: the view size");
    if (frames > kMaxFrames)
        return fail("damaged: " + std::to_string(frames) + " frames (at most " + std::to_string(kMaxFrames) + ")");
    uint32_t streamLength = 0;
    if (!r.get(streamLength)) return fail(truncated);
    if (streamLength > r.left()) return fail(truncated);

    Reader s(bytes, r.pos(), r.pos() + streamLength);
    uint32_t f = 0;
    bool ended = false;
    bool haveStep = false;
    while (s.left() > 0) {
        uint8_t token = 0;
        s.get(token);
        if (ended) return fail("damaged input stream: data after its end");
        if (token <= kShortRunMax || token == kLongRun) {
            uint32_t n = token + 1u;
            if (token == kLongRun && (!s.varint(n) || n == 0)) return fail("damaged input stream: a bad run length");
            if (!haveStep) return fail("damaged input stream: frames before their time step");
            if (n > frames - f) return fail("damaged input stream: more frames than the header's");
            f += n;
        } else if (token == kStepChange) {
            float dt = 0;
            if (!s.get(dt) || !validStep(dt)) return fail("damaged input stream: a bad time step");
            if (f >= frames) return fail("damaged input stream: a time step after the last frame");
            if (!steps.empty() && steps.back().frame == f) return fail("damaged input stream: two time steps at one frame");
            steps.push_back({f, dt});
            haveStep = true;
        } else if (isInput(token)) {
            ReplayEvent e;
            e.frame = f;
            e.input = static_cast<ReplayInput>(token);
            if (e.input == ReplayInput::Keys && (!s.get(e.keys) || e.keys > 7))
                return fail("damaged input stream: bad keys");
            if (e.input == ReplayInput::PlayerData && !getPlayer(s, e.player))
                return fail("damaged input stream: cut short");
            events.push_back(e);
        } else if (token == kEnd) {
            ended = true;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", token);
            return fail(std::string("damaged input stream: unknown code ") + code);
        }
    }
    if (!ended) return fail("damaged input stream: no end");
    if (f != frames)
        return fail("damaged input stream: " + std::to_string(f) + " frames, the header says " + std::to_string(frames));
    Reader t(bytes, r.pos() + streamLength, body);
    uint8_t result = 0;
    uint32_t checkCount = 0;
    if (!t.get(result) || !t.get(outcome.deaths) || !t.get(outcome.score) || !t.get(outcome.gold) ||
        !t.get(outcome.timeCount) || !t.get(checkCount))
        return fail(truncated);
    if (result > static_cast<uint8_t>(ReplayResult::Left)) return fail("damaged: unknown result " + std::to_string(result));
    outcome.result = static_cast<ReplayResult>(result);
    if (checkCount != frames / kCheckEvery)
        return fail("damaged: " + std::to_string(checkCount) + " checkpoints for " + std::to_string(frames) + " frames");
    if (t.left() < static_cast<size_t>(checkCount) * 4) return fail(truncated);
    checks.resize(checkCount);
    for (uint32_t& c : checks) t.get(c);
    if (t.left() != 0) return fail("damaged: " + std::to_string(t.left()) + " bytes after the end");
    if (crc32(bytes, body) != storedCrc) return fail("damaged: the checksum does not match");
    return true;
}

bool ReplayData::save(const std::string& path, std::string* error) const {
    if (!isWritableTarget(path)) {
        if (error) *error = "could not write " + path + ": it is there and is not a regular file";
        return false;
    }
    // A whole file or the old one, never half of one: a temporary of this
    // save's own (never through a link), fsynced, renamed over the file.
    if (!engine::SafeFile::replace(path, encode(), ".tmp", engine::SafeFile::kShared)) {
        if (error) *error = "could not write " + path + ": " + std::strerror(errno);
        return false;
    }
    engine::SafeFile::syncFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

bool ReplayData::isWritableTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool ReplayData::load(const std::string& path, std::string& error) {
    std::string bytes;
    const engine::SafeFile::Read read = engine::SafeFile::read(path, bytes, kMaxFileSize);
    if (read == engine::SafeFile::Read::TOO_LARGE) {
        error = "too large for a replay";
        return false;
    }
    if (read != engine::SafeFile::Read::OK) {
        error = read == engine::SafeFile::Read::NOT_A_FILE ? "is not a regular file" : "cannot be read";
        return false;
    }
    return decode(bytes, error);
}

std::string replayOutcomeLine(const ReplayData& data) {
    char line[160];
    const char* how = data.outcome.result == ReplayResult::Won    ? "won in"
                      : data.outcome.result == ReplayResult::Lost ? "lost after"
                                                                  : "left after";
    std::snprintf(line, sizeof line, "map %d %s %.1f s game time, %u frames, %u deaths", data.map, how,
                  data.gameSeconds(), data.playedFrames(), data.outcome.deaths);
    return line;
}

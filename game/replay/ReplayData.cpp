/*
 * Turns a recorded run into bytes and back, and moves those bytes to and from disk. encode writes
 * a header, a token stream of steps, inputs and idle frames, the outcome with its checkpoints, and
 * a checksum over it all. decode walks the same order through small rules that share one Decoding,
 * and the first fault stops it and becomes the message. The field order in encode and in the rule
 * tables must therefore change together. The functions at the end translate between PlayerInput
 * and recorded events.
 */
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
#include "engine/files/SafeFile.h"
#include "game/data/GameData.h"

namespace {

constexpr char kMagic[4] = {'C', 'S', 'R', 'P'};
constexpr size_t kMaxBuild = 64;
constexpr uint8_t kShortRunMax = 0x3F;  // tokens 0x00..0x3F: 1 to 64 idle frames
constexpr uint8_t kLongRun = 0x40;      // + varint: that many frames
constexpr uint8_t kStepChange = 0x41;   // + f32: the frame step from the next frame on
constexpr uint8_t kEnd = 0x7F;

// The common CRC-32 in its reflected form, one bit at a time. Only the first length bytes count,
// which lets the reader leave out the stored checksum at the end.
uint32_t crc32(const std::string& bytes, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in without a branch.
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
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Zero still takes one byte.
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
    // Keeps a reference, so the bytes must outlive the reader. begin must not exceed end: every
    // length test subtracts pos_ from end_ and would wrap.
    Reader(const std::string& bytes, size_t begin, size_t end) : in_(bytes), pos_(begin), end_(end) {}
    template <typename T>
    bool get(T& value) {
        // Comparing what is left, rather than adding to pos_, cannot overflow. A failed read
        // leaves both the value and the position as they were.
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
            // The fifth byte holds bits 28 to 31, so just its low four bits may be set. This also
            // refuses a continuation bit there, so a sixth byte is not read.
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

// 18 bytes: gold, skin, equipment, then the three props. getPlayer reads the same order; both
// serve the header and the PlayerData event.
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

// Zero is allowed: such frames pass without game time, and playedFrames leaves them out.
bool validStep(float dt) { return std::isfinite(dt) && dt >= 0 && dt <= 1; }

// A plain range test, which works because the input codes run without a gap from 0x50 to 0x60. A
// new code must extend that run and move the upper bound.
bool isInput(uint8_t token) {
    return token >= static_cast<uint8_t>(ReplayInput::StickNone) && token <= static_cast<uint8_t>(ReplayInput::PauseRequest);
}

// ---- reading a replay: a rule per part and per field, each with its fault ----
// A rule returns the fault in the words the player reads, "" when the part is sound.

constexpr const char* kTruncated = "truncated";

std::string code(uint8_t token) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", token);
    return text;
}

// What the rules share while one replay is read.
struct Decoding {
    ReplayData& data;
    const std::string& bytes;
    size_t body = 0;  // the bytes before the checksum
    uint32_t storedCrc = 0;
    uint8_t mapByte = 0;
    uint8_t result = 0;
    uint32_t checkCount = 0;
    // Set by readStreamLength; readStream works between them and readTrailer starts at streamEnd.
    size_t streamBegin = 0, streamEnd = 0;
    // The input stream's reading.
    uint32_t frame = 0;
    bool ended = false;
    bool haveStep = false;
};

// The file as a whole, before its fields: a rule each, in this order.
std::string isReplay(Decoding& d) {
    // Five bytes are the magic and the version, so knownVersion can then index byte 4 without a
    // test of its own.
    return d.bytes.size() < 5 || std::memcmp(d.bytes.data(), kMagic, 4) != 0 ? "not a Cloudstep replay" : "";
}
std::string knownVersion(Decoding& d) {
    const uint8_t version = static_cast<uint8_t>(d.bytes[4]);
    if (version == ReplayData::kVersion) return "";
    return "replay format version " + std::to_string(version) + " (this build reads version " +
           std::to_string(ReplayData::kVersion) + ")";
}
std::string notTooLarge(Decoding& d) { return d.bytes.size() > ReplayData::kMaxFileSize ? "too large for a replay" : ""; }
std::string holdsChecksum(Decoding& d) {
    // Nine bytes: magic, version and the four of the checksum. From here on body is at least 5,
    // where the header begins.
    if (d.bytes.size() < 9) return kTruncated;
    std::memcpy(&d.storedCrc, d.bytes.data() + d.bytes.size() - 4, 4);
    d.body = d.bytes.size() - 4;
    return "";
}
using FileRule = std::string (*)(Decoding&);
// The order matters: the version is judged before size and checksum, so a file of another format
// is named as such and not called damaged.
constexpr FileRule kFileRules[] = {isReplay, knownVersion, notTooLarge, holdsChecksum};

// A field: how it is read (a short read is "truncated") and, once every field
// of its part is read, what it may hold.
struct Field {
    std::string (*read)(Reader&, Decoding&);
    std::string (*check)(const Decoding&);
};
// Makes one reader per member of ReplayData, so a plain field needs just a row in kHeader. The
// member's type decides how many bytes are taken, and changing that type changes the format.
template <auto Member>
std::string readValue(Reader& r, Decoding& d) {
    return r.get(d.data.*Member) ? "" : kTruncated;
}
template <auto Member>
std::string readOutcome(Reader& r, Decoding& d) {
    return r.get(d.data.outcome.*Member) ? "" : kTruncated;
}

std::string readBuild(Reader& r, Decoding& d) {
    uint8_t length = 0;
    if (!r.get(length)) return kTruncated;
    // The length byte could say up to 255; encode cuts the name to the same 64.
    if (length > kMaxBuild) return "damaged: a build name of " + std::to_string(length) + " bytes";
    return r.text(length, d.data.build) ? "" : kTruncated;
}
std::string readMap(Reader& r, Decoding& d) {
    if (!r.get(d.mapByte)) return kTruncated;
    d.data.map = d.mapByte;
    return "";
}
std::string knownMap(const Decoding& d) {
    // The map comes from an unsigned byte, so it cannot be negative and the upper bound is enough.
    return d.data.map >= GameData::kMapCount ? "unknown map " + std::to_string(d.data.map) : "";
}
std::string sensibleClock(const Decoding& d) {
    const double start = d.data.clockStart;
    return !std::isfinite(start) || start < 0 || start > 1e9 ? "damaged: the start time" : "";
}
std::string sensibleView(const Decoding& d) {
    const float w = d.data.viewWidth, h = d.data.viewHeight;
    // Phrased as what must hold, so that a NaN, which fails every comparison, ends up as damaged.
    return w >= 64 && w <= 8192 && h >= 64 && h <= 8192 ? "" : "damaged: the view size";
}
std::string readPlayerField(Reader& r, Decoding& d) { return getPlayer(r, d.data.player) ? "" : kTruncated; }
std::string framesInRange(const Decoding& d) {
    if (d.data.frames <= ReplayData::kMaxFrames) return "";
    return "damaged: " + std::to_string(d.data.frames) + " frames (at most " + std::to_string(ReplayData::kMaxFrames) +
           ")";
}
std::string readStreamLength(Reader& r, Decoding& d) {
    uint32_t length = 0;
    // The length has to fit before the checksum, which keeps streamEnd within body for the readers
    // built on it.
    if (!r.get(length) || length > r.left()) return kTruncated;
    d.streamBegin = r.pos();
    d.streamEnd = r.pos() + length;
    return "";
}

// The header, in file order.
constexpr Field kHeader[] = {
    {readBuild, nullptr},
    {readMap, knownMap},
    {readValue<&ReplayData::seed>, nullptr},
    {readValue<&ReplayData::clockStart>, sensibleClock},
    {readValue<&ReplayData::viewWidth>, nullptr},
    {readValue<&ReplayData::viewHeight>, sensibleView},
    {readPlayerField, nullptr},
    {readValue<&ReplayData::frames>, framesInRange},
};

std::string readResult(Reader& r, Decoding& d) { return r.get(d.result) ? "" : kTruncated; }
std::string knownResult(const Decoding& d) {
    return d.result > static_cast<uint8_t>(ReplayResult::Left) ? "damaged: unknown result " + std::to_string(d.result)
                                                                 : "";
}
std::string readCheckCount(Reader& r, Decoding& d) { return r.get(d.checkCount) ? "" : kTruncated; }
std::string checkpointPerSecond(const Decoding& d) {
    // Whole seconds only: 150 frames call for 150 / 60 = 2 checkpoints. With frames already
    // capped, this also caps the checkpoint list.
    if (d.checkCount == d.data.frames / ReplayData::kCheckEvery) return "";
    return "damaged: " + std::to_string(d.checkCount) + " checkpoints for " + std::to_string(d.data.frames) +
           " frames";
}

// The outcome after the stream, in file order.
constexpr Field kOutcome[] = {
    {readResult, knownResult},
    {readOutcome<&ReplayOutcome::deaths>, nullptr},
    {readOutcome<&ReplayOutcome::score>, nullptr},
    {readOutcome<&ReplayOutcome::gold>, nullptr},
    {readOutcome<&ReplayOutcome::timeCount>, nullptr},
    {readCheckCount, checkpointPerSecond},
};

// Every field read first, then every check: a short file says so before
// anything it holds is judged.
template <size_t N>
std::string readFields(const Field (&fields)[N], Reader& r, Decoding& d) {
    // The checks may look at fields read after their own row's, as both loops share d. A row
    // without a check passes nullptr.
    for (const Field& f : fields)
        if (std::string fault = f.read(r, d); !fault.empty()) return fault;
    for (const Field& f : fields)
        if (f.check)
            if (std::string fault = f.check(d); !fault.empty()) return fault;
    return "";
}

// The stream's tokens: which codes each covers and what it does.
std::string idleRun(Reader& s, Decoding& d, uint8_t token) {
    // A short token carries its own count, less one: 0x05 is 6 frames. For kLongRun this first
    // value is replaced by the varint, where zero is refused.
    uint32_t n = token + 1u;
    if (token == kLongRun && (!s.varint(n) || n == 0)) return "damaged input stream: a bad run length";
    if (!d.haveStep) return "damaged input stream: frames before their time step";
    // d.frame never passes the header's count, since this test guards the sole place that advances
    // it; the subtraction cannot wrap.
    if (n > d.data.frames - d.frame) return "damaged input stream: more frames than the header's";
    d.frame += n;
    return "";
}
std::string stepChange(Reader& s, Decoding& d, uint8_t) {
    float dt = 0;
    if (!s.get(dt) || !validStep(dt)) return "damaged input stream: a bad time step";
    // A step needs a frame to act on, so one at the very end is refused. Inputs are allowed there:
    // they apply after the last frame.
    if (d.frame >= d.data.frames) return "damaged input stream: a time step after the last frame";
    std::vector<ReplayStep>& steps = d.data.steps;
    // Steps arrive in frame order because d.frame does not go back, so comparing with the last one
    // finds any duplicate.
    if (!steps.empty() && steps.back().frame == d.frame) return "damaged input stream: two time steps at one frame";
    steps.push_back({d.frame, dt});
    d.haveStep = true;
    return "";
}
std::string input(Reader& s, Decoding& d, uint8_t token) {
    ReplayEvent e;
    e.frame = d.frame;
    e.input = static_cast<ReplayInput>(token);
    // Three key bits are defined, hence at most 7. The extra byte belongs to Keys alone; other
    // codes but PlayerData are a single byte.
    if (e.input == ReplayInput::Keys && (!s.get(e.keys) || e.keys > 7)) return "damaged input stream: bad keys";
    if (e.input == ReplayInput::PlayerData && !getPlayer(s, e.player)) return "damaged input stream: cut short";
    d.data.events.push_back(e);
    return "";
}
std::string streamEnd(Reader&, Decoding& d, uint8_t) {
    d.ended = true;
    return "";
}

struct Token {
    bool (*covers)(uint8_t);
    std::string (*apply)(Reader&, Decoding&, uint8_t);
};
// No code is covered by two rows, so their order does not matter. A code outside them all, such as
// 0x42, is reported as unknown.
constexpr Token kTokens[] = {
    {[](uint8_t t) { return t <= kShortRunMax || t == kLongRun; }, idleRun},
    {[](uint8_t t) { return t == kStepChange; }, stepChange},
    {isInput, input},
    {[](uint8_t t) { return t == kEnd; }, streamEnd},
};

std::string readStream(Decoding& d) {
    Reader s(d.bytes, d.streamBegin, d.streamEnd);
    while (s.left() > 0) {
        uint8_t token = 0;
        s.get(token);
        // Tested after a token is taken, so the end token itself passes and whatever follows it is
        // the fault.
        if (d.ended) return "damaged input stream: data after its end";
        const Token* rule =
            std::find_if(std::begin(kTokens), std::end(kTokens), [token](const Token& t) { return t.covers(token); });
        if (rule == std::end(kTokens)) return "damaged input stream: unknown code " + code(token);
        if (std::string fault = rule->apply(s, d, token); !fault.empty()) return fault;
    }
    if (!d.ended) return "damaged input stream: no end";
    // Idle runs could only be checked for going too far; here they must add up to the header's
    // count exactly.
    if (d.frame != d.data.frames)
        return "damaged input stream: " + std::to_string(d.frame) + " frames, the header says " +
               std::to_string(d.data.frames);
    return "";
}

std::string readTrailer(Decoding& d) {
    Reader t(d.bytes, d.streamEnd, d.body);
    if (std::string fault = readFields(kOutcome, t, d); !fault.empty()) return fault;
    // Cast only now, after knownResult has held the raw byte to the enum's range.
    d.data.outcome.result = static_cast<ReplayResult>(d.result);
    // The size is checked before the resize, so a short file is refused without room being made
    // for its checkpoints.
    if (t.left() < static_cast<size_t>(d.checkCount) * 4) return kTruncated;
    d.data.checks.resize(d.checkCount);
    for (uint32_t& c : d.data.checks) t.get(c);
    if (t.left() != 0) return "damaged: " + std::to_string(t.left()) + " bytes after the end";
    // The checksum comes last, so a more precise fault is reported first. Until then the fields in
    // d are filled but not yet confirmed.
    if (crc32(d.bytes, d.body) != d.storedCrc) return "damaged: the checksum does not match";
    return "";
}

std::string decodeAll(Decoding& d) {
    for (FileRule rule : kFileRules)
        if (std::string fault = rule(d); !fault.empty()) return fault;
    // Starts at 5, just past the magic and version that the file rules have read.
    Reader r(d.bytes, 5, d.body);
    if (std::string fault = readFields(kHeader, r, d); !fault.empty()) return fault;
    if (std::string fault = readStreamLength(r, d); !fault.empty()) return fault;
    if (std::string fault = readStream(d); !fault.empty()) return fault;
    return readTrailer(d);
}

}  // namespace

std::string ReplayData::thisBuild() { return std::string(CLOUDSTEP_VERSION) + "+" + engine::buildId(); }

// Each step lasts until the next one's frame, the last until frames. With 100 frames and steps of
// 0.016 at 0, 0 at 60 and 0.016 at 80, the result is 60 + 20 = 80.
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
        // Steps of zero add nothing here, so they need no test. The same example gives 80 * 0.016
        // = 1.28 s. Summing in double keeps long runs from losing precision.
        if (end > steps[i].frame) seconds += static_cast<double>(steps[i].dt) * (end - steps[i].frame);
    }
    return seconds;
}

std::string ReplayData::encode() const {
    Writer w;
    w.bytes(std::string(kMagic, 4));
    w.byte(kVersion);
    // Cut to what readBuild accepts; the length also has to fit in the one byte before it.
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
    // Both indexes only move forward, which relies on steps and events being sorted by frame.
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
        // The step goes before the frame's inputs and its idle run; idleRun refuses frames that
        // come before any step.
        if (nextStep < steps.size() && steps[nextStep].frame == f) {
            s.byte(kStepChange);
            s.put<float>(steps[nextStep].dt);
            ++nextStep;
        }
        putEvents(f);
        uint32_t until = frames;
        if (nextStep < steps.size()) until = std::min(until, steps[nextStep].frame);
        if (nextEvent < events.size()) until = std::min(until, events[nextEvent].frame);
        // Keeps n from being zero or wrapping when the next entry's frame is not ahead of f, so
        // each pass moves at least one frame.
        if (until <= f) until = f + 1;
        const uint32_t n = until - f;
        // 64 frames still fit the short token 0x3F; 65 become 0x40 followed by the varint 0x41.
        if (n <= kShortRunMax + 1u) {
            s.byte(static_cast<uint8_t>(n - 1));
        } else {
            s.byte(kLongRun);
            s.varint(n);
        }
        f = until;
    }
    // Inputs marked with frame == frames come after the last idle run. A run of no frames skips
    // the loop and writes just these.
    putEvents(frames);
    s.byte(kEnd);
    // The length stands before the stream, which is why the stream was gathered in a Writer of its
    // own.
    w.put<uint32_t>(static_cast<uint32_t>(s.text().size()));
    w.bytes(s.text());

    w.byte(static_cast<uint8_t>(outcome.result));
    w.put<uint32_t>(outcome.deaths);
    w.put<int32_t>(outcome.score);
    w.put<int32_t>(outcome.gold);
    w.put<int32_t>(outcome.timeCount);
    w.put<uint32_t>(static_cast<uint32_t>(checks.size()));
    for (uint32_t c : checks) w.put<uint32_t>(c);
    // The checksum is worked out before put appends it, so it covers all earlier bytes, magic
    // included, and not itself.
    w.put<uint32_t>(crc32(w.text(), w.text().size()));
    return w.text();
}

// Whatever the object held is dropped first. After a false result it may hold the fields read
// before the fault, so callers should use it only on true.
bool ReplayData::decode(const std::string& bytes, std::string& error) {
    *this = ReplayData();
    Decoding d{*this, bytes};
    error = decodeAll(d);
    return error.empty();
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
    // The rename is an entry in the folder, so the folder is synced too. Its outcome does not
    // change the result.
    engine::SafeFile::syncFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

bool ReplayData::isWritableTarget(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, so even a link to a regular file is refused. A path that is
    // not there counts as writable; other errors, such as a denied folder, do not.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool ReplayData::load(const std::string& path, std::string& error) {
    std::string bytes;
    // The limit goes into the read, so an oversized file is turned away here, with the same words
    // notTooLarge uses.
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

// One input may become several events with the same frame; their order in the list is the order
// they replay in.
void appendInputEvents(const PlayerInput& input, uint32_t frame, std::vector<ReplayEvent>& events) {
    auto add = [&](ReplayInput code, uint8_t keys = 0) {
        ReplayEvent e;
        e.frame = frame;
        e.input = code;
        e.keys = keys;
        events.push_back(e);
    };
    // Keys held is optional: a present 0 is recorded, as it says that all keys are up, while an
    // absent value records nothing.
    if (input.keysHeld) add(ReplayInput::Keys, *input.keysHeld);
    if (input.stick == PlayerInput::Stick::Pushed)
        add(input.direction == MOVE_LEFT    ? ReplayInput::StickLeft
            : input.direction == MOVE_RIGHT ? ReplayInput::StickRight
                                            : ReplayInput::StickNone);
    if (input.stick == PlayerInput::Stick::Released) add(ReplayInput::StickRelease);
    if (input.jump) add(ReplayInput::Jump);
    if (input.shoot) add(ReplayInput::Shoot);
    if (input.addBlood) add(ReplayInput::AddBlood);
    if (input.invincible) add(ReplayInput::Invincible);
    if (input.addShell) add(ReplayInput::AddShell);
}

// Gives one input per event, with just that event's part set. A frame recorded as Keys then Jump
// comes back as two inputs to apply in turn.
std::optional<PlayerInput> playerInputOf(const ReplayEvent& e) {
    PlayerInput in;
    switch (e.input) {
        case ReplayInput::StickNone: return PlayerInput::pushed(MOVE_NONE);
        case ReplayInput::StickLeft: return PlayerInput::pushed(MOVE_LEFT);
        case ReplayInput::StickRight: return PlayerInput::pushed(MOVE_RIGHT);
        case ReplayInput::StickRelease: return PlayerInput::released();
        case ReplayInput::Jump: in.jump = true; return in;
        case ReplayInput::Shoot: in.shoot = true; return in;
        case ReplayInput::AddBlood: in.addBlood = true; return in;
        case ReplayInput::Invincible: in.invincible = true; return in;
        case ReplayInput::AddShell: in.addShell = true; return in;
        case ReplayInput::Keys: in.keysHeld = e.keys; return in;
        // Pause, PlayerData, Leave and the like are not player input, so the caller has to handle
        // them itself.
        default: return std::nullopt;
    }
}

std::string replayOutcomeLine(const ReplayData& data) {
    char line[160];
    const char* how = data.outcome.result == ReplayResult::Won    ? "won in"
                      : data.outcome.result == ReplayResult::Lost ? "lost after"
                                                                  : "left after";
    // The seconds and the frame count both leave out frames with a zero step, so they describe
    // game time and not the recording's full length.
    std::snprintf(line, sizeof line, "map %d %s %.1f s game time, %u frames, %u deaths", data.map, how,
                  data.gameSeconds(), data.playedFrames(), data.outcome.deaths);
    return line;
}

/*
 * Encodes bytes as text and back, reads the clock, walks node trees, trims names and formats
 * localized texts. The formatter does not pass a language file's text to snprintf as it stands:
 * tryFormat splits it, parseConversion reads each placeholder, fits compares it with the
 * argument's kind, and appendFormatted prints one value, numbers with a specification rebuilt by
 * numberSpec. When this fails, formatChecked tries the English text from QZTextManager, then the
 * bare text. Results pass through limited, which cuts by characters and then by bytes.
 */
#include "game/framework/QZTools.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/scene/Node.h"
#include "game/framework/QZTextManager.h"

namespace QZTools {

// ---- Text encoding of saved values (player data) -------------------------

namespace {

// Never change this order: saved games hold text encoded with it.
constexpr char kAlphabet[] = "pkceEK+8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT/sOBV73wtXJzQr";
static_assert(sizeof(kAlphabet) == 65, "64 characters");

// The inverse of kAlphabet, built from it at compile time: a character's index from 0 to 63, and
// -1 for bytes outside it.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string qzIntToStr(int n) {
    // The longest result, "-2147483648", takes 11 characters and a closing zero.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

std::string qzEncodeData(const char* data, int length) {
    std::string out;
    if (!data || length <= 0) return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const size_t n = static_cast<size_t>(length);
    // Every started group of 3 bytes gives 4 characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((n + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    const size_t rest = n - i;
    // One byte left gives two characters and "==", two give three and "=". A single byte 65 is
    // split into the indexes 16 and 16, the unused low bits being zero.
    if (rest > 0) {
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string qzDecodeData(const std::string& text) {
    std::string out;
    int p[4];
    int count = 0;
    for (unsigned char c : text) {
        const int v = kDecode[c];
        if (v < 0) break;  // '=' and foreign characters end the data
        p[count++] = v;
        if (count == 4) {
            out += static_cast<char>((p[0] << 2) | (p[1] >> 4));
            out += static_cast<char>(((p[1] & 15) << 4) | (p[2] >> 2));
            out += static_cast<char>(((p[2] & 3) << 6) | p[3]);
            count = 0;
        }
    }
    // A cut last group still holds whole bytes: two characters give one byte, three give two.
    // Indexes 16 and 16 give (16 << 2) | (16 >> 4) = 65 again.
    if (count >= 2) out += static_cast<char>((p[0] << 2) | (p[1] >> 4));
    if (count == 3) out += static_cast<char>(((p[1] & 15) << 4) | (p[2] >> 2));
    return out;
}

// ---- Time, scene graph and names ------------------------------------------

int64_t qzGetMillisecond() {
    // Seconds and microseconds are truncated apart: 12.3456789 gives 12 and 345678, then 12000 +
    // 345.678, cut to 12345.
    const double now = engine::Clock::now();
    const double seconds = std::trunc(now);
    const double micros = std::trunc((now - seconds) * 1e6);
    return static_cast<int64_t>(seconds * 1000.0 + micros * 0.001);
}

void pauseAllRelatedNodes(engine::Node* node) {
    if (!node) return;
    node->pause();
    for (engine::Node* child : node->getChildren()) pauseAllRelatedNodes(child);
}

void resumeAllRelatedNodes(engine::Node* node) {
    if (!node) return;
    node->resume();
    for (engine::Node* child : node->getChildren()) resumeAllRelatedNodes(child);
}

std::string qzGetMainString(const char* name) {
    if (!name) return {};
    std::string copy = qzTruncateUtf8(name, 63);
    const size_t start = copy.find_first_not_of('_');
    if (start == std::string::npos) return {};
    // "__hero_0" has start 2 and end 6, so 4 characters, "hero", are taken; with no later
    // underscore the rest of the copy is.
    const size_t end = copy.find('_', start);
    return copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string qzTruncateUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte dropped. While it is a continuation byte the cut would split a
    // character, so it moves back: "aé" is 3 bytes, and a limit of 2 gives cut 1 and "a".
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

// ---- Formatting of localized format texts ---------------------------------

namespace {

constexpr size_t kMaxChars = 255;  // characters of the format and of the result
constexpr size_t kMaxBytes = 255;  // bytes of the UTF-8 result
constexpr int kMaxField = 255;     // largest width or precision accepted

// The first `maxChars` UTF-8 characters of `text`.
std::string firstChars(const std::string& text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

size_t charCount(std::string_view text) {
    size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars;
}

void appendCodePoint(std::string& out, long long cp) {
    if (cp <= 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    engine::appendUtf8(out, static_cast<uint32_t>(cp));
}

struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    char type = 0;
};

// Leaves i behind the digits and gives -1 when there are none. The limit is checked at every
// digit, so value cannot overflow: "256" fails at its last digit.
bool readNumber(const std::string& f, size_t& i, int& out) {
    long value = 0;
    const size_t start = i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        value = value * 10 + (f[i] - '0');
        if (value > kMaxField) return false;
        ++i;
    }
    out = i > start ? static_cast<int>(value) : -1;
    return true;
}

// Parses the conversion after a '%' at f[i - 1]; false for anything we do not
// format (positional arguments, '*', %n, %p, unknown letters, a cut end).
bool parseConversion(const std::string& f, size_t& i, Conversion& c) {
    while (i < f.size() && std::string_view("-+ #0").find(f[i]) != std::string_view::npos) c.flags += f[i++];
    if (!readNumber(f, i, c.width)) return false;
    if (i < f.size() && f[i] == '.') {
        ++i;
        if (!readNumber(f, i, c.precision)) return false;
        if (c.precision < 0) c.precision = 0;
    }
    while (i < f.size() && std::string_view("hlLqjzt").find(f[i]) != std::string_view::npos) ++i;
    // Length letters were skipped, since appendFormatted puts in the length that suits its own
    // argument type.
    if (i >= f.size()) return false;
    c.type = f[i++];
    return std::string_view("diouxXcfFeEgGaAs").find(c.type) != std::string_view::npos;
}

// Relies on parseConversion having refused other letters, so the default case means the floating
// point ones. Signed and unsigned arguments both suit the integer conversions, but %d with a
// double fails.
bool fits(char type, QZFormatArg::Kind kind) {
    using K = QZFormatArg::Kind;
    switch (type) {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c':
            return kind == K::INTEGER || kind == K::UNSIGNED;
        case 's':
            return kind == K::STRING;
        default:
            return kind == K::FLOATING;
    }
}

// "%05d" has flags "0" and width 5; with length "ll" it becomes "%05lld".
std::string numberSpec(const Conversion& c, const char* length) {
    std::string conversion = "%" + c.flags;
    if (c.width >= 0) conversion += std::to_string(c.width);
    if (c.precision >= 0) conversion += "." + std::to_string(c.precision);
    return conversion + length + c.type;
}

void appendFormatted(std::string& out, const Conversion& c, const QZFormatArg& a) {
    // Large enough for the longest number: %.255f of the largest double takes a sign, 309 digits,
    // a point and 255 decimals, 566 characters.
    char buf[kMaxField * 2 + 64];
    using K = QZFormatArg::Kind;
    switch (c.type) {
        case 's': {
            std::string_view s = a.s;
            if (c.precision >= 0) {
                const std::string cut = firstChars(std::string(s), static_cast<size_t>(c.precision));
                s = s.substr(0, cut.size());
            }
            // Width and precision count characters here, where snprintf counts bytes: "é" under
            // %5s gets 4 spaces, not 3.
            const size_t chars = charCount(s);
            const size_t pad = c.width > 0 && static_cast<size_t>(c.width) > chars ? c.width - chars : 0;
            const bool left = c.flags.find('-') != std::string::npos;
            if (!left) out.append(pad, ' ');
            out.append(s);
            if (left) out.append(pad, ' ');
            return;
        }
        case 'c': {
            const long long cp = a.kind == K::INTEGER ? a.i : static_cast<long long>(a.u);
            std::string one;
            appendCodePoint(one, cp);
            const size_t pad = c.width > 1 ? static_cast<size_t>(c.width - 1) : 0;
            const bool left = c.flags.find('-') != std::string::npos;
            if (!left) out.append(pad, ' ');
            out += one;
            if (left) out.append(pad, ' ');
            return;
        }
        case 'd': case 'i': {
            // makeFormatArg fills only u for an unsigned argument, so i would read 0.
            const long long v = a.kind == K::INTEGER ? a.i : static_cast<long long>(a.u);
            std::snprintf(buf, sizeof buf, numberSpec(c, "ll").c_str(), v);
            break;
        }
        case 'o': case 'u': case 'x': case 'X': {
            // u keeps the promoted width, so an int of -1 prints ffffffff under %x even with "ll";
            // i would print 16 digits.
            const unsigned long long v = a.u;
            std::snprintf(buf, sizeof buf, numberSpec(c, "ll").c_str(), v);
            break;
        }
        default:
            std::snprintf(buf, sizeof buf, numberSpec(c, "").c_str(), a.d);
            break;
    }
    out += buf;
}

// The formatted text, or nothing when the placeholders do not match the arguments.
std::optional<std::string> tryFormat(const std::string& format, const std::vector<QZFormatArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        const char ch = format[i++];
        if (ch != '%') {
            out += ch;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion c;
        if (!parseConversion(format, i, c)) return std::nullopt;
        // Arguments are used up in order, and one that is missing or of the wrong kind rejects the
        // whole text, so no half-formatted result gets out.
        if (next >= args.size() || !fits(c.type, args[next].kind)) return std::nullopt;
        appendFormatted(out, c, args[next++]);
    }
    return out;  // arguments beyond the text's placeholders are ignored
}

// Both limits are needed: 100 three-byte characters pass the first, but their 300 bytes are cut to
// 255, which is 85 characters.
std::string limited(const std::string& text) { return qzTruncateUtf8(firstChars(text, kMaxChars), kMaxBytes); }

void reportBadFormat(const std::string& format) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    // The lock guards the shared set, which lets a bad text be logged once, not on every call.
    std::lock_guard<std::mutex> lock(mutex);
    if (reported.insert(format).second)
        engine::log("text \"%s\" does not match its arguments; shown without them", format.c_str());
}

}  // namespace

std::string formatChecked(const char* format, const std::vector<QZFormatArg>& args) {
    if (!format) return {};
    // Only the cut copy is formatted; the English lookup gets the whole format, because it
    // compares complete table texts.
    const std::string text = firstChars(format, kMaxChars);
    if (auto out = tryFormat(text, args)) return limited(*out);
    // A broken translation: the English text of the same key, else the bare text.
    if (auto english = QZTextManager::getInstance()->getEnglishTextFor(format)) {
        if (auto out = tryFormat(firstChars(*english, kMaxChars), args)) return limited(*out);
    }
    reportBadFormat(text);
    return limited(text);
}

}  // namespace QZTools

#include "game/framework/QZTools.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace QZTools {

// ---- Text encoding of saved values (player data) -------------------------

namespace {

// Never change this order: saved games hold text encoded with it.
constexpr char kAlphabet[] = "pkceEK+8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT/sOBV73wtXJzQr";
static_assert(sizeof(kAlphabet) == 65, "64 characters");

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string qzIntToStr(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

std::string qzEncodeData(const char* data, int length) {
    std::string out;
    if (!data || length <= 0) return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const size_t n = static_cast<size_t>(length);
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
    if (count >= 2) out += static_cast<char>((p[0] << 2) | (p[1] >> 4));
    if (count == 3) out += static_cast<char>(((p[1] & 15) << 4) | (p[2] >> 2));
    return out;
}

}  // namespace QZTools

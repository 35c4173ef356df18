/*
 * Turns a piece into link text and back. Encoding runs the JSON through zlib and then base64url;
 * decoding first cuts the text down to what follows the marker, then undoes the two steps in
 * reverse, stopping at the first fault. open puts decode in front of the reader for piece text.
 * The page address is the one state kept between calls, and neither encode nor decode uses it.
 */
#include "game/editor/PieceLink.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes become four characters; a last group of one or two bytes becomes two or three. The
// single byte 255 gives v = 0xFF0000, whose top two groups of 6 bits are 63 and 48, written as _w.
std::string toBase64Url(const unsigned char* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t b0 = data[i];
        const uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
        const uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
        const uint32_t v = b0 << 16 | b1 << 8 | b2;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        if (i + 1 < size) out += kAlphabet[v >> 6 & 63];
        if (i + 2 < size) out += kAlphabet[v & 63];
    }
    return out;
}

// Without padding, as addresses carry it; the standard alphabet's '+' and '/'
// are taken too (a mail program may have rewritten them), anything else refused.
bool fromBase64Url(const std::string& text, std::vector<unsigned char>& out) {
    std::array<int, 256> value;
    value.fill(-1);
    // The casts to unsigned char, here and in the lookup, keep a character above 127 from becoming
    // a negative index.
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
    value['+'] = 62;
    value['/'] = 63;
    size_t end = text.size();
    while (end > 0 && text[end - 1] == '=') --end;
    // A lone last character carries 6 bits, too few for a byte.
    if (end % 4 == 1) return false;
    out.clear();
    out.reserve(end / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < end; ++i) {
        const int v = value[static_cast<unsigned char>(text[i])];
        if (v < 0) return false;
        // At most 6 bits wait from before, so the mask drops none still needed. For _w, acc is 63
        // and then 4080 with 12 bits; shifting by 4 gives back 255.
        acc = (acc << 6 | static_cast<uint32_t>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>(acc >> bits & 0xFF));
        }
    }
    return true;
}

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

}  // namespace

std::string PieceLink::encode(const levels::Piece& piece) {
    const std::string json = levels::toJson(piece);
    // The worst-case size, so compress2 has room for its output; it then sets size to the bytes
    // written, and only those are encoded.
    uLongf size = compressBound(static_cast<uLong>(json.size()));
    std::vector<unsigned char> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(json.data()), static_cast<uLong>(json.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return "";
    return std::string(kMarker) + toBase64Url(packed.data(), size);
}

namespace {
std::string& address() {
    static std::string a;
    return a;
}
}  // namespace

// Without a '#', find gives npos and the whole address is kept.
void PieceLink::setPageAddress(const std::string& a) { address() = a.substr(0, a.find('#')); }
const std::string& PieceLink::pageAddress() { return address(); }

bool PieceLink::looksLikeLink(const std::string& text) { return text.find(kMarker) != std::string::npos; }

PieceLink::Fault PieceLink::decode(const std::string& link, std::string& json) {
    json.clear();
    if (link.size() > kMaxLinkChars) return Fault::TOO_LONG;
    const std::string text = trimmed(link);
    const size_t at = text.find(kMarker);
    if (at == std::string::npos) return Fault::NO_PIECE;
    std::string data = text.substr(at + std::char_traits<char>::length(kMarker));
    // Whatever a page or a chat program added after the piece (&x=1) is not part of it.
    data = data.substr(0, data.find('&'));
    if (data.empty()) return Fault::NO_PIECE;
    std::vector<unsigned char> packed;
    if (!fromBase64Url(data, packed)) return Fault::BAD_TEXT;

    // Inflated a slice at a time: a small link that would grow past the size
    // of the largest file is stopped there, never held whole.
    z_stream z{};
    // Once this succeeds, the faults below leave the loop by break instead of returning, so that
    // inflateEnd frees the state.
    if (inflateInit(&z) != Z_OK) return Fault::BAD_DATA;
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    std::array<unsigned char, 16384> slice;
    int status = Z_OK;
    Fault fault = Fault::NONE;
    while (status == Z_OK) {
        z.next_out = slice.data();
        z.avail_out = static_cast<uInt>(slice.size());
        status = inflate(&z, Z_NO_FLUSH);
        // A stream cut short can also end here: with no input left and nothing more to write,
        // inflate answers Z_BUF_ERROR.
        if (status != Z_OK && status != Z_STREAM_END) {
            fault = Fault::BAD_DATA;
            break;
        }
        const size_t got = slice.size() - z.avail_out;
        // Tested before appending, so json never exceeds the limit; a text of exactly
        // kMaxFileBytes passes.
        if (json.size() + got > EditorFiles::kMaxFileBytes) {
            fault = Fault::TOO_BIG;
            break;
        }
        json.append(reinterpret_cast<const char*>(slice.data()), got);
        if (status == Z_OK && got == 0 && z.avail_in == 0) {
            fault = Fault::BAD_DATA;  // the stream stops before its end
            break;
        }
    }
    inflateEnd(&z);
    if (fault == Fault::NONE && z.avail_in != 0) fault = Fault::BAD_DATA;  // bytes after the stream's end
    if (fault != Fault::NONE) json.clear();
    return fault;
}

EditorFiles::Opened PieceLink::open(const std::string& link, int mapHint) {
    std::string json;
    const Fault fault = decode(link, json);
    if (fault != Fault::NONE) {
        // The fault is logged by its position in the enum, so 3 is BAD_TEXT; the caller gets the
        // same text key for each.
        engine::log("editor: the link holds no piece (fault %d)", static_cast<int>(fault));
        EditorFiles::Opened bad;
        bad.problems.push_back("editor_err_link");
        return bad;
    }
    return EditorFiles::openText(json, mapHint);
}

/*
 * Checks that a level piece survives the trip into a link and back, and that malformed or
 * oversized links are refused with the right fault. The round trip compares JSON text, with
 * levels::toJson as the reference on both sides. The refusal table goes through decode and then
 * open, so both layers must agree on each link. Payloads that encode would not produce are packed
 * by a small encoder here, independent of the one under test.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "game/editor/EditorFiles.h"
#include "game/editor/PieceLink.h"
#include "game/level/LevelPiece.h"

namespace {

levels::Piece samplePiece() {
    levels::Piece p;
    p.columns = 40;
    p.rows = 12;
    p.map = 3;
    p.boss = false;
    // Forty near-identical nodes with three repeating frame names give deflate enough repetition
    // for the size comparison in the round trip. The quotes in each name force the JSON text to
    // escape them.
    for (int c = 0; c < 40; ++c) {
        levels::Node n;
        n.type = 1;
        n.id = 2;
        n.frame = "block_" + std::to_string(c % 3) + "\"quoted\"";
        n.x = c + 0.5;
        n.y = 0.5;
        p.nodes.push_back(n);
    }
    levels::Node foe;
    foe.type = 13;
    foe.id = 7;
    // Fractions and a negative range that binary floating point holds exactly, so rounding cannot
    // blur the comparison.
    foe.x = 12.25;
    foe.y = 3.5;
    foe.range1 = -2.5;
    foe.direction = 1;
    p.nodes.push_back(foe);
    return p;
}

// Bytes deflated and written as a link, as a hostile page could make them.
std::string linkOf(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<unsigned char> packed(size);
    // compress2 shrinks size to the bytes really written, while packed keeps its compressBound
    // length; the loop below must therefore stop at size. EXPECT, not ASSERT, because ASSERT
    // cannot be used in a function returning a value.
    EXPECT_EQ(compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9), Z_OK);
    static const char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out = PieceLink::kMarker;
    for (size_t i = 0; i < size; i += 3) {
        // Three bytes become four sextets, missing ones counting as zero. Bytes 0x78 0xDA give
        // 0x78DA00, whose top sextets 30 and 13 are written "eN". A tail of one byte yields two
        // characters, a tail of two yields three, with no '=' padding.
        const uint32_t v = uint32_t(packed[i]) << 16 | (i + 1 < size ? uint32_t(packed[i + 1]) << 8 : 0) | (i + 2 < size ? packed[i + 2] : 0);
        out += abc[v >> 18 & 63];
        out += abc[v >> 12 & 63];
        if (i + 1 < size) out += abc[v >> 6 & 63];
        if (i + 2 < size) out += abc[v & 63];
    }
    return out;
}

}  // namespace

TEST(PieceLink, ALinkGivesBackThePieceWhateverAddressCarriesIt) {
    const levels::Piece piece = samplePiece();
    const std::string link = PieceLink::encode(piece);
    ASSERT_EQ(link.rfind(PieceLink::kMarker, 0), 0u);
    // The marker is cut off first, so that its own characters do not count in the check on the
    // data.
    const std::string data = link.substr(std::string(PieceLink::kMarker).size());
    EXPECT_EQ(data.find_first_of("+/=# &?"), std::string::npos) << "only characters an address keeps";
    EXPECT_LT(link.size(), levels::toJson(piece).size()) << "compressed";
    for (const std::string& text : {link, "https://example.org/cloudstep/index.html" + link, "  " + link + "\n",
                                    "http://127.0.0.1:8080/" + link + "&from=chat"}) {
        SCOPED_TRACE(text.substr(0, 60));
        std::string json;
        ASSERT_EQ(PieceLink::decode(text, json), PieceLink::Fault::NONE);
        EXPECT_EQ(json, levels::toJson(piece));
        const EditorFiles::Opened opened = PieceLink::open(text, 0);
        ASSERT_TRUE(opened.ok);
        // Compared with the plain file's problems rather than with an empty list, so a piece that
        // opens with remarks still passes.
        EXPECT_EQ(opened.problems, EditorFiles::openText(levels::toJson(piece), 0).problems) << "read as the file would be";
        EXPECT_EQ(opened.map, 3);
        EXPECT_EQ(levels::toJson(opened.piece), levels::toJson(piece));
    }
}

TEST(PieceLink, HostileLinksAreRefusedAndNothingReachesTheReaderUnbounded) {
    const std::string good = PieceLink::encode(samplePiece());
    std::string deep = "{\"grid_count_x\":10,\"grid_count_y\":5,\"isbossmap\":0,\"layers\":[{\"nodes\":[";
    for (int i = 0; i < 200; ++i) deep += "[";
    // The brackets balance, so the text is not merely cut-off JSON.
    for (int i = 0; i < 200; ++i) deep += "]";
    deep += "]}]}";
    using F = PieceLink::Fault;
    struct Case {
        const char* what;
        std::string link;
        F fault;  // of decode; NONE: the link holds text that the level reader must refuse
    };
    // Each link should fail for one reason: "eJzrA" leaves a fifth character with six bits, too
    // few for a byte, and the spaces exceed the size limit by one yet deflate to a short link.
    const std::vector<Case> cases = {
        {"empty", "", F::NO_PIECE},
        {"an address without a piece", "https://example.org/#menu", F::NO_PIECE},
        {"the marker alone", PieceLink::kMarker, F::NO_PIECE},
        {"not base64", std::string(PieceLink::kMarker) + "eJzr*YGBgYGZ", F::BAD_TEXT},
        {"base64 of a lone sextet", std::string(PieceLink::kMarker) + "eJzrA", F::BAD_TEXT},
        {"not deflated", std::string(PieceLink::kMarker) + "aGVsbG8gd29ybGQ", F::BAD_DATA},
        {"cut short", good.substr(0, 7 + (good.size() - 7) / 8 * 4), F::BAD_DATA},
        {"bytes after the stream", good + "AAAA", F::BAD_DATA},
        {"a zip bomb", linkOf(std::string(EditorFiles::kMaxFileBytes + 1, ' ')), F::TOO_BIG},
        {"too long", std::string(PieceLink::kMarker) + std::string(PieceLink::kMaxLinkChars, 'A'), F::TOO_LONG},
        {"deep nesting", linkOf(deep), F::NONE},
        {"a number past double", linkOf("{\"grid_count_x\":1e400,\"grid_count_y\":5,\"isbossmap\":0,\"layers\":[{\"nodes\":[]}]}"), F::NONE},
        {"a size past int", linkOf("{\"grid_count_x\":99999999999,\"grid_count_y\":5,\"isbossmap\":0,\"layers\":[{\"nodes\":[]}]}"), F::NONE},
        {"a size past the editor's", linkOf("{\"grid_count_x\":2000000,\"grid_count_y\":2000000,\"isbossmap\":0,\"layers\":[{\"nodes\":[]}]}"), F::NONE},
        {"not JSON", linkOf("<level/>"), F::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts filled, so the emptiness check proves that a failed decode clears it.
        std::string json = "left over";
        EXPECT_EQ(PieceLink::decode(c.link, json), c.fault);
        if (c.fault != F::NONE) {
            EXPECT_TRUE(json.empty());
        }
        const EditorFiles::Opened opened = PieceLink::open(c.link, 0);
        EXPECT_FALSE(opened.ok);
        // Must stop here when empty, since front() on an empty vector is undefined.
        ASSERT_FALSE(opened.problems.empty());
        EXPECT_EQ(opened.problems.front(), c.fault == F::NONE ? "editor_err_damaged" : "editor_err_link");
        EXPECT_TRUE(opened.piece.nodes.empty());
    }
}

/*
 * Checks the integer formatter, the text encoding that GameData's stored values use, and
 * QZEncryptData, which holds a number as its complement. Expected texts are built with the encoder
 * itself, so the tests pin down its shape, alphabet and stopping rules without spelling out
 * encoded text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/data/QZEncryptData.h"
#include "game/framework/QZTools.h"

using QZTools::qzDecodeData;
using QZTools::qzEncodeData;
using QZTools::qzIntToStr;

namespace {

// The length is passed along, so zero bytes inside the string are encoded too.
std::string encode(const std::string& s) { return qzEncodeData(s.data(), static_cast<int>(s.size())); }

TEST(QZToolsTest, IntToStrIsPrintfDecimal) {
    EXPECT_EQ(qzIntToStr(0), "0");
    EXPECT_EQ(qzIntToStr(-1), "-1");
    EXPECT_EQ(qzIntToStr(5000), "5000");
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(qzIntToStr(-2147483647 - 1), "-2147483648");
}

TEST(QZToolsTest, EncodingHasBase64ShapeAndRoundTrips) {
    // Three of the four bytes fill one group of four characters; the last gives two characters and
    // "==", 8 in all.
    const std::string gold = encode("5000");
    ASSERT_EQ(gold.size(), 8u);
    EXPECT_EQ(gold.substr(6), "==");
    EXPECT_EQ(gold.find('='), 6u);
    EXPECT_EQ(qzDecodeData(gold), "5000");

    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(qzEncodeData(nullptr, 4), "");
    EXPECT_EQ(qzDecodeData(""), "");

    // Every length class and every byte value survives.
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    for (size_t n : {1u, 2u, 3u, 4u, 5u, 6u, 255u, 256u}) {
        const std::string in = all.substr(0, n);
        const std::string out = encode(in);
        SCOPED_TRACE(n);
        EXPECT_EQ(out.size(), (n + 2) / 3 * 4);
        // For n = 4 the remainder is 1 and two '=' follow; the outer % 3 turns the 3 of a full
        // group into 0.
        EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), '=')), (3 - n % 3) % 3);
        EXPECT_EQ(qzDecodeData(out), in);
    }
}

TEST(QZToolsTest, AlphabetIsOwnPermutationOfTheBase64Set) {
    // 48 bytes cover every 6-bit value once: 0x00 0x10 0x83 ... spells the alphabet.
    std::string bytes;
    for (int i = 0; i < 64; i += 4) {
        // Packs four consecutive 6-bit values into three bytes; i = 0 gives 0x001083.
        const unsigned v = (unsigned(i) << 18) | (unsigned(i + 1) << 12) | (unsigned(i + 2) << 6) | unsigned(i + 3);
        bytes += static_cast<char>(v >> 16);
        bytes += static_cast<char>(v >> 8);
        bytes += static_cast<char>(v);
    }
    const std::string alphabet = encode(bytes);
    ASSERT_EQ(alphabet.size(), 64u);
    // 64 characters that form the same set as the 64 standard ones mean that each occurs exactly
    // once.
    const std::set<char> chars(alphabet.begin(), alphabet.end());
    std::string standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    EXPECT_EQ(chars, std::set<char>(standard.begin(), standard.end()));
    EXPECT_NE(alphabet, standard);
}

// The decoder keeps the bytes completed before it stops. Two characters carry 12 bits and yield
// one byte, three carry 18 and yield two, but a single one has only 6 bits and yields none.
TEST(QZToolsTest, DecodingStopsAtPaddingOrForeignCharacters) {
    const std::string abc = encode("abc");  // four characters, no padding
    struct Case {
        std::string text, expected;
    } cases[] = {
        {abc + "=" + abc, "abc"},         // '=' ends the data
        {abc + "!" + abc, "abc"},         // so does a character outside the alphabet
        {abc + abc.substr(0, 1), "abc"},  // a lone trailing character gives nothing
        {"=" + abc, ""},
        {encode("ab").substr(0, 3), "ab"},  // unpadded short groups still decode
        {encode("a").substr(0, 2), "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qzDecodeData(c.text), c.expected);
    }
    // Arbitrary junk decodes to something, never crashes.
    (void)qzDecodeData(std::string("\xff\x80\x00zz", 5));
}

TEST(QZEncryptDataTest, KeepsTheComplementAndDoesArithmetic) {
    QZEncryptData zero;
    EXPECT_EQ(zero.getStored(), 0xffffffffu);
    EXPECT_EQ(zero.getValue(), 0u);

    QZEncryptData gold(5000);
    EXPECT_EQ(gold.getStored(), ~5000u);
    EXPECT_EQ(static_cast<unsigned>(gold), 5000u);
    EXPECT_EQ((gold + QZEncryptData(250)).getValue(), 5250u);
    EXPECT_EQ((gold + 250).getValue(), 5250u);
    EXPECT_EQ((gold - QZEncryptData(1)).getValue(), 4999u);
    EXPECT_EQ((gold - 5000).getValue(), 0u);
    EXPECT_EQ((zero - 1).getValue(), 0xffffffffu);  // modulo 2^32
    // The sums above left gold at 5000, so this ends at 5000 + 1 - 1001 = 4000.
    gold += 1;
    gold -= QZEncryptData(1001);
    EXPECT_EQ(gold.getValue(), 4000u);
    EXPECT_EQ(encryptData(7), ~7u);
    EXPECT_EQ(decryptData(encryptData(7)), 7u);
}

}  // namespace

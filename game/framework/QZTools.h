#pragma once
#include <string>

namespace QZTools {

// ---- Text encoding of saved values (player data) -------------------------
// Base64-shaped, with the game's own order of the 64 characters.

// Decimal text of n ("%d").
std::string qzIntToStr(int n);
// Encodes `length` bytes of `data`; empty for no input.
std::string qzEncodeData(const char* data, int length);
// Decodes up to the end, the first '=' or the first character outside the
// alphabet; a lone trailing character gives nothing.
std::string qzDecodeData(const std::string& text);

}  // namespace QZTools

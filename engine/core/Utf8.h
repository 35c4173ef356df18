#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Appends the UTF-8 bytes of code point c (one to four bytes). The caller
// decides what counts as a valid code point; this only encodes.
void appendUtf8(std::string& out, uint32_t c);

}  // namespace engine

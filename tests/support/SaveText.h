#pragma once
#include <regex>
#include <string>

// A save as the game writes it ends in its checksum entry; without that line
// it is the text older builds wrote, byte for byte.
inline bool hasChecksum(const std::string& text) {
    static const std::regex line("  <string key=\"!checksum\">[0-9a-f]{8}</string>\n</userdefault>\n$");
    return std::regex_search(text, line);
}

inline std::string withoutChecksum(const std::string& text) {
    static const std::regex line("  <string key=\"!checksum\">[0-9a-f]{8}</string>\n(</userdefault>\n)$");
    return std::regex_replace(text, line, "$1");
}

#pragma once
#include <string>
#include <vector>

// One line each, for a failure message that lists what went wrong.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

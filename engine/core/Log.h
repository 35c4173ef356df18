#pragma once
#include <functional>
#include <string>

namespace engine {

// printf-style logging to stderr; tests can capture lines with setLogSink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(std::function<void(const std::string&)> sink);  // empty: stderr

}  // namespace engine

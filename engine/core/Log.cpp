/*
 * Formats a line and passes it to the sink, or to stderr when none is set, one line at a time
 * under a mutex.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_sink;
}  // namespace

void log(const char* format, ...) {
    // Longer lines are cut to 4095 characters.
    char buf[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        // Runs with the mutex held, so a sink must not call log() or setLogSink() itself.
        g_sink(buf);
    } else {
        std::fprintf(stderr, "%s\n", buf);
    }
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

}  // namespace engine

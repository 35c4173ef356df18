/*
 * Runs the game's own executable as a child process on one replay and turns its exit status into a
 * verdict. The child's standard output comes back through a pipe, and its last line becomes the
 * detail. Failures to find, start or wait for the child give Unchecked, as does a platform other
 * than native Linux.
 */
#include "game/replay/ReplayCheck.h"

#include <cstring>
#include <vector>

#include "engine/files/FileUtils.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

ReplayVerdict checkReplayFile(const std::string& path, std::string& detail) {
    detail.clear();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ReplayVerdict::Unchecked;
    // readlink writes no terminator; the buffer was offered one byte short to leave room for it.
    exe[n] = '\0';
    // Only the game itself checks: a test or a tool running this has no --replay.
    const char* base = std::strrchr(exe, '/');
    if (std::strcmp(base ? base + 1 : exe, "cloudstep") != 0) return ReplayVerdict::Unchecked;
    // The file name goes as one argument, never through a shell.
    const std::string assets = engine::FileUtils::getInstance()->getAssetRoot();
    std::vector<std::string> args = {exe, "--headless", "--replay", path};
    if (!assets.empty()) {
        args.push_back("--assets");
        args.push_back(assets);
    }
    // These pointers lead into the strings of args, so args must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return ReplayVerdict::Unchecked;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read loop below would never see the end of the
    // output.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return ReplayVerdict::Unchecked;
    }
    std::string text;
    char buf[512];
    ssize_t got = 0;
    while ((got = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    // Waiting comes after reading to the end: a child blocked on a full pipe would otherwise never
    // exit. A child killed by a signal has no exit status to judge.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return ReplayVerdict::Unchecked;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t line = text.rfind('\n');
    detail = line == std::string::npos ? text : text.substr(line + 1);
    switch (WEXITSTATUS(status)) {
        case 0: return ReplayVerdict::Valid;
        case 1: return ReplayVerdict::Diverged;
        case 2: return ReplayVerdict::Unreadable;
        default: return ReplayVerdict::Unchecked;
    }
#else
    (void)path;
    return ReplayVerdict::Unchecked;
#endif
}

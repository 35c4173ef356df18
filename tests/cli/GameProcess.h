#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ReadFile.h"

extern char** environ;

// Whether pid holds a flock on the file (as /proc/locks lists it).
inline bool holdsLock(pid_t pid, const std::filesystem::path& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return false;
    char inode[64];
    std::snprintf(inode, sizeof inode, ":%lu ", static_cast<unsigned long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string n, kind, how, mode, who;
        words >> n >> kind >> how >> mode >> who;
        if (kind == "FLOCK" && who == std::to_string(pid) && line.find(inode) != std::string::npos) return true;
    }
    return false;
}


// The built game run as its own process, with an environment of the test's
// choosing (HOME in a test folder, so that no player's data is ever touched).
class GameProcess {
public:
    struct Result {
        bool exited = false;  // false: killed (by the timeout or a signal)
        int code = -1;
        std::string out, err;
    };

    // env: names to set ("" value: unset); the rest is the test's environment.
    // `program`: the game's program elsewhere (a copy of it).
    GameProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                const std::string& logDir, const std::string& program = CLOUDSTEP_GAME) {
        outPath_ = logDir + "/out-" + std::to_string(++serial());
        errPath_ = outPath_ + ".err";
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            const size_t eq = kv.find('=');
            if (eq != std::string::npos) all[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        all["CLOUDSTEP_ASSETS"] = CLOUDSTEP_ASSET_DIR;
        all["SDL_AUDIODRIVER"] = "dummy";
        for (const auto& [k, v] : env) {
            if (v.empty()) all.erase(k);
            else all[k] = v;
        }
        std::vector<std::string> envText;
        for (const auto& [k, v] : all) envText.push_back(k + "=" + v);
        std::vector<char*> a, e;
        for (std::string& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        for (std::string& s : envText) e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, a[0], &actions, nullptr, a.data(), e.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() {
        if (done_ || pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) finish(status);
        return !done_;
    }
    void kill9() { send(SIGKILL); }
    void send(int sig) {
        if (running()) kill(pid_, sig);
    }
    // Waits for the end, at most `limit`; a process still running then is killed.
    Result wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (running()) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            finish(status);
        }
        result_.out = readFile(outPath_);
        result_.err = readFile(errPath_);
        return result_;
    }

    // Runs to the end and returns what it said.
    static Result run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                      const std::string& logDir, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        GameProcess p(args, env, logDir);
        return p.wait(limit);
    }

private:
    void finish(int status) {
        done_ = true;
        result_.exited = WIFEXITED(status);
        result_.code = result_.exited ? WEXITSTATUS(status) : -1;
    }
    static int& serial() {
        static int n = 0;
        return n;
    }

    pid_t pid_ = -1;
    bool done_ = false;
    Result result_;
    std::string outPath_, errPath_;
};

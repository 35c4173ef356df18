// cloudstep-soundgen: synthesises every sound of the game into a folder.
//   cloudstep-soundgen --scores assets-src/sounds --out build/assets/sounds [--stats]
// The same sources always give the same bytes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundgen/AudioFile.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Score.h"

using namespace soundgen;

namespace {

constexpr double MIN_LOOP_SECONDS = 60.0;
constexpr double CLIP_LEVEL = 0.99;
constexpr double SILENT_RMS = 0.01;  // -40 dBFS

// One output file on its way to disk. Effects arrive with pcm and stats already filled and source
// empty; songs arrive with source set and are rendered on their worker. A non-empty error means
// the file is not written.
struct Job {
    std::string file;
    int channels = 1;
    std::vector<std::int16_t> pcm;
    Stats stats;
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::string source;  // score file, for music
};

// Zero has no logarithm, so silence is shown as -999. A level of 0.01 gives -40.
double dB(double v) { return v > 0 ? 20.0 * std::log10(v) : -999.0; }

bool readText(const std::string& path, std::string& text) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    text = ss.str();
    return true;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void encode(Job& job) {
    if (endsWith(job.file, ".mp3")) {
        encodeMp3(job.pcm, job.channels, job.channels == 2 ? 128 : 96, job.bytes, job.error);
    } else {
        job.bytes = encodeWav(job.pcm, job.channels);
    }
}

// Fills pcm and stats from the score file, or returns false with the reason in job.error, in which
// case the worker skips encoding.
bool renderSong(Job& job) {
    std::string text;
    if (!readText(job.source, text)) {
        job.error = "cannot read " + job.source;
        return false;
    }
    Score score;
    Stereo song;
    if (!parseScore(text, job.source, score, job.error) || !renderScore(score, song, job.error)) return false;
    // Scaling comes before measuring so that stats describe the samples that are converted. A peak
    // of 0.85 stays below CLIP_LEVEL; a silent song is left unscaled and later fails the rms
    // check.
    normalise(song, 0.85f);
    job.stats = measure(song);
    if (job.stats.seconds < MIN_LOOP_SECONDS) {
        job.error = job.source + " loops after " + std::to_string(job.stats.seconds) + " s, below " +
                    std::to_string(MIN_LOOP_SECONDS) + " s";
        return false;
    }
    job.pcm = toPcm16(song);
    return true;
}

// Effects are not rescaled in this program, so for them this is where a peak of 0.99 or more is
// turned down.
bool checkLevels(const Job& job, std::string& error) {
    if (job.stats.peak >= CLIP_LEVEL) {
        error = job.file + " clips (peak " + std::to_string(job.stats.peak) + ")";
        return false;
    }
    if (job.stats.rms < SILENT_RMS) {
        error = job.file + " is nearly silent (rms " + std::to_string(job.stats.rms) + ")";
        return false;
    }
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: cloudstep-soundgen --scores DIR --out DIR [--stats]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scores, outDir;
    bool stats = false;
    // An option that needs a value but comes last fails its own test and drops through to usage().
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scores" && i + 1 < argc) scores = argv[++i];
        else if (a == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (a == "--stats") stats = true;
        else return usage();
    }
    if (scores.empty() || outDir.empty()) return usage();

    std::vector<Job> jobs;
    for (auto& fx : makeEffects()) {
        Job j;
        j.file = fx.file;
        j.stats = measure(fx.samples);
        j.pcm = toPcm16(fx.samples);
        jobs.push_back(std::move(j));
    }
    // Songs render and every file encodes on its own thread; each job is
    // independent, so the bytes are the same as a serial run.
    const std::pair<const char*, const char*> MUSIC[] = {{"bgm_menu.mp3", "bgm_menu.score"},
                                                         {"bgm_game.mp3", "bgm_game.score"}};
    for (const auto& [file, source] : MUSIC) {
        Job j;
        j.file = file;
        j.channels = 2;
        j.source = (std::filesystem::path(scores) / source).string();
        jobs.push_back(std::move(j));
    }
    std::vector<std::future<void>> work;
    // Each worker holds a reference into jobs, so the vector must not grow from here on: a
    // reallocation would leave those references dangling. No lock is needed because each worker
    // touches only its own job.
    for (auto& j : jobs)
        work.push_back(std::async(std::launch::async, [&j] {
            if (j.source.empty() || renderSong(j)) encode(j);
        }));
    // Waits for every worker before the results are read; get() also rethrows an exception thrown
    // inside one.
    for (auto& w : work) w.get();

    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, and a folder that
    // already exists is not an error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cloudstep-soundgen: cannot create %s\n", outDir.c_str());
        return 1;
    }
    int failed = 0;
    // A failed job is reported and counted, but the loop goes on, so the other files are still
    // written and one run shows all failures.
    for (const auto& j : jobs) {
        std::string error = j.error;
        const std::string path = (std::filesystem::path(outDir) / j.file).string();
        // The order matters: a file is written only after rendering, encoding and the level check
        // have left no error, and whichever step fails supplies the message printed below.
        if (error.empty() && checkLevels(j, error) && writeFileAtomically(path, j.bytes, error)) {
            if (stats)
                std::printf("%-24s %7.3f s  %s  peak %6.1f dBFS  rms %6.1f dBFS  %zu bytes\n", j.file.c_str(),
                            j.stats.seconds, j.channels == 2 ? "stereo" : "mono  ", dB(j.stats.peak), dB(j.stats.rms),
                            j.bytes.size());
            continue;
        }
        std::fprintf(stderr, "cloudstep-soundgen: %s\n", error.c_str());
        ++failed;
    }
    return failed ? 1 : 0;
}

// cloudstep-levels: builds the level files of the six maps from assets-src/levels
// and checks level files the way the game will read them.
//   cloudstep-levels --generate OUTDIR [--sources DIR]   writes OUTDIR/maps/map_M_P_V.qzmap
//   cloudstep-levels --validate DIR [--assets ROOT]      DIR: an asset root with maps/, or a folder of level files;
//                                                        a player's piece (FILE) or a folder of them alone
//   cloudstep-levels --show FILE                         draws a level file as text, for review
#include "game/level/LevelCatalog.h"
#include "tools/levelgen/Composer.h"
#include "tools/levelgen/Validator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef CLOUDSTEP_LEVEL_SOURCES
// A relative default, resolved against the working directory; the build can define another, and
// --sources overrides both.
#define CLOUDSTEP_LEVEL_SOURCES "assets-src/levels"
#endif

namespace fs = std::filesystem;

namespace {

// Returns 2 so that a script can tell a wrong command line from faults in the data, which give 1.
int usage() {
    std::fprintf(stderr,
                 "usage: cloudstep-levels --generate OUTDIR [--sources DIR]\n"
                 "       cloudstep-levels --validate DIR [--assets ROOT]\n"
                 "       cloudstep-levels --show FILE\n");
    return 2;
}

// Composes all maps in memory before it touches existing level files: a SourceError from reading
// or composing passes up to main and leaves the earlier output as it was. Only then are old files
// removed and new ones written.
int generate(const std::string& out, const std::string& sources) {
    const fs::path dir = fs::path(out) / "maps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    const levels::Sources src = levels::readSources(sources);
    std::vector<levels::Generated> all;
    for (int m = 0; m < kMapCount; ++m)
        for (auto& g : levels::composeMap(src, m)) all.push_back(std::move(g));
    // Files of an earlier run that the sources no longer make would still be picked up by the game.
    for (const auto& e : fs::directory_iterator(dir)) {
        int m, p, v;
        // Only names that parse as level files are deleted; anything else in the folder stays.
        if (e.is_regular_file() && levels::parseMapFileName(e.path().filename().string(), m, p, v)) fs::remove(e.path());
    }
    for (const auto& g : all) {
        const fs::path file = dir / levels::mapFileName(g.map, g.piece, g.variant);
        std::ofstream f(file, std::ios::binary);
        f << levels::toJson(g.data);
        // Flushing here brings out write errors, such as a full disk, that the destructor would
        // swallow. A file that failed to open fails this test too. Files written before the
        // failure remain.
        if (!f.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", file.c_str());
            return 1;
        }
    }
    std::printf("cloudstep-levels: wrote %zu level files to %s\n", all.size(), dir.c_str());
    return 0;
}

// A folder without the game's file names holds a player's pieces.
bool holdsPlayerPieces(const fs::path& dir) {
    std::error_code ec;
    bool any = false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        int m, p, v;
        if (!e.is_regular_file() || e.path().extension() != ".qzmap") continue;
        // One game file name settles it, whatever else the folder holds. An empty folder also
        // gives false, so validate passes it on to the directory check.
        if (levels::parseMapFileName(e.path().filename().string(), m, p, v)) return false;
        any = true;
    }
    return any;
}

// Faults go to stderr and the summary to stdout, so the two can be redirected apart; the result is
// the exit code.
int report(const levels::DirectoryReport& r) {
    for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::printf("cloudstep-levels: %d level files checked, %zu faults\n", r.files, r.errors.size());
    return r.errors.empty() ? 0 : 1;
}

// Tries the meanings of the path in turn: a single file is a player's piece, then a folder of
// players' pieces, then an asset root with maps/, and last a plain folder of level files. The
// order matters: a folder with players' pieces directly in it is taken as such even if it also has
// a maps/ folder.
int validate(const std::string& path, std::string assets) {
    std::string mapsDir = path;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return report(levels::validatePlayerPiece(path, assets));
    if (fs::is_directory(path, ec) && holdsPlayerPieces(path)) {
        levels::DirectoryReport all;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(path, ec))
            if (e.is_regular_file() && e.path().extension() == ".qzmap") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            levels::DirectoryReport one = levels::validatePlayerPiece(f.string(), assets);
            // Merges the single reports so that one summary and one exit code cover the whole
            // folder.
            all.files += one.files;
            all.errors.insert(all.errors.end(), one.errors.begin(), one.errors.end());
        }
        return report(all);
    }
    if (fs::is_directory(fs::path(path) / "maps", ec)) {
        mapsDir = (fs::path(path) / "maps").string();
        // An explicit --assets wins over the root found here. For a plain folder of level files it
        // stays empty, and the built-in frame names are used.
        if (assets.empty()) assets = path;
    }
    return report(levels::validateDirectory(mapsDir, assets));
}

// Reads a level file that must be a regular file of sane size (a FIFO would
// hang, a link to /dev/zero never end); the reason when it is not.
const char* readPiece(const std::string& path, std::string& text) {
    constexpr off_t kMaxBytes = 8 << 20;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "cannot read";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "cannot read";
    const char* why = nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) why = "is not a regular file";
    else if (st.st_size > kMaxBytes) why = "is too large for a level file";
    char buffer[16384];
    while (!why) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = "cannot read";
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > static_cast<size_t>(kMaxBytes)) why = "is too large for a level file";
    }
    ::close(fd);
    return why;
}

// The piece as the cell letters of the sources (enemies by the first letter of
// their picture, in capitals); decorations are left out.
int show(const std::string& path) {
    std::string text;
    if (const char* why = readPiece(path, text)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why);
        return 1;
    }
    levels::Piece p;
    std::vector<std::string> errors;
    if (!levels::parsePiece(text, p, errors) || p.columns < 1 || p.rows < 1 || p.columns > 100 || p.rows > 30) {
        for (const auto& e : errors) std::fprintf(stderr, "%s: %s\n", path.c_str(), e.c_str());
        if (errors.empty()) std::fprintf(stderr, "%s: the grid is not 1 to 100 by 1 to 30 cells\n", path.c_str());
        return 1;
    }
    std::vector<std::string> rows(p.rows, std::string(p.columns, '.'));
    auto put = [&](double x, double y, char ch) {
        // Checked as doubles: a huge or non-finite position has no int.
        const double c = std::floor(x), r = std::floor(y);
        if (c >= 0 && r >= 0 && c < p.columns && r < p.rows) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = ch;
    };
    for (const levels::Node& n : p.nodes) {
        switch (n.type) {
            case NODE_SOLID_BLOCK:
                put(n.x, n.y, n.frame.find("solid_2") != std::string::npos ? 'B' : n.frame.find("solid_3") != std::string::npos ? 'H' : '#');
                break;
            case NODE_BREAKABLE_BLOCK: put(n.x, n.y, 'b'); break;
            case NODE_CRACKING_BLOCK: put(n.x, n.y, 'c'); break;
            case NODE_CRUMBLING_BLOCK: put(n.x, n.y, 'u'); break;
            case NODE_PRIZE_BLOCK: put(n.x, n.y, '?'); break;
            case NODE_PROP: put(n.x, n.y, levels::kPropLetters[static_cast<size_t>(std::clamp(n.id - PROP_COIN, 0, PROP_INVINCIBLE - PROP_COIN))]); break;
            case NODE_BOSS: put(n.x, n.y, 'Z'); break;
            case NODE_ENEMY: put(n.x, n.y, static_cast<char>(std::toupper(n.frame.empty() ? 'E' : n.frame[0]))); break;
            case NODE_CUSTOM_BLOCK: {
                // No piece is wider than 100 cells: a damaged file's 1e308 stays a bounded loop.
                const double w = std::clamp(n.range1, 0.0, 1000.0), h = std::clamp(n.range2, 0.0, 1000.0);
                for (int dx = 0; dx < w; ++dx)
                    for (int dy = 0; dy < h; ++dy) put(n.x - w / 2.0 + dx, n.y - h / 2.0 + dy, 'C');
                break;
            }
            default:
                if (isBoardType(n.type)) {
                    const char ch = n.moving ? (n.direction >= 2 ? '^' : '>') : "=vx~_"[n.type - NODE_BOARD];
                    const int w = n.frame.size() > 5 && n.frame[n.frame.size() - 5] == '3' ? 3 : 2;
                    for (int k = 0; k < w; ++k) put(n.x - w / 2.0 + k, n.y, ch);
                }
        }
    }
    for (int r = p.rows - 1; r >= 0; --r) std::printf("%s\n", rows[r].c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, dir, sources = CLOUDSTEP_LEVEL_SOURCES, assets;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A second mode, or one without its argument, falls through to the usage text.
        if ((a == "--generate" || a == "--validate" || a == "--show") && i + 1 < argc && mode.empty()) {
            mode = a;
            dir = argv[++i];
        } else if (a == "--sources" && i + 1 < argc) {
            sources = argv[++i];
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            return usage();
        }
    }
    // Composing throws SourceError, and the filesystem calls made without an error_code throw
    // filesystem_error; both end as one message and exit code 1.
    try {
        if (mode == "--generate") return generate(dir, sources);
        if (mode == "--validate") return validate(dir, assets);
        if (mode == "--show") return show(dir);
    } catch (const levels::SourceError& e) {
        std::fprintf(stderr, "cloudstep-levels: %s\n", e.what());
        return 1;
    } catch (const fs::filesystem_error& e) {
        std::fprintf(stderr, "cloudstep-levels: %s\n", e.what());
        return 1;
    }
    // Reached when no mode was given, for instance with no arguments or with --assets alone.
    return usage();
}

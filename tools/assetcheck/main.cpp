// cloudstep-assets --check [--assets DIR] [--sources DIR] | --list [...]
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/assetcheck/AssetCheck.h"

#ifndef CLOUDSTEP_ASSET_ROOT
// Turns the command line into one call of assetcheck::run, whose result becomes the exit code.
// Options are read first, then the mode is settled, then both folders are tested, so run starts
// only after both were found to be directories. Bad usage and a missing folder end with 2.
#define CLOUDSTEP_ASSET_ROOT "assets"
#endif
#ifndef CLOUDSTEP_GAME_SOURCES
// An override from the build must be a quoted string literal too, since usage() joins it to its
// text at compile time.
#define CLOUDSTEP_GAME_SOURCES "game"
#endif

namespace {

int usage(std::ostream& out, int code) {
    out << "usage: cloudstep-assets --check [--assets DIR] [--sources DIR]\n"
           "       cloudstep-assets --list  [--assets DIR] [--sources DIR]\n"
           "  --check    one line per missing asset name with where it came from; exit 1 if any\n"
           "  --list     every asset name the game can ask for, found or not\n"
           "  --assets   the built asset tree (default " CLOUDSTEP_ASSET_ROOT ")\n"
           "  --sources  the game's source folder to scan (default " CLOUDSTEP_GAME_SOURCES ")\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = CLOUDSTEP_ASSET_ROOT;
    std::filesystem::path sources = CLOUDSTEP_GAME_SOURCES;
    bool check = false;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--list") {
            list = true;
        } else if ((arg == "--assets" || arg == "--sources") && i + 1 < argc) {
            (arg == "--assets" ? assets : sources) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            return usage(std::cout, 0);
        } else {
            // An option that needs a value but comes last lands here as well, because i + 1 < argc
            // is then false.
            std::cerr << "cloudstep-assets: unknown or incomplete option " << arg << "\n";
            return usage(std::cerr, 2);
        }
    }
    // Equal flags mean that neither mode or both were given; past this point list alone tells
    // which one runs.
    if (check == list) return usage(std::cerr, 2);
    std::error_code ec;
    // With ec passed, a path that cannot be examined gives false instead of throwing, so it is
    // reported like a missing one.
    if (!std::filesystem::is_directory(assets, ec)) {
        std::cerr << "cloudstep-assets: no asset tree at " << assets.string() << "\n";
        return 2;
    }
    if (!std::filesystem::is_directory(sources, ec)) {
        std::cerr << "cloudstep-assets: no source folder at " << sources.string() << "\n";
        return 2;
    }
    return assetcheck::run(assets, sources, assetcheck::Sources{}, list, std::cout);
}

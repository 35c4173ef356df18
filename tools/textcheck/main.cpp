// cloudstep-textcheck: fails when a language file lacks a key of the key
// table or a text's placeholders differ from the table or the English text.
//   cloudstep-textcheck --keys keys.txt --english qzgameinfo_en.plist FILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/textcheck/TextCheck.h"

namespace {

// Exit code 2 marks a wrong command line, so a script can tell it from 1, which main returns for
// unreadable input and for failed checks.
int usage() {
    std::fprintf(stderr, "usage: cloudstep-textcheck --keys FILE --english FILE LANGUAGE_FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string keysPath, englishPath;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Without the i + 1 < argc test a trailing "--keys" would read past the arguments. With
        // it, that option falls through to the last branch, since it starts with '-', and ends in
        // usage().
        if (a == "--keys" && i + 1 < argc) keysPath = argv[++i];
        else if (a == "--english" && i + 1 < argc) englishPath = argv[++i];
        else if (!a.empty() && a[0] != '-') files.push_back(a);
        else return usage();
    }
    if (keysPath.empty() || englishPath.empty() || files.empty()) return usage();

    std::ifstream kf(keysPath, std::ios::binary);
    if (!kf) {
        std::fprintf(stderr, "%s: cannot read the key table\n", keysPath.c_str());
        return 1;
    }
    std::ostringstream ks;
    ks << kf.rdbuf();
    std::vector<textcheck::KeySpec> keys;
    std::string error;
    if (!textcheck::parseKeyTable(ks.str(), keys, error)) {
        std::fprintf(stderr, "%s: %s\n", keysPath.c_str(), error.c_str());
        return 1;
    }
    textcheck::TextTable english;
    std::vector<std::string> problems;
    // The English table is the reference for each language file, so a failed read ends the run
    // before any file is checked.
    if (!textcheck::readPlist(englishPath, english, problems)) {
        for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", englishPath.c_str(), p.c_str());
        return 1;
    }

    int errors = 0;
    for (const auto& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        textcheck::TextTable texts;
        // The vector is shared by the English read and each file, so it's emptied here or old
        // problems would be printed and counted again.
        problems.clear();
        const bool read = textcheck::readPlist(file, texts, problems);
        for (const auto& p : problems) std::fprintf(stderr, "%s: error: %s\n", name.c_str(), p.c_str());
        errors += static_cast<int>(problems.size());
        // A file that failed but still gave some texts goes on to the checks, so one run reports
        // as much as possible.
        if (!read && texts.empty()) continue;
        const textcheck::Report r = textcheck::checkTexts(keys, texts, english);
        for (const auto& e : r.errors) std::fprintf(stderr, "%s: error: %s\n", name.c_str(), e.c_str());
        for (const auto& w : r.warnings) std::fprintf(stderr, "%s: warning: %s\n", name.c_str(), w.c_str());
        errors += static_cast<int>(r.errors.size());
    }
    // Warnings are printed but never added to this count, so they alone leave the exit code at 0.
    if (errors) std::fprintf(stderr, "cloudstep-textcheck: %d error(s)\n", errors);
    return errors ? 1 : 0;
}

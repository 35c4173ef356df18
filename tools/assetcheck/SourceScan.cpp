/*
 * Finds asset names written as string literals in C++ sources. scanSources gathers the files and
 * passes each text to scanSourceText, a small scanner that steps over comments and character
 * literals and counts lines. The content of each string goes to addLiteral, which drops what is
 * not a whole asset name and files the rest as a picture or a plain file. Origins have the form
 * "path:line".
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetcheck/Animations.h"
#include "tools/assetcheck/AssetCheck.h"

namespace assetcheck {
namespace {

// Compared with exact case, so "logo.PNG" is not taken for an asset name.
constexpr std::array<const char*, 10> kExtensions = {".png", ".plist", ".wav", ".mp3", ".ttf", ".json",
                                                      ".ExportJson", ".vsh", ".fsh", ".qzmap"};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A whole asset name: starts with a letter or digit, only name characters,
// ends in a known extension. Fragments ("_0.png", ".png") and patterns
// ("%s_head.png", "<name>.png") are not names on their own.
bool isAssetName(const std::string& s) {
    if (s.empty() || !std::isalnum(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '.' && c != '/' && c != '-') return false;
    }
    for (const char* ext : kExtensions)
        if (endsWith(s, ext) && s.size() > std::char_traits<char>::length(ext)) return true;
    return false;
}

void addLiteral(const std::string& literal, const std::string& origin, NameList& names) {
    if (!isAssetName(literal)) return;
    // Literals listed as stems are left out although they look like whole names, so they make no
    // request of their own.
    for (const StemLiteral& stem : stemLiterals())
        if (literal == stem.literal) return;
    // A picture without a folder is a sheet frame (or, rarely, a root image).
    if (endsWith(literal, ".png") && literal.find('/') == std::string::npos)
        names.addFrameOrFile(literal, "", origin);
    else
        names.addFile(literal, origin);
}

}  // namespace

// Each pass of the loop looks at one position and consumes a whole token. Comments and character
// literals need their own branches because a quote inside them would otherwise open a string and
// shift everything after it.
void scanSourceText(const std::string& text, const std::string& fileName, NameList& names) {
    const size_t n = text.size();
    int line = 1;
    size_t i = 0;
    auto origin = [&](int at) { return fileName + ":" + std::to_string(at); };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/')) {
                if (text[i] == '\n') ++line;
                ++i;
            }
            i = std::min(n, i + 2);
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
            // Raw string: R"delim( ... )delim"
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos) break;
            // The closing mark repeats the delimiter: for R"x(a)x" it is )x" and a plain )" inside
            // the body does not end the string.
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(close, open + 1);
            const size_t stop = end == std::string::npos ? n : end;
            // Saved before the body's newlines are added, so the origin names the line where the
            // raw string begins.
            const int at = line;
            const std::string body = text.substr(open + 1, stop - open - 1);
            line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
            addLiteral(body, origin(at), names);
            i = end == std::string::npos ? n : end + close.size();
        } else if (c == '"') {
            std::string literal;
            ++i;
            // A newline also ends the literal but is not consumed, so the main loop still counts
            // it and an unclosed quote spoils one line at most.
            while (i < n && text[i] != '"' && text[i] != '\n') {
                if (text[i] == '\\' && i + 1 < n) {
                    // Escapes never appear in asset names; keep a marker so the literal is rejected.
                    literal += '\\';
                    // A backslash before a newline continues the literal on the next line; both
                    // characters are skipped together, so the line is counted here.
                    if (text[i + 1] == '\n') ++line;
                    i += 2;
                    continue;
                }
                literal += text[i++];
            }
            if (i < n && text[i] == '"') ++i;
            addLiteral(literal, origin(line), names);
        } else if (c == '\'') {
            // A digit separator (1'000, 0xFF'FF) sits inside a number token; a
            // character literal (also L'x', u8'x') does not.
            size_t start = i;
            // Walks back over letters, digits and earlier quotes to the start of the token. At the
            // second quote of 1'000'000 it reaches the 1, a digit, so the quote is a separator;
            // for L'x' it stops at L and a character literal follows.
            while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '\''))
                --start;
            if (start < i && std::isdigit(static_cast<unsigned char>(text[start]))) {
                ++i;
                continue;
            }
            // The loop below steps over a backslash and the character after it together, so '\''
            // does not end early. That step can pass n, hence the bound check before the closing
            // quote.
            ++i;
            while (i < n && text[i] != '\'' && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
            if (i < n && text[i] == '\'') ++i;
        } else {
            ++i;
        }
    }
}

// Takes in .cpp and .h files at any depth below dir. Listing errors end the walk quietly, and a
// file that cannot be opened is passed over.
void scanSources(const std::filesystem::path& dir, NameList& names) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (ext == ".cpp" || ext == ".h") files.push_back(it->path());
    }
    // Same order on every run, so the first origin of a name is stable.
    std::sort(files.begin(), files.end());
    // A path with a trailing slash has an empty filename, so "src/game/" takes "game" from its
    // parent path, just as "src/game" does directly. Origins then read like "game/level/A.cpp:12".
    const std::string top = dir.filename().empty() ? dir.parent_path().filename().string() : dir.filename().string();
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        const std::string shown = (fs::path(top) / fs::relative(file, dir, ec)).generic_string();
        scanSourceText(text.str(), shown, names);
    }
}

}  // namespace assetcheck

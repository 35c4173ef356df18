/*
 * Turns the argument list into the fields of CommandLine in one pass from left to right, then
 * checks the options that need another one. Inside the loop, value() takes the argument after an
 * option and moves the index past it, and number() adds the range check of parseNumber() to that.
 * The first failure ends the parse with a message in error; fields set before it keep their
 * values.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The whole text must be a number within lo and hi, both included: "12x" stops strtoll at the x
// and is refused. out is written only on success.
bool parseNumber(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll reads an empty text as 0 with nothing left over, which would pass wherever 0 is in
    // range.
    if (text.empty()) return false;
    // strtoll reports overflow through errno but never clears it, so an error left by an earlier
    // call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* CommandLine::usage() {
    return "Usage: cloudstep [options]\n"
           "  (no options)                 play in a window\n"
           "  --headless --frames N        run N frames (1 or more) without a window\n"
           "  --headless --autoplay M      let the autopilot play map M\n"
           "  --record FILE                with --autoplay: keep its run as a replay\n"
           "  --window-steps               with --autoplay: frames of a window's uneven time, not the fixed step\n"
           "  --replay FILE                watch a recorded run (--headless: check it)\n"
           "  --frame-stats                with --headless: median, 99th percentile and worst world frame\n"
           "  --screenshot FILE --scene NAME   render one screen to a PNG\n"
           "  --size WxH                   window size of the screenshot (e.g. 1366x768)\n"
           "  --touch                      the screenshot as a touch player sees it (no keyboard focus)\n"
           "  --map N                      start map N at once\n"
           "  --edit [FILE]                open the level editor (on a saved piece's name, a level file or a link)\n"
           "  --headless --autoplay-level FILE   let the autopilot play a player's piece\n"
           "  --lang xx                    play in language xx (en, fr, ja, ko, ru, zh)\n"
           "  --data-dir DIR               keep the saved progress in DIR\n"
           "  --assets DIR                 read the game's data from DIR\n"
           "  --fullscreen                 play in full screen\n"
           "  --seed N                     seed the game's random numbers with N\n"
           "  --splash                     show the splash screen first\n"
           "  --version                    print the version\n"
           "  --help                       print this help\n";
}

// args starts with the first option, not the program's name, which would be refused as an unknown
// option.
bool CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        // The reference stays on the option while value() moves i on, so the messages name the
        // option and not its value.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // An empty value is a slip (an unset shell variable), never "no option".
            if (args[i + 1].empty()) {
                error = a + " needs a value, not an empty one";
                return false;
            }
            // Steps onto the value, so the loop's own ++i then goes to the next option. The value
            // is taken even if it starts with "--".
            out = args[++i];
            return true;
        };
        // out is set only when this returns true. "--frames 0" gives "--frames needs a number from
        // 1 to 1000000000, not '0'".
        auto number = [&](long long lo, long long hi, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!parseNumber(text, lo, hi, out)) {
                error = a + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + text + "'";
                return false;
            }
            return true;
        };
        // The limits passed to number() fit the type n is cast to in each branch, so no cast
        // changes the value.
        long long n = 0;
        // A flag does not end the parse: a bad option after --version or --help still makes it
        // fail.
        if (a == "--version") version = true;
        else if (a == "--help" || a == "-h") help = true;
        else if (a == "--headless") headless = true;
        else if (a == "--fullscreen") fullscreen = true;
        else if (a == "--splash") splash = true;
        else if (a == "--touch") touch = true;
        else if (a == "--frame-stats") frameStats = true;
        else if (a == "--window-steps") windowSteps = true;
        // No "0: no limit": a headless run that never ends is never what was meant.
        else if (a == "--frames") { if (!number(1, 1000000000, n)) return false; frames = static_cast<long>(n); }
        else if (a == "--seed") { if (!number(0, 0x7fffffffffffffffLL, n)) return false; seed = static_cast<unsigned long long>(n); }
        else if (a == "--autoplay") { if (!number(0, 5, n)) return false; autoplay = static_cast<int>(n); }
        else if (a == "--map") { if (!number(0, 5, n)) return false; map = static_cast<int>(n); }
        else if (a == "--autoplay-level") { if (!value(autoplayLevel)) return false; }
        else if (a == "--edit") {
            edit = true;
            // The file is optional: in "--edit --lang fr" the next argument starts with "--", so
            // editFile stays empty and --lang is read as an option. The bounds test must come
            // first, before args[i + 1] is looked at. An empty argument here goes to value() and
            // is refused.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0 && !value(editFile)) return false;
        }
        else if (a == "--data-dir") { if (!value(dataDir)) return false; }
        else if (a == "--assets") { if (!value(assetDir)) return false; }
        else if (a == "--lang") { if (!value(lang)) return false; }
        else if (a == "--screenshot") { if (!value(screenshot)) return false; }
        else if (a == "--scene") { if (!value(scene)) return false; }
        else if (a == "--replay") { if (!value(replay)) return false; }
        else if (a == "--record") { if (!value(record)) return false; }
        else if (a == "--size") {
            std::string text;
            if (!value(text)) return false;
            // Splits at the first x: "1366x768" gives 1366 and 768, while "800x600x2" leaves
            // "600x2" as the height and is refused.
            size_t x = text.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(text.substr(0, x), 64, 8192, w) ||
                !parseNumber(text.substr(x + 1), 64, 8192, h)) {
                error = "--size needs WIDTHxHEIGHT, each from 64 to 8192, not '" + text + "'";
                return false;
            }
            // Stored only once both numbers have passed, so a bad height leaves no new width
            // behind.
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
        else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // These checks wait until the loop is done, so the options may come in either order. autoplay
    // is -1 until given, and 0 is a valid map, hence the test for below zero.
    if (!record.empty() && autoplay < 0) {
        error = "--record needs --autoplay M";
        return false;
    }
    if (windowSteps && autoplay < 0) {
        error = "--window-steps needs --autoplay M";
        return false;
    }
    if (frameStats && !headless) {
        error = "--frame-stats needs --headless";
        return false;
    }
    if (!screenshot.empty() && scene.empty()) {
        error = "--screenshot needs --scene NAME";
        return false;
    }
    return true;
}

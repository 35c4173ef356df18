#pragma once
#include <functional>
#include <string>

namespace engine {

// The system's clipboard, where the platform gives one (SDL's, the browser's);
// without one a clipboard of this process stands in, so that copy and paste
// still meet (headless runs, tests).
class Clipboard {
public:
    struct Source {
        std::function<bool(const std::string& text)> set;  // false when the system refused
        std::function<std::string()> get;
    };
    static void setSource(Source source);
    static bool setText(const std::string& text);
    static std::string getText();
};

}  // namespace engine

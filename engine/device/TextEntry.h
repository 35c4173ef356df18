#pragma once
#include <functional>
#include <string>

namespace engine {

// A line of text the player types (a name). Keys reach the game as key events
// everywhere; where the device has no keys of its own (a phone's browser) the
// platform's source shows the device's keyboard, and what its field holds
// comes back through textChanged. Without a source this does nothing.
class TextEntry {
public:
    struct Source {
        std::function<void(const std::string& text)> show;  // the field, holding text
        std::function<void()> hide;
    };
    using Changed = std::function<void(const std::string& text)>;

    static void setSource(Source source);
    // Opens the field with text; changed hears every change the device makes.
    static void begin(const std::string& text, Changed changed);
    // The text as the game keeps it (after it refused a letter): the field follows.
    static void set(const std::string& text);
    static void end();
    static bool isActive();
    // The platform: what the device's field holds now.
    static void textChanged(const std::string& text);
};

}  // namespace engine

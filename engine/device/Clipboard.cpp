#include "engine/device/Clipboard.h"

#include <utility>

namespace engine {

namespace {

struct State {
    Clipboard::Source source;
    std::string own;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Clipboard::setSource(Source source) { state().source = std::move(source); }

bool Clipboard::setText(const std::string& text) {
    State& s = state();
    // Kept here too: a source that cannot be read back still pastes what the game copied.
    s.own = text;
    return s.source.set ? s.source.set(text) : true;
}

std::string Clipboard::getText() {
    State& s = state();
    return s.source.get ? s.source.get() : s.own;
}

}  // namespace engine

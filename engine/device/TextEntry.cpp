/*
 * Links one text entry at a time to the platform's input field. begin, set and end drive the
 * source's show and hide, while textChanged carries the field's text back to the handler given to
 * begin.
 */
#include "engine/device/TextEntry.h"

#include <utility>

namespace engine {

namespace {

struct EntryState {
    TextEntry::Source source;
    TextEntry::Changed changed;
    bool active = false;
};

EntryState& state() {
    static EntryState s;
    return s;
}

}  // namespace

void TextEntry::setSource(Source source) { state().source = std::move(source); }

void TextEntry::begin(const std::string& text, Changed changed) {
    EntryState& s = state();
    s.changed = std::move(changed);
    s.active = true;
    // Shown last, so a change reported from inside show already reaches the new handler.
    if (s.source.show) s.source.show(text);
}

void TextEntry::set(const std::string& text) {
    EntryState& s = state();
    if (s.active && s.source.show) s.source.show(text);
}

void TextEntry::end() {
    EntryState& s = state();
    if (!s.active) return;
    // Cleared before hide, so a change reported while hiding is dropped.
    s.active = false;
    s.changed = nullptr;
    if (s.source.hide) s.source.hide();
}

bool TextEntry::isActive() { return state().active; }

void TextEntry::textChanged(const std::string& text) {
    EntryState& s = state();
    if (!s.active || !s.changed) return;
    // A copy: the handler may end the entry.
    Changed changed = s.changed;
    // Calling s.changed directly would let end() destroy the function while it runs.
    changed(text);
}

}  // namespace engine

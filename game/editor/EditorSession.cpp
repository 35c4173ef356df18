/*
 * Keeps one editor session, made on first use; after releaseInstance() old pointers are invalid
 * and getInstance() makes a fresh one.
 */
#include "game/editor/EditorSession.h"

#include <memory>

namespace {

std::unique_ptr<EditorSession>& slot() {
    static std::unique_ptr<EditorSession> session;
    return session;
}

}  // namespace

EditorSession* EditorSession::getInstance() {
    if (!slot()) slot().reset(new EditorSession());
    return slot().get();
}

void EditorSession::releaseInstance() { slot().reset(); }

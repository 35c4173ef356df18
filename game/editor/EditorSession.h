#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/editor/EditorDocument.h"

// What the editor keeps while the player tries the piece: the document with
// its history, the view and the tools, so that coming back finds it as left.
class EditorSession {
public:
    enum class Tool { SELECT, PLACE, ERASE, PAN };

    static EditorSession* getInstance();
    // Forgets everything (a new start from the menu does not).
    static void releaseInstance();

    EditorDocument document;
    engine::Vec2 scroll{0, 0};  // the world's offset on the screen
    float zoom = 0.7f;
    bool hasView = false;       // scroll and zoom were set by a layer
    Tool tool = Tool::PLACE;
    int group = 0;
    int item = 0;
    int cursorX = 2, cursorY = 2;
    bool showGrid = true;
    bool showReach = true;
    std::vector<int> selection;
    // A message for the next editor screen to show (a text key, with a detail after '|').
    std::vector<std::string> pendingNotice;
    // A file to open when the next editor screen starts ("" for none).
    std::string pendingOpen;
    // The player's piece the document was opened from or saved to ("" for none):
    // Save writes over that one without asking, over any other only when the player says so.
    std::string savedAs;
    // The document came from a shared link: nothing of it is written until the
    // player keeps it (under a name no piece has).
    bool fromLink = false;

private:
    EditorSession() = default;
};
